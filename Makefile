# Tolvaro: `make play` to play, `make test` to run every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# More CMake settings for $(BUILD) (its preset is dev, in CMakePresets.json).
CMAKE_FLAGS ?=
# The optimised build that is installed and packaged, and where make install puts it.
RELEASE_BUILD ?= build-release
PREFIX ?= /usr/local

WEB_BUILD ?= build-web
WEB_PORT ?= 8000

.PHONY: play test build game setup setup-test release install package bench clean web \
	web-serve sanitize sanitize-quick fuzz soak contact-sheet

# What building and playing needs; setup-test adds what the tests and checks need.
setup:
	@bash scripts/setup.sh

setup-test:
	@bash scripts/setup.sh --test

# The game alone, for playing: the tests and benchmarks stay as $(BUILD) was configured.
game: setup
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target tolvaro

# The game, its tests and its benchmarks.
build: setup-test
	@cmake --preset dev -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: game
	@bash scripts/play.sh $(BUILD)

# The release build; make install PREFIX=DIR puts it under DIR (bin/, share/), make package
# makes a .deb of it here.
release: setup
	@cmake --preset release -B $(RELEASE_BUILD) >/dev/null
	@cmake --build $(RELEASE_BUILD) -j $(JOBS)

install: release
	@cmake --install $(RELEASE_BUILD) --prefix $(PREFIX) --strip

package: release
	@rm -f $(RELEASE_BUILD)/tolvaro_*.deb tolvaro_*.deb
	@cd $(RELEASE_BUILD) && cpack -G DEB >/dev/null
	@cp $(RELEASE_BUILD)/tolvaro_*.deb .
	@echo "Built $$(ls tolvaro_*.deb)"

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

sanitize: setup-test
	@JOBS=$(JOBS) bash scripts/sanitize.sh $(SANITIZE_BUILD)

sanitize-quick: setup-test
	@JOBS=$(JOBS) SANITIZE_QUICK=1 bash scripts/sanitize.sh $(SANITIZE_BUILD)-quick

fuzz: setup
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh $(FUZZ_BUILD)

soak: build
	@bash scripts/soak.sh $(BUILD)

# The browser version, in $(WEB_BUILD)/site; it takes the desktop build's generated art and sound.
web: setup
	@bash scripts/setup-web.sh $(WEB_BUILD)/deps/src
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target tolvaro_assets
	@JOBS=$(JOBS) bash scripts/build-web.sh $(WEB_BUILD) $(BUILD)/assets

web-serve: web
	@echo "Serving the browser version on http://127.0.0.1:$(WEB_PORT)/"
	@node tests/web/static_server.mjs $(WEB_BUILD)/site $(WEB_PORT)

# Every screen and dialog at 16:9 and 4:3 in one picture, to be looked at after a layout change;
# SHOTS=DIR also writes each screen on its own, three times enlarged.
contact-sheet: build
	@TOLVARO_CONTACT_SHEET=$(CURDIR)/docs/screenshots/contact_sheet.png \
		TOLVARO_CONTACT_SHOTS=$(SHOTS) $(BUILD)/tolvaro_tests --gtest_filter='ContactSheet.*'

clean:
	rm -rf $(BUILD) $(RELEASE_BUILD)
