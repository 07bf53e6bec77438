#!/usr/bin/env bash
# The example programs of someone else's (examples/) configured and built as projects of their
# own, with the toolchain of this build and a flag of the user's own (CMAKE_CXX_FLAGS), each
# route a way a program takes the libraries:
#   subdirectory  add_subdirectory of this source tree
#   package       the package this build installs into a prefix of its own
#   configs       a Debug build of the libraries installed beside this build's in one prefix,
#                 each configuration of the example finding its own (and, built in part, no
#                 install at all)
#   pkgconfig     no CMake: the installed package's pkg-config files, windres and one line of g++
#                 (the README's), and the C program on the DLL's pkg-config file
#   archive       the SDK archive make dist writes, made from this build and unpacked into a
#                 fresh folder of another name: the example built on it with CMake, and without
# Each leaves its program in WORK/ROUTE/EXAMPLE/build, which ConsumerExampleTests.cpp runs.
# "readme" checks that the README's lines for the examples are theirs, as they stand there, and
# that it shows the build without CMake that the pkgconfig route runs.
#   ConsumerTests.sh subdirectory|package|configs|pkgconfig|archive WORK BUILD TOOLCHAIN GENERATOR BUILD_TYPE
#   ConsumerTests.sh readme WORK
# VELMORA_WINDRES names the build's resource compiler, whose prefix names its MinGW-w64.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
route=$1
work=$(realpath -m "$2")/$route
# A consumer's build knows nothing of the make that runs the tests.
unset MAKEFLAGS MFLAGS MAKELEVEL CMAKE_TOOLCHAIN_FILE

# The examples, one a row: its folder under examples/, its program, and what its build without
# CMake adds to the compile (its CMakeLists.txt's defines). Each takes Velmora from the source
# tree named in <FOLDER>_VELMORA_SOURCE (in capitals), else as an installed package; each has
# its program's PROGRAM.cpp and PROGRAM.rc.
examples=(
    "tidelog TideLog"
    "lexiko Lexiko -DUNICODE -D_UNICODE -municode"
)

# shellcheck source=tests/scripts/checks.sh
. "$here/checks.sh"
# The programs a build made, outside CMake's own checks of the compiler.
programs() { (cd "$1" && find . -path '*/CMakeFiles' -prune -o -name '*.exe' -print | sort); }

# configure_and_build EXAMPLE PROGRAM BUILD_DIR [CMAKE OPTIONS...]: an example's own configure
# and build, as its user would, with a compiler flag of their own.
configure_and_build() {
    local name=$1 program=$2 dir=$3
    shift 3
    check "$name configures" 0 "$(logged "$name-configure" cmake -S "$root/examples/$name" -B "$dir" \
        -G "$generator" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE="$type" \
        -DCMAKE_CXX_FLAGS=-Wall "$@")"
    check "$name builds" 0 "$(logged "$name-build" cmake --build "$dir" -j"${JOBS:-4}")"
    check "the build made $name's program and no other" "./$program.exe" "$(programs "$dir")"
}
# each_example COMMAND: COMMAND NAME PROGRAM for every row of the table.
each_example() {
    local row
    for row in "${examples[@]}"; do
        # shellcheck disable=SC2086  # a row is its words
        "$@" $row
    done
}

# plain_build TRIPLE PREFIX PROGRAM [FLAGS...]: the build without CMake that the README shows for
# the example, in the example's folder: its resources, then one line of g++ with pkg-config.
plain_build() {
    local triple=$1 prefix=$2 program=$3
    shift 3
    echo "$triple-windres $program.rc $program.o"
    echo "$triple-g++-posix $program.cpp $program.o -o $program.exe -mwindows -static${*:+ $*}" \
        "\$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags --libs velmora)"
}

# install_checked BUILD PREFIX: cmake --install, and what it must have put there.
install_checked() {
    local prefix=$2
    check "the build installs" 0 "$(logged install cmake --install "$1" --prefix "$prefix")"
    # Every public header, as it stands in the tree; the private ones stay there.
    local differing=() h f
    for h in "$root"/platform/include/velmora/*.h "$root"/controls/include/velmora/*.h; do
        cmp -s "$h" "$prefix/include/velmora/${h##*/}" || differing+=("${h#"$root"/}")
    done
    check "every public header is installed as it is" "" "${differing[*]}"
    check "no private header is installed" "" "$(cd "$prefix" && find . -name WndState.h)"
    for f in include/velmora/Version.h lib/cmake/Velmora/VelmoraConfig.cmake \
        lib/cmake/Velmora/VelmoraConfigVersion.cmake lib/cmake/Velmora/VelmoraTargets.cmake; do
        check "$f is installed" yes "$([ -f "$prefix/$f" ] && echo yes || echo no)"
    done
    check "the licence is installed as it is" yes \
        "$(cmp -s "$root/LICENSE" "$prefix/share/doc/velmora/LICENSE" && echo yes || echo no)"
}

