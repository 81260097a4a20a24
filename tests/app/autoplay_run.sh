#!/usr/bin/env bash
# The shipped levels played headless by the autoplay bot: the run ends with status 0 and a
# summary for every level, and a replay of its recording prints the same summaries and hashes.
# Usage: autoplay_run.sh BRELKA LEVEL_COUNT WORK_DIR [extra brelka options]
set -u
brelka=$1 levels=$2 work=$3
shift 3
rm -rf "$work" && mkdir -p "$work"

"$brelka" --headless --autoplay --levels all --seed 1 --record "$work/run.replay" --report "$work/run.json" "$@" \
    >"$work/run.out" 2>"$work/run.err"
status=$?
if [ $status -ne 0 ]; then
    echo "autoplay run ended with status $status:"; cat "$work/run.err"; exit 1
fi
for i in $(seq 1 "$levels"); do
    if ! grep -q "^level $i (" "$work/run.out"; then
        echo "no summary for level $i:"; cat "$work/run.out"; exit 1
    fi
done
if [ "$(grep -c '^level ' "$work/run.out")" -ne "$levels" ]; then
    echo "expected $levels level summaries:"; cat "$work/run.out"; exit 1
fi
grep -q '"levels"' "$work/run.json" || { echo "no JSON report"; exit 1; }

"$brelka" --headless --replay "$work/run.replay" >"$work/replay.out" 2>"$work/replay.err"
status=$?
if [ $status -ne 0 ]; then
    echo "replay ended with status $status:"; cat "$work/replay.err"; exit 1
fi
if ! diff "$work/run.out" "$work/replay.out"; then
    echo "the replay's summaries differ from the run's"; exit 1
fi

# A damaged recording is refused with one line and status 1.
sed '2s/"n":/"n":9/' "$work/run.replay" >"$work/damaged.replay"
"$brelka" --headless --replay "$work/damaged.replay" >/dev/null 2>"$work/damaged.err"
status=$?
if [ $status -ne 1 ] || [ "$(wc -l <"$work/damaged.err")" -ne 1 ]; then
    echo "a damaged recording gave status $status:"; cat "$work/damaged.err"; exit 1
fi
cat "$work/run.out"
