# The two set-up commands of the README. Both install what is missing first.
BUILD ?= build
CMAKE_FLAGS ?=
SAMPLE_FOLDER := examples/VLM Rotaplex/Daten/Beispiel

.PHONY: all deps configure build run test bench clean

all: build

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/cli/rpx-convert list "$(SAMPLE_FOLDER)"

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

bench: build
	$(BUILD)/bench/rpx_bench_read

clean:
	rm -rf $(BUILD)
