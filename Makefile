# The two commands of the README, and a few more. Each sets up what it needs, and checks the
# Wine session it will use before it builds anything but the checker.
# ARCH=x64 (the default) or ARCH=x86: each has its own build folder and Wine prefixes.
ARCH ?= x64
ifeq ($(ARCH),x64)
BUILD := build
TOOLCHAIN := cmake/mingw-w64.cmake
else ifeq ($(ARCH),x86)
BUILD := build-x86
TOOLCHAIN := cmake/mingw-w64-i686.cmake
else
$(error ARCH is '$(ARCH)': use ARCH=x64 or ARCH=x86)
endif
export VELMORA_ARCH := $(ARCH)
export VELMORA_BUILD := $(abspath $(BUILD))
MAKEFLAGS += --no-print-directory
CMAKE_FLAGS := -DCMAKE_TOOLCHAIN_FILE=$(TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release
JOBS := $(shell nproc)

.PHONY: all build configure checker run test bench screenshots generate dist fresh-check clean

all: build

$(BUILD)/CMakeCache.txt:
	@tools/bootstrap.sh
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

configure: $(BUILD)/CMakeCache.txt
	@tools/bootstrap.sh

checker: configure
	@cmake --build $(BUILD) --target EnvCheck -j$(JOBS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# Only what the demo needs: the program, and without a display the screenshot tool.
run: checker
	@tools/run.sh --check
	@cmake --build $(BUILD) --target Velmora $(if $(DISPLAY),,Snapshot) -j$(JOBS)
	@tools/run.sh

test: checker
	@tools/test.sh --check
	@$(MAKE) build
	@tools/test.sh

bench: checker
	@tools/bench.sh --check
	@$(MAKE) build
	@cmake --build $(BUILD) --target VelmoraBench -j$(JOBS)
	@tools/bench.sh

screenshots: checker
	@tools/screenshots.sh --check
	@$(MAKE) build
	@tools/screenshots.sh

# Rewrites res/tile.bmp and res/Velmora.ico from their generators.
generate: checker build
	@tools/generate.sh

# The two executables to hand out, each built twice from scratch in different folders and
# compared byte for byte; dist/SHA256SUMS lists them.
dist:
	@tools/dist.sh

# For maintainers: make test on both architectures and make run on pristine minimal Debian 12
# and 13 roots (needs root), and the targets named in FRESH_EXTRA after them. FRESH_RELEASES=13
# checks one release only.
FRESH_RELEASES ?= 12 13
fresh-check:
	@tools/fresh-check.sh $(foreach r,$(FRESH_RELEASES),--release $(r)) $(FRESH_EXTRA)

clean:
	@rm -rf $(BUILD)
