# The two commands: `make run` (the game) and `make test`. Both install missing Debian
# packages first (scripts/install-deps), then configure and build.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_CXX ?= clang++-14
FUZZ_RUNS ?= 1000000
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all deps configure build run test test-sanitize bench fuzz fuzz-build fuzz-ci save-crash format format-check clean

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) $(GENERATOR) $(CMAKE_FLAGS)

configure: $(BUILD_DIR)/CMakeCache.txt

build: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/src/app/brelka $(ARGS)

test: build
	cd $(BUILD_DIR) && MESA_SHADER_CACHE_DISABLE=true ctest --output-on-failure -j $(JOBS) --timeout 300

test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) $(GENERATOR) -DBRELKA_SANITIZE=ON -DBRELKA_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && MESA_SHADER_CACHE_DISABLE=true ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@for b in $(BUILD_DIR)/bench/brelka-bench-*; do echo "== $$b"; $$b; done

# The libFuzzer programs (tests/fuzz) need only the readers' libraries, built with clang.
fuzz-build: deps
	cmake -S . -B $(FUZZ_DIR) $(GENERATOR) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DBRELKA_FUZZ=ON \
	  -DBRELKA_TESTS=OFF -DBRELKA_BENCHMARKS=OFF -DBRELKA_WINDOWED=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target brelka_fuzzers

fuzz: fuzz-build
	FUZZ_BUILD_DIR=$(FUZZ_DIR) FUZZ_RUNS=$(FUZZ_RUNS) scripts/fuzz run

fuzz-ci: fuzz-build
	FUZZ_BUILD_DIR=$(FUZZ_DIR) scripts/fuzz ci

# Kills a saving process KILLS times at random moments (tests/save/SaveCrashHarness.cpp).
KILLS ?= 1000
save-crash: build
	$(BUILD_DIR)/tests/save/brelka-save-crash --kills $(KILLS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
