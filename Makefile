# The two set-up commands of the README: `make run` and `make test`.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
RELEASE := build/release
TESTBUILD := build/test
FUZZBUILD := build/fuzz
GOLDENBUILD := build/goldens
GUI := $(RELEASE)/src/gui/vextor
CLI := $(RELEASE)/src/cli/vextor-cli
CMAKE_COMMON := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
SAMPLE := samples/sample.png
FUZZ_SECONDS ?= 10

.PHONY: all bootstrap build run test fuzz bench demo goldens clean install package

all: build

bootstrap:
	@bash scripts/bootstrap

build: bootstrap
	@cmake -S . -B $(RELEASE) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DVEXTOR_BENCH=ON >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

# Opens the converter on the bundled sample; without a display converts it headlessly.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(GUI) $(SAMPLE); \
	else \
	  mkdir -p out && \
	  echo "No display found: converting $(SAMPLE) headlessly in mode 0 (B/W solid)." && \
	  $(CLI) convert $(SAMPLE) --mode 0 -o out/sample --preview out/sample-preview.png \
	    --fitted out/sample-fitted.png --yes && \
	  echo "Files written to $$(pwd)/out: sample.scr (the screen), sample-preview.png (how it looks)," \
	       "sample-fitted.png (the fitted picture)"; \
	fi

# Sanitized build of everything, all tests, then a short smoke run of every fuzz target.
test: bootstrap
	@cmake -S . -B $(TESTBUILD) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DVEXTOR_SANITIZE=ON >/dev/null
	@cmake --build $(TESTBUILD) -j $(JOBS)
	@cd $(TESTBUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz

# Installs the programs with their menu entries, icons, file types, thumbnailer, manual pages
# and completion under PREFIX (DESTDIR is honoured for staged installs).
PREFIX ?= /usr/local
install: build
	@cmake --install $(RELEASE) --prefix $(PREFIX)

# The Debian packages of the release build: vextor-cli, vextor-video and vextor.
package: build
	@cd $(RELEASE) && rm -f vextor*_*.deb && cpack -G DEB >/dev/null && \
	  echo "Packages:" && ls $$(pwd)/vextor*_*.deb

# Every fuzz target for FUZZ_SECONDS, FUZZ_PARALLEL at a time, from its seeds (tests/fuzz-seeds,
# and those the build makes from the tables) plus what earlier runs found; a crash stops it with
# the target's log.
FUZZ_PARALLEL ?= 1
fuzz:
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZBUILD) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVEXTOR_FUZZ=ON -DVEXTOR_GUI=OFF -DVEXTOR_TESTS=OFF >/dev/null
	@cmake --build $(FUZZBUILD) -j $(JOBS)
	@ls $(FUZZBUILD)/fuzz/fuzz_* | xargs -P $(FUZZ_PARALLEL) -I{} bash -c '\
	  f={}; [ -x "$$f" ] || exit 0; \
	  name=$$(basename $$f); corpus=$(FUZZBUILD)/corpus/$$name; mkdir -p $$corpus; \
	  echo "fuzz: $$name ($(FUZZ_SECONDS) s)"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -max_len=65536 $$corpus \
	    $$(ls -d tests/fuzz-seeds/$${name#fuzz_} $(FUZZBUILD)/fuzz/fuzz-seeds/$${name#fuzz_} 2>/dev/null) \
	    >/dev/null 2>$(FUZZBUILD)/$$name.log || { tail -40 $(FUZZBUILD)/$$name.log; exit 255; }'

# Each fuzz target for 10 minutes, four at a time.
.PHONY: fuzz-long
fuzz-long:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=600 FUZZ_PARALLEL=4

# Re-records the expected files of every case in tests/fixtures/modes, overwriting them. Look at
# the changed previews before committing them.
goldens: bootstrap
	@cmake -S . -B $(GOLDENBUILD) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DVEXTOR_GUI=OFF >/dev/null
	@cmake --build $(GOLDENBUILD) -j $(JOBS) --target vextor_core_tests
	@VEXTOR_UPDATE_GOLDENS=1 $(GOLDENBUILD)/tests/vextor_core_tests --gtest_filter='*ModeGolden*' --gtest_brief=1
	@git status --short tests/fixtures/modes

bench: build
	@$(RELEASE)/bench/vextor_bench --benchmark_min_time=0.2
	@QT_QPA_PLATFORM=offscreen $(RELEASE)/bench/vextor_gui_bench --benchmark_min_time=0.2

clean:
	rm -rf build
