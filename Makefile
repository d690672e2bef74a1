# The two set-up commands: `make play` and `make test`. Each installs what is missing, configures
# and builds as needed.
JOBS ?= $(shell nproc)
ARGS ?=
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60

.PHONY: play test test-asan build deps deps-fuzz bench fuzz clean deps-web web-libs web serve-web test-web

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

# The leak checker's own tracking of dynamically loaded libraries' thread-local blocks reads a
# bogus block in processes that load the software GL driver and stops with "Tracer caught signal
# 11" after the tests passed; without that tracking, leaks are still found.
test-asan: deps build/asan/build.ninja
	cmake --build --preset asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan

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

# The browser build in build/web: index.html (with its loading bar), index.js, index.wasm and
# index.data (the packed assets). The toolchain set-up and the libraries built for WebAssembly stay
# in build/web-deps, so only the first run pays for them. At most WEB_JOBS compile jobs.
WEB_JOBS ?= $(JOBS)
WEB_PORT ?= 8080

deps-web:
	@bash scripts/install-web-deps.sh

web-libs: deps-web
	@JOBS=$(WEB_JOBS) bash scripts/build-web-libs.sh

build/web-build/build.ninja: | web-libs
	cmake --preset web

web: deps web-libs build/release/build.ninja build/web-build/build.ninja
	cmake --build --preset release -j $(WEB_JOBS) --target brevo_atlases
	cmake --build --preset web -j $(WEB_JOBS)

serve-web: web
	node tests/web/serve.js build/web $(WEB_PORT)

# Headless Chromium opens the served page, checks a screenshot, lets the bot play level 1 and
# reloads to find the level and diamonds kept. CHROMIUM names another browser binary.
test-web: web
	node tests/web/web_test.js

clean:
	rm -rf build
