#!/usr/bin/env bash
# What `make lint` runs: clang-tidy with the checks of .clang-tidy over the program's own
# sources (platform/, controls/, app/) and their headers, every finding an error. It reads the
# compile commands of the Clang build folder make names in VELMORA_BUILD, and takes the
# clang-tidy of that build's LLVM, so that it parses the code as that compiler does. It also
# checks that .clangd names this machine's libstdc++, which an editor's clangd needs.
set -euo pipefail
# shellcheck source=scripts/preamble.sh
. "$(dirname "$0")/preamble.sh"
jobs=${JOBS:-$(nproc)}

cache=$build/CMakeCache.txt
[ -f "$cache" ] || die "$build is not configured: make lint configures it first"
[ -f "$build/compile_commands.json" ] ||
    cmake -S "$root" -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cxx=$(sed -n -E 's/^ *"command": "([^ ]*clang\+\+) .*/\1/p' "$build/compile_commands.json" | head -n 1)
[ -n "$cxx" ] || die "$build is not a Clang build folder (make lint names one)"
tidy=$(dirname "$(readlink -f "$cxx")")/clang-tidy
[ -x "$tidy" ] || die "no clang-tidy beside $cxx ($tidy): install its LLVM's clang-tidy (make lint does it)"

# .clangd is for the x64 compile commands of build/.
if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
    libstdcxx=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")/include/c++
    grep -qF -- "-isystem$libstdcxx" "$root/.clangd" ||
        die ".clangd does not name this machine's libstdc++ ($libstdcxx): add it and its two folders"
fi

out=$build/lint
rm -rf "$out"
mkdir -p "$out"
mapfile -t files < <(cd "$root" && printf '%s\n' platform/*.cpp controls/*.cpp app/*.cpp)
# One log per source, so that parallel runs do not mix their lines.
status=0
# shellcheck disable=SC2016  # expanded by the shell of each run
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} bash -c \
    'cd "$1" && "$2" -p "$3" --quiet "$4" >"$5/${4//\//_}.log" 2>&1' \
    lint "$root" "$tidy" "$build" {} "$out" || status=$?
for f in "${files[@]}"; do
    cat "$out/${f//\//_}.log"
done
version=$("$tidy" --version | sed -n 's/.*LLVM version \([0-9.]*\).*/\1/p')
if [ "$status" -ne 0 ]; then
    die "clang-tidy $version found faults (above) in the ${#files[@]} sources of platform/, controls/ and app/"
fi
echo "lint: clang-tidy $version found nothing in the ${#files[@]} sources of platform/, controls/ and app/"
