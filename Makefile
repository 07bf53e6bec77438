# The two commands of the README, and a few more. Each sets up what it needs, and checks the
# Wine session it will use before it builds anything but the checker.
# ARCH=x64 (the default) or ARCH=x86: each has its own build folder and Wine prefixes.
ARCH ?= x64
# The one place that maps an architecture to its build folder and toolchain; scripts/dist.sh
# asks here (make toolchain ARCH=...).
BUILD_x64 := build
BUILD_x86 := build-x86
# make coverage: make test's build and run in a folder of its own, every target counting what
# it runs (GCC's --coverage, x64 only).
ifneq ($(filter coverage,$(MAKECMDGOALS)),)
ifneq ($(ARCH),x64)
$(error make coverage is for ARCH=x64 only)
endif
BUILD_x64 := build-coverage
COVERAGE_FLAGS := -DVELMORA_COVERAGE=ON
endif
TOOLCHAIN_x64 := cmake/mingw-w64.cmake
TOOLCHAIN_x86 := cmake/mingw-w64-i686.cmake
BUILD := $(BUILD_$(ARCH))
TOOLCHAIN := $(TOOLCHAIN_$(ARCH))
ifeq ($(BUILD),)
$(error ARCH is '$(ARCH)': use ARCH=x64 or ARCH=x86)
endif
export VELMORA_ARCH := $(ARCH)
export VELMORA_BUILD := $(abspath $(BUILD))
MAKEFLAGS += --no-print-directory
CMAKE_FLAGS := -DCMAKE_TOOLCHAIN_FILE=$(TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release $(COVERAGE_FLAGS)
# Build jobs at once (make JOBS=4 ...): every core unless told otherwise.
JOBS ?= $(shell nproc)
export JOBS
# make test TESTS=REGEX: only the tests whose names match (ctest -R), in one session.
TESTS ?=

.PHONY: all build configure checker run test coverage bench screenshots generate dist fresh-check clean toolchain

all: build

$(BUILD)/CMakeCache.txt:
	@scripts/bootstrap.sh
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

configure: $(BUILD)/CMakeCache.txt
	@scripts/bootstrap.sh

checker: configure
	@cmake --build $(BUILD) --target EnvCheck -j$(JOBS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# make run, test, bench and screenshots: the script's check of its session before anything
# but the checker is built, then the build ($(2): the targets; the default build without),
# then the script ($(3): its arguments). $(1): the script's name in scripts/.
define check_build_run
	@scripts/$(1).sh --check
	@cmake --build $(BUILD) $(if $(2),--target $(2)) -j$(JOBS)
	@scripts/$(1).sh $(3)
endef

# Only what the demo needs: the program, and without a display the screenshot tool.
run: checker
	$(call check_build_run,run,Velmora $(if $(DISPLAY),,Snapshot))

test: checker
	$(call check_build_run,test,,$(if $(TESTS),-R '$(TESTS)'))

# make test in build-coverage/, then the report of what the tests ran, in build-coverage/coverage/.
coverage: checker
	$(call check_build_run,coverage)

bench: checker
	$(call check_build_run,bench)

screenshots: checker
	$(call check_build_run,screenshots)

# Rewrites res/tile.bmp and res/Velmora.ico from their generators.
generate: checker build
	@scripts/generate.sh

# The two executables to hand out, each built twice from scratch in different folders and
# compared byte for byte; dist/SHA256SUMS lists them.
dist:
	@scripts/dist.sh

# For maintainers: make test on both architectures and make run on pristine minimal Debian 12
# and 13 roots (needs root), and the targets named in FRESH_EXTRA after them. FRESH_RELEASES=13
# checks one release only.
FRESH_RELEASES ?= 12 13
fresh-check:
	@scripts/fresh-check.sh $(foreach r,$(FRESH_RELEASES),--release $(r)) $(FRESH_EXTRA)

clean:
	@rm -rf $(BUILD)

toolchain:
	@echo $(abspath $(TOOLCHAIN))
