# Tolvaro: `make play` to play, `make test` to run every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

WEB_BUILD ?= build-web
WEB_PORT ?= 8000

.PHONY: play test build setup bench clean web web-serve

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@bash scripts/play.sh $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/tolvaro_bench

# The browser version, in $(WEB_BUILD)/site; it takes the desktop build's generated art and sound.
web: setup
	@bash scripts/setup-web.sh $(WEB_BUILD)/deps/src
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target tolvaro_assets
	@JOBS=$(JOBS) bash scripts/build-web.sh $(WEB_BUILD) $(BUILD)/assets

web-serve: web
	@echo "Serving the browser version on http://127.0.0.1:$(WEB_PORT)/"
	@python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD)/site $(WEB_PORT)

clean:
	rm -rf $(BUILD)
