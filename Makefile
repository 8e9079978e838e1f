# The two set-up commands of the README. Both install what is missing first.
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test package bench fuzz clean

all: build

deps:
	bash scripts/install-deps.sh

# The configurations are the presets of CMakePresets.json (default, sanitize,
# fuzz); BUILD and CMAKE_FLAGS still choose the folder and add to them.
configure: deps
	cmake --preset default -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/app/RpxKonverter

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

# A Debian package of the installed tree, in $(BUILD)/.
CPACK_FLAGS ?=
package: build
	cd $(BUILD) && cpack $(CPACK_FLAGS)

bench: build
	$(BUILD)/bench/rpx_bench_read

# libFuzzer targets in a clang tree of their own, each run for FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	bash scripts/run-fuzz.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-asan build-fuzz
