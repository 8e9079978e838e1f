# The two set-up commands of the README. Both install what is missing first.
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test package bench fuzz clean

all: build

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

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
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DRPX_FUZZ=ON
	cmake --build build-fuzz
	bash scripts/run-fuzz.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-asan build-fuzz