if [ "$route" != readme ]; then
    build=$3
    toolchain=$4
    generator=$5
    type=$6
    rm -rf "$work"
    mkdir -p "$work"
fi

case $route in
subdirectory)
    source_route() { configure_and_build "$1" "$2" "$work/$1/build" -D"${1^^}_VELMORA_SOURCE=$root"; }
    each_example source_route
    # Velmora as a part of another project: its libraries and nothing of its own tests, demo,
    # Wine or tools' dependencies.
    first=$work/${examples[0]%% *}/build
    check "no test is configured" "" "$(find "$first" -name CTestTestfile.cmake)"
    check "the demo is not asked for" OFF "$(cached "$first" VELMORA_BUILD_DEMO)"
    check "neither Wine nor stb is looked for" "" "$(cached "$first" 'VELMORA_(USE_WINE|STB_DIR)')"
    ;;
package)
    prefix=$work/prefix
    install_checked "$build" "$prefix"
    check "the libraries are installed, the DLL's import library beside them" \
        "libvelmora.dll.a libvelmora_controls.a libvelmora_platform.a" "$(cd "$prefix/lib" && echo lib*.a)"
    check "the DLL is installed" velmora.dll "$(cd "$prefix/bin" && echo *.dll)"

    # The version header's numbers are the package's version, and its version file takes what
    # the same major version gives.
    define() { sed -n -E "s/^#define VELMORA_VERSION_$1 \"?([^\"]*)\"?$/\1/p" "$prefix/include/velmora/Version.h"; }
    major=$(define MAJOR)
    minor=$(define MINOR)
    patch=$(define PATCH)
    check "the version string is its numbers" "$major.$minor.$patch" "$(define STRING)"
    ask() {  # ask VERSION: what find_package(Velmora VERSION) hears from the version file
        cmake -DFIND="$1" -DVERSION_FILE="$prefix/lib/cmake/Velmora/VelmoraConfigVersion.cmake" \
            -P "$here/AskVersionFile.cmake" 2>&1
    }
    check "the package's version is the header's" "$major.$minor.$patch compatible" "$(ask "$major.$minor.$patch")"
    check "an older minor version is taken" "$major.$minor.$patch compatible" "$(ask "$major.0")"
    check "a newer minor version is not" "$major.$minor.$patch unsuitable" "$(ask "$major.$((minor + 1))")"
    check "the next major version is not" "$major.$minor.$patch unsuitable" "$(ask "$((major + 1)).0")"
    if [ "$major" -gt 0 ]; then
        check "the previous major version is not" "$major.$minor.$patch unsuitable" "$(ask "$((major - 1)).0")"
    fi

    package_route() {
        configure_and_build "$1" "$2" "$work/$1/build" -DCMAKE_PREFIX_PATH="$prefix"
        check "$1 found the installed package" "$prefix/lib/cmake/Velmora" "$(cached "$work/$1/build" Velmora_DIR)"
    }
    each_example package_route
    # A toolchain that searches packages only under its root (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE
    # ONLY) does not look in CMAKE_PREFIX_PATH; Velmora_DIR names the package's folder itself.
    printf 'include(%s)\nset(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)\n' "$toolchain" >"$work/rooted.cmake"
    name=${examples[0]%% *}
    check "$name configures on a rooted toolchain with Velmora_DIR" 0 "$(logged rooted cmake \
        -S "$root/examples/$name" -B "$work/rooted" -G "$generator" -DCMAKE_TOOLCHAIN_FILE="$work/rooted.cmake" \
        -DCMAKE_BUILD_TYPE="$type" -DVelmora_DIR="$prefix/lib/cmake/Velmora")"
    ;;
