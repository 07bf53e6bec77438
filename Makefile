# The two commands of the README, and a few more. Each sets up what it needs, and checks the
# Wine session it will use before it builds anything but the checker.
# ARCH=x64 (the default) or ARCH=x86, COMPILER=gcc (the default) or COMPILER=clang: each pair
# has its own build folder and Wine prefixes.
ARCH ?= x64
COMPILER ?= gcc
# The one place that maps an architecture and a compiler to a build folder and a toolchain;
# scripts/dist.sh asks here (make toolchain ARCH=...), and CMakePresets.json names the same.
BUILD_x64_gcc := build
BUILD_x86_gcc := build-x86
BUILD_x64_clang := build-clang
BUILD_x86_clang := build-clang-x86
# make coverage: make test's build and run in a folder of its own, every target counting what
# it runs (GCC's --coverage, x64 only).
ifneq ($(filter coverage,$(MAKECMDGOALS)),)
ifneq ($(ARCH)_$(COMPILER),x64_gcc)
$(error make coverage is for ARCH=x64 and COMPILER=gcc only)
endif
BUILD_x64_gcc := build-coverage
COVERAGE_FLAGS := -DVELMORA_COVERAGE=ON
endif
TOOLCHAIN_x64_gcc := cmake/mingw-w64.cmake
TOOLCHAIN_x86_gcc := cmake/mingw-w64-i686.cmake
TOOLCHAIN_x64_clang := cmake/clang-mingw-w64.cmake
TOOLCHAIN_x86_clang := cmake/clang-mingw-w64-i686.cmake
BUILD := $(BUILD_$(ARCH)_$(COMPILER))
TOOLCHAIN := $(TOOLCHAIN_$(ARCH)_$(COMPILER))
ifeq ($(BUILD),)
$(error ARCH is '$(ARCH)' and COMPILER '$(COMPILER)': use ARCH=x64 or ARCH=x86, COMPILER=gcc or COMPILER=clang)
endif
export VELMORA_ARCH := $(ARCH)
export VELMORA_COMPILER := $(COMPILER)
export VELMORA_BUILD := $(abspath $(BUILD))
MAKEFLAGS += --no-print-directory
# As the presets of CMakePresets.json configure the same folders (compile commands for editors).
CMAKE_FLAGS := -DCMAKE_TOOLCHAIN_FILE=$(TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
	$(COVERAGE_FLAGS)
# Build jobs at once (make JOBS=4 ...): every core unless told otherwise.
JOBS ?= $(shell nproc)
export JOBS
# make test TESTS=REGEX: only the tests whose names match (ctest -R), in one session.
TESTS ?=

.PHONY: all build configure checker run test coverage bench screenshots generate dist fresh-check clean toolchain lint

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

# clang-tidy over the program's sources (.clang-tidy), with the compile commands of the Clang
# build of ARCH, which it configures (nothing needs building).
lint:
	@$(MAKE) configure COMPILER=clang
	@VELMORA_BUILD=$(abspath $(BUILD_$(ARCH)_clang)) JOBS=$(JOBS) scripts/lint.sh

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
