#!/usr/bin/env bash
# The autoplay bot wins the first levels it plays: it holds the home zone, steps away from the
# enemies and gets around walls and cover instead of being pinned there.
# Usage: autoplay_wins.sh BRELKA LEVEL_COUNT SEED
set -u
brelka=$1 levels=$2 seed=$3
out=$("$brelka" --headless --autoplay --levels "$levels" --seed "$seed" 2>&1)
status=$?
if [ $status -ne 0 ]; then
    echo "autoplay run ended with status $status:"; echo "$out"; exit 1
fi
summaries=$(grep '^level ' <<<"$out")
if [ "$(grep -c . <<<"$summaries")" -ne "$levels" ]; then
    echo "expected $levels level summaries:"; echo "$out"; exit 1
fi
if grep -v ': won in ' <<<"$summaries"; then
    echo "the bot did not win every level with seed $seed"; exit 1
fi
echo "$summaries"
