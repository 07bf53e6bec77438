#!/usr/bin/env bash
# The example program of someone else's (examples/tidelog) configured and built as a project of
# its own, with the toolchain of this build: through add_subdirectory of this source tree, and
# through the package this build installs into a prefix of its own. Each leaves TideLog.exe in
# WORK/ROUTE/build, which ConsumerExampleTests.cpp runs. "readme" checks that the README's
# lines for it are the example's own, as they stand there.
#   ConsumerTests.sh subdirectory|package WORK BUILD TOOLCHAIN GENERATOR BUILD_TYPE
#   ConsumerTests.sh readme WORK
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
example=$root/examples/tidelog
route=$1
work=$(realpath -m "$2")/$route
# A consumer's build knows nothing of the make that runs the tests.
unset MAKEFLAGS MFLAGS MAKELEVEL CMAKE_TOOLCHAIN_FILE

# shellcheck source=tests/scripts/checks.sh
. "$here/checks.sh"
# The programs a build made, outside CMake's own checks of the compiler.
programs() { (cd "$1" && find . -path '*/CMakeFiles' -prune -o -name '*.exe' -print | sort); }

# configure_and_build [CMAKE OPTIONS...]: the example's own configure and build in WORK/build.
configure_and_build() {
    check "the example configures" 0 "$(logged configure cmake -S "$example" -B "$work/build" \
        -G "$generator" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE="$type" "$@")"
    check "the example builds" 0 "$(logged build cmake --build "$work/build" -j"${JOBS:-4}")"
    check "the build made the example's program and no other" ./TideLog.exe "$(programs "$work/build")"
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
    configure_and_build -DTIDELOG_VELMORA_SOURCE="$root"
    # Velmora as a part of another project: its libraries and nothing of its own tests, demo,
    # Wine or tools' dependencies.
    check "no test is configured" "" "$(find "$work/build" -name CTestTestfile.cmake)"
    check "the demo is not asked for" OFF "$(cached "$work/build" VELMORA_BUILD_DEMO)"
    check "neither Wine nor stb is looked for" "" "$(cached "$work/build" 'VELMORA_(USE_WINE|STB_DIR)')"
    ;;
package)
    prefix=$work/prefix
    check "the build installs" 0 "$(logged install cmake --install "$build" --prefix "$prefix")"
    # Every public header, as it stands in the tree; the private ones stay there.
    differing=()
    for h in "$root"/platform/include/velmora/*.h "$root"/controls/include/velmora/*.h; do
        cmp -s "$h" "$prefix/include/velmora/${h##*/}" || differing+=("${h#"$root"/}")
    done
    check "every public header is installed as it is" "" "${differing[*]}"
    check "no private header is installed" "" "$(cd "$prefix" && find . -name WndState.h)"
    for f in include/velmora/Version.h lib/cmake/Velmora/VelmoraConfig.cmake \
        lib/cmake/Velmora/VelmoraConfigVersion.cmake lib/cmake/Velmora/VelmoraTargets.cmake; do
        check "$f is installed" yes "$([ -f "$prefix/$f" ] && echo yes || echo no)"
    done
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

    configure_and_build -DCMAKE_PREFIX_PATH="$prefix"
    check "the example found the installed package" "$prefix/lib/cmake/Velmora" "$(cached "$work/build" Velmora_DIR)"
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
    ;;
*)
    echo "FAIL no group $route"
    exit 2
    ;;
esac

[ "$failures" -eq 0 ]
