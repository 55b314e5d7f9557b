# Nettarin: `make run` builds and starts the program, `make test` builds and
# runs every test. Both install any missing Debian package first.
# `make install` installs it under PREFIX (in DESTDIR), `make package` builds
# its Debian package.
# `make sanitize` runs the tests built with ASan/UBSan, `make fuzz` runs each
# fuzz target for FUZZ_SECONDS; each has a build folder of its own.
# `make tidy` runs clang-tidy over the sources with the compile commands of
# BUILD_DIR, `make format` formats every tracked C++ file with clang-format,
# `make layers` checks every include against the layers of CONTRIBUTING.md.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# Warnings are errors in CI and in Debug builds (BUILD_TYPE=Debug).
WERROR ?= $(if $(CI),ON,$(if $(filter Debug,$(BUILD_TYPE)),ON,OFF))
FUZZ_SECONDS ?= 60
# `make install` puts the program under PREFIX, inside DESTDIR when given.
PREFIX ?= /usr/local
DESTDIR ?=

CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DNETTARIN_WERROR=$(WERROR)

.PHONY: all deps configure build build-installed run test install package bench demo sanitize fuzz tidy format layers clean

all: build

deps:
	@bash scripts/install-deps.sh

# One configure run, and none when BUILD_DIR already has these settings (the
# build itself reruns CMake when a CMakeLists.txt changes).
configure: deps
	@if [ ! -f $(BUILD_DIR)/CTestTestfile.cmake ] || \
	    ! grep -qx 'CMAKE_BUILD_TYPE:STRING=$(BUILD_TYPE)' $(BUILD_DIR)/CMakeCache.txt || \
	    ! grep -qx 'NETTARIN_WERROR:BOOL=$(WERROR)' $(BUILD_DIR)/CMakeCache.txt; then \
		echo cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS); \
		cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null; \
	fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only what `make install` and `make package` put in place, no test.
build-installed: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target nettarin-installed

run: build
	@bash scripts/run.sh $(BUILD_DIR)

# Every test has a label (tests/CMakeLists.txt), so that `ctest -L` finds it.
test: build
	@unlabelled=$$(ctest --test-dir $(BUILD_DIR) -N -LE . | grep -E '^ *Test +#' || true); \
	if [ -n "$$unlabelled" ]; then \
		echo "Tests without a label (tests/CMakeLists.txt tells which labels there are):"; \
		echo "$$unlabelled"; exit 1; \
	fi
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
	sh bench/tools/measure_pair.sh $(BUILD_DIR)-bench/tools/nettarin-pair
	/usr/bin/python3 bench/tools/measure_collect.py $(BUILD_DIR)-bench/tools/nettarin-class

sanitize: deps
	JOBS=$(JOBS) WERROR=$(WERROR) bash scripts/sanitize.sh $(BUILD_DIR)-sanitize

fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) WERROR=$(WERROR) bash scripts/fuzz.sh $(BUILD_DIR)-fuzz

tidy: configure
	bash scripts/tidy.sh $(BUILD_DIR)

format:
	bash scripts/format.sh

layers: deps
	/usr/bin/python3 scripts/check-layers.py

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench $(BUILD_DIR)-sanitize $(BUILD_DIR)-fuzz
