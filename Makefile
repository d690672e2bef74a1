# The two set-up commands: `make play` and `make test`. Each installs what is missing, configures
# and builds as needed.
JOBS ?= $(shell nproc)
ARGS ?=
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60

.PHONY: play test test-asan build deps deps-fuzz bench fuzz clean

deps:
	@bash scripts/install-deps.sh

build/release/build.ninja: | deps
	cmake --preset release

build: deps build/release/build.ninja
	cmake --build --preset release -j $(JOBS)

play: build
	./build/release/app/brevo $(ARGS)

test: build
	ctest --preset release

build/asan/build.ninja: | deps
	cmake --preset asan

test-asan: deps build/asan/build.ninja
	cmake --build --preset asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan

# The libFuzzer targets of fuzz/ (clang, ASan + UBSan), each run for FUZZ_SECONDS from its seed corpus.
deps-fuzz:
	@bash scripts/install-deps.sh fuzz

build/fuzz/build.ninja: | deps-fuzz
	cmake --preset fuzz

fuzz: deps-fuzz build/fuzz/build.ninja
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/run-fuzz.sh

bench: build
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

clean:
	rm -rf build
