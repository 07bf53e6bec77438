# The two commands of the README, and a few more. Each sets up what it needs.
BUILD := build
MAKEFLAGS += --no-print-directory
CMAKE_FLAGS := -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release

.PHONY: all build run test bench screenshots generate clean

all: build

$(BUILD)/CMakeCache.txt:
	@tools/bootstrap.sh
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: $(BUILD)/CMakeCache.txt
	@tools/bootstrap.sh
	@cmake --build $(BUILD) -j$$(nproc)

run: build
	@tools/run.sh

test: build
	@tools/test.sh

bench: build
	@cmake --build $(BUILD) --target VelmoraBench -j$$(nproc)
	@tools/bench.sh

screenshots: build
	@tools/screenshots.sh

# Rewrites res/tile.bmp and res/Velmora.ico from their generators.
generate: build
	@tools/generate.sh

clean:
	@rm -rf $(BUILD)