configs)
    # This build's libraries and the other configuration's, built here from the same tree, in
    # one prefix: neither replaces a file of the other's, and each build of an example links
    # its own. The other's build is left in WORK/ROUTE/EXAMPLE/build for the run.
    prefix=$work/prefix
    other=Debug
    [ "$type" != Debug ] || other=Release
    check "the libraries configure for $other" 0 "$(logged velmora-configure cmake -S "$root" \
        -B "$work/velmora" -G "$generator" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE="$other" -DVELMORA_BUILD_DEMO=OFF)"
    # Built in part (as make run builds the demo alone), it installs nothing, and says what to
    # build first.
    check "one of them builds" 0 "$(logged velmora-build cmake --build "$work/velmora" \
        --target velmora_controls -j"${JOBS:-4}")"
    half=$(cmake --install "$work/velmora" --prefix "$work/half" 2>&1)
    check "the install of a part fails" 1 "$?"
    check "and says what to build" yes \
        "$([[ $half == *"velmora: nothing installed: build the libraries first"* ]] && echo yes || echo no)"
    check "and leaves nothing in the prefix" "" "$(find "$work/half" -type f 2>/dev/null)"
    check "they build" 0 "$(logged velmora-build cmake --build "$work/velmora" -j"${JOBS:-4}")"
    check "they install" 0 "$(logged velmora-install cmake --install "$work/velmora" --prefix "$prefix")"
    install_checked "$build" "$prefix"
    check "both configurations' libraries and import libraries are there" \
        "libvelmora.dll.a libvelmora_controls.a libvelmora_controlsd.a libvelmora_platform.a libvelmora_platformd.a libvelmorad.dll.a" \
        "$(cd "$prefix/lib" && echo lib*.a)"
    check "both DLLs are there" "velmora.dll velmorad.dll" "$(cd "$prefix/bin" && echo *.dll)"
    check "both configurations' targets are there" "VelmoraTargets-debug.cmake VelmoraTargets-${type,,}.cmake" \
        "$(cd "$prefix/lib/cmake/Velmora" && echo VelmoraTargets-*.cmake)"
    # The libraries an example's link names, from the link line CMake wrote (Makefiles put them
    # in a response file).
    linked() {
        grep -o -h -E 'libvelmora_[a-z]+\.a' -r "$1" --include=link.txt --include=linkLibs.rsp \
            --include=build.ninja | sort -u | xargs
    }
    configs_route() {
        local name=$1 program=$2
        type=$other configure_and_build "$name" "$program" "$work/$name/build" -DCMAKE_PREFIX_PATH="$prefix"
        configure_and_build "$name" "$program" "$work/$name/build-$type" -DCMAKE_PREFIX_PATH="$prefix"
        local d=d
        [ "$other" = Debug ] || d=""
        check "$name's $other build links the $other libraries" \
            "libvelmora_controls$d.a libvelmora_platform$d.a" "$(linked "$work/$name/build")"
        d=$([ -n "$d" ] || echo d)
        check "its $type build links the $type libraries" \
            "libvelmora_controls$d.a libvelmora_platform$d.a" "$(linked "$work/$name/build-$type")"
    }
    each_example configs_route
    ;;
