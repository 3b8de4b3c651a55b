# Tolvaro: `make play` to play, `make test` to run every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The game builds without them; the development build has the tests and benchmarks too.
DEV_FLAGS = -DTOLVARO_TESTS=ON -DTOLVARO_BENCH=ON

WEB_BUILD ?= build-web
WEB_PORT ?= 8000

.PHONY: play test build setup bench clean web web-serve sanitize sanitize-quick fuzz soak

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(DEV_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@bash scripts/play.sh $(BUILD)

test: build web
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@node tests/web/e2e.mjs $(WEB_BUILD)/site

# Reliability and performance (see the README): every benchmark with one report, sanitizers,
# fuzzing, and a simulated hour of play.
SANITIZE_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600

bench: build
	@bash scripts/bench.sh $(BUILD)

sanitize: setup
	@JOBS=$(JOBS) bash scripts/sanitize.sh $(SANITIZE_BUILD)

sanitize-quick: setup
	@JOBS=$(JOBS) SANITIZE_QUICK=1 bash scripts/sanitize.sh $(SANITIZE_BUILD)-quick

fuzz: setup
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh $(FUZZ_BUILD)

soak: build
	@bash scripts/soak.sh $(BUILD)

# The browser version, in $(WEB_BUILD)/site; it takes the desktop build's generated art and sound.
web: setup
	@bash scripts/setup-web.sh $(WEB_BUILD)/deps/src
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(DEV_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target tolvaro_assets
	@JOBS=$(JOBS) bash scripts/build-web.sh $(WEB_BUILD) $(BUILD)/assets

web-serve: web
	@echo "Serving the browser version on http://127.0.0.1:$(WEB_PORT)/"
	@python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD)/site $(WEB_PORT)

clean:
	rm -rf $(BUILD)
