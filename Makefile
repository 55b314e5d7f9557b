# Nettarin: `make run` builds and starts the program, `make test` builds and
# runs every test. Both install any missing Debian package first.
# `make install` installs it under PREFIX (in DESTDIR), `make package` builds
# its Debian package.
# `make sanitize` runs the tests built with ASan/UBSan, `make fuzz` runs each
# fuzz target for FUZZ_SECONDS; each has a build folder of its own.
# `make tidy` runs clang-tidy over the sources with the compile commands of
# BUILD_DIR, `make format` formats every tracked C++ file with clang-format.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# Warnings are errors in CI.
WERROR ?= $(if $(CI),ON,OFF)
FUZZ_SECONDS ?= 60
# `make install` puts the program under PREFIX, inside DESTDIR when given.
PREFIX ?= /usr/local
DESTDIR ?=

CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DNETTARIN_WERROR=$(WERROR)

.PHONY: all deps configure build build-installed run test install package bench demo sanitize fuzz tidy format clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/CMakeCache.txt
	cmake $(CMAKE_FLAGS) $(BUILD_DIR) >/dev/null

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only what `make install` and `make package` put in place, no test.
build-installed: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target nettarin-installed

run: build
	@bash scripts/run.sh $(BUILD_DIR)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

install: build-installed
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

package: build-installed
	cd $(BUILD_DIR) && cpack -G DEB

bench: deps
	cmake -S . -B $(BUILD_DIR)-bench -DCMAKE_BUILD_TYPE=Release -DNETTARIN_BENCH=ON
	cmake --build $(BUILD_DIR)-bench -j $(JOBS)
	@# Only the benchmark programs: CMake's bench_*_autogen folders are executable too.
	@for b in $(BUILD_DIR)-bench/bench/bench_*; do \
		if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; fi; \
	done
	sh bench/tools/measure_class.sh $(BUILD_DIR)-bench/tools/nettarin-class
	/usr/bin/python3 bench/tools/measure_collect.py $(BUILD_DIR)-bench/tools/nettarin-class

sanitize: deps
	JOBS=$(JOBS) WERROR=$(WERROR) bash scripts/sanitize.sh $(BUILD_DIR)-sanitize

fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) WERROR=$(WERROR) bash scripts/fuzz.sh $(BUILD_DIR)-fuzz

tidy: configure
	bash scripts/tidy.sh $(BUILD_DIR)

format:
	bash scripts/format.sh

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench $(BUILD_DIR)-sanitize $(BUILD_DIR)-fuzz