pkgconfig)
    prefix=$work/prefix
    install_checked "$build" "$prefix"
    for pc in velmora velmora-shared; do
        check "$pc.pc is installed" yes "$([ -f "$prefix/lib/pkgconfig/$pc.pc" ] && echo yes || echo no)"
    done
    # This build's MinGW-w64, by the prefix of its resource compiler (VELMORA_WINDRES).
    triple=${VELMORA_WINDRES##*/}
    triple=${triple%-windres}
    plain_route() {
        local name=$1 program=$2
        shift 2
        local dir=$work/$name/build
        mkdir -p "$work/$name"
        cp -R "$root/examples/$name" "$dir"
        check "$name builds without CMake" 0 \
            "$(cd "$dir" && logged "$name-build" bash -e -c "$(plain_build "$triple" "$prefix" "$program" "$@")")"
        check "the build made $name's program" yes "$([ -f "$dir/$program.exe" ] && echo yes || echo no)"
        local dlls
        dlls=$("$triple-objdump" -p "$dir/$program.exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | xargs)
        check "it imports from the system's DLLs ($dlls), none of MinGW's" yes \
            "$([[ " $dlls " == *" KERNEL32.dll "* && " $dlls " != *" lib"* ]] && echo yes || echo no)"
    }
    each_example plain_route
    # The C program on the DLL, as a C compiler and the DLL's pkg-config file build it; GDI is
    # the program's own call.
    flags() { PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config "$@" velmora-shared; }
    c=$root/tests/c
    # shellcheck disable=SC2046  # the flags are words
    check "the C program's resources compile" 0 \
        "$(cd "$c" && logged c-resources "$triple-windres" $(flags --cflags-only-I) GroupBoxC.rc "$work/GroupBoxC.o")"
    # shellcheck disable=SC2046
    check "the C program builds on the DLL's pkg-config file" 0 \
        "$(logged c-build "$triple-gcc-posix" -std=c11 -Wall -Wextra -Werror -DUNICODE -D_UNICODE \
            -I"$c" "$c/GroupBoxC.c" "$work/GroupBoxC.o" -o "$work/GroupBoxC.exe" -static $(flags --cflags --libs) -lgdi32)"
    check "it imports the DLL" velmora.dll \
        "$("$triple-objdump" -p "$work/GroupBoxC.exe" | sed -n 's/^[[:space:]]*DLL Name: \(velmora.dll\)$/\1/p')"
    ;;
archive)
    # Made where it was installed, which is gone before the example is built: nothing it holds
    # may name that place.
    check "the build installs" 0 "$(logged install cmake --install "$build" --prefix "$work/installed")"
    check "the archive is made" 0 "$(logged archive "$root/scripts/sdk-archive.sh" "$work/installed" "$work/sdk.zip")"
    rm -rf "$work/installed"
    sdk=$work/unpacked-elsewhere
    check "it unpacks" 0 "$(logged unpack unzip -q "$work/sdk.zip" -d "$sdk")"
    check "it holds the headers, the libraries, the DLL and the notes" \
        "CHANGELOG.md LICENSE README.md bin include lib" "$(cd "$sdk" && echo *)"
    for f in bin/velmora.dll include/velmora/velmora.h lib/libvelmora_controls.a \
        lib/cmake/Velmora/VelmoraConfig.cmake lib/pkgconfig/velmora.pc lib/pkgconfig/velmora-shared.pc; do
        check "it holds $f" yes "$([ -f "$sdk/$f" ] && echo yes || echo no)"
    done
    check "its LICENSE is the tree's" yes "$(cmp -s "$root/LICENSE" "$sdk/LICENSE" && echo yes || echo no)"
    triple=${VELMORA_WINDRES##*/}
    triple=${triple%-windres}
    archive_route() {
        local name=$1 program=$2
        shift 2
        configure_and_build "$name" "$program" "$work/$name/build" -DCMAKE_PREFIX_PATH="$sdk"
        check "$name found the unpacked package" "$sdk/lib/cmake/Velmora" "$(cached "$work/$name/build" Velmora_DIR)"
        local dir=$work/$name/plain
        cp -R "$root/examples/$name" "$dir"
        check "$name builds on it without CMake" 0 \
            "$(cd "$dir" && logged "$name-plain" bash -e -c "$(plain_build "$triple" "$sdk" "$program" "$@")")"
    }
    each_example archive_route
    ;;
readme)
    # Each block the README marks as quoted from an example's file stands in that file as it is.
    quoted=()
    block=
    file=
    inside=no
    marker='^<!-- quoted from (examples/[^ ]+) -->$'
    while IFS= read -r line; do
        if [[ $line =~ $marker ]]; then
            file=${BASH_REMATCH[1]}
        elif [ -n "$file" ] && [ "$inside" = no ] && [[ $line == '```'* ]]; then
            inside=yes
            block=
        elif [ "$inside" = yes ] && [ "$line" = '```' ]; then
            content=$(cat "$root/$file" 2>/dev/null)
            if [[ $'\n'$content$'\n' == *$'\n'"$block"$'\n'* ]]; then
                echo "ok   the README's lines from $file stand there"
            else
                echo "FAIL the README's lines from $file do not stand there as they are:"
                echo "$block"
                failures=$((failures + 1))
            fi
            quoted+=("$file")
            inside=no
            file=
        elif [ "$inside" = yes ]; then
            block+=${block:+$'\n'}$line
        fi
    done <"$root/README.md"
    check "the README quotes the example's CMake and C++ lines" \
        "examples/tidelog/CMakeLists.txt examples/tidelog/TideLog.cpp" "${quoted[*]}"
    # The build without CMake that the pkgconfig route runs, for x64 and the README's prefix DIR.
    missing=()
    while IFS= read -r line; do
        grep -qxF "$line" "$root/README.md" || missing+=("$line")
    done < <(plain_build x86_64-w64-mingw32 DIR TideLog)
    check "the README shows the build without CMake that the tests run" "" "${missing[*]}"
    ;;
*)
    echo "FAIL no group $route"
    exit 2
    ;;
esac

[ "$failures" -eq 0 ]
