#!/usr/bin/env bash
# What `make coverage` runs after the build in build-coverage/ (every target built with GCC's
# --coverage): make test's run with the counters of this run only, then gcovr with the MinGW
# gcov over the program's folders, an HTML report in coverage/ of the build folder and a
# summary per folder on the screen. The status is the tests'; the report is written either way.
set -euo pipefail
# shellcheck source=scripts/preamble.sh
. "$(dirname "$0")/preamble.sh"
# The folders whose code the report shows: the program's three ("program" sums them), then the
# code that looks at it from outside and the tools the tests and sessions run.
folders=(app controls platform outside tools)
gcov=x86_64-w64-mingw32-gcov-posix
report=$build/coverage
# Where the objects and their counters are: never the Wine prefixes beside them, whose drive
# Z: leads to the whole file system.
objects=("$build/CMakeFiles" "$build/tests/CMakeFiles")

if [ "${1:-}" = --check ]; then
    "$scripts/bootstrap.sh" --coverage
    exec "$scripts/test.sh" --check
fi

# Under Wine each test process adds its counts to the .gcda files beside the objects (through
# drive Z:), as does every Velmora.exe the tests start; counts of an earlier run go first.
find "${objects[@]}" -name '*.gcda' -delete
status=0
"$scripts/test.sh" || status=$?

rm -rf "$report"
mkdir -p "$report"
filter=$(IFS='|'; echo "${folders[*]}")
# Branches GCC makes for exceptions and that it knows cannot be taken are left out: the
# program throws nothing of its own, so they would count only the compiler's paths.
gcovr --root "$root" --gcov-executable "$gcov" --filter "($filter)/" \
    --exclude-throw-branches --exclude-unreachable-branches \
    --html-details "$report/index.html" --json-summary "$report/summary.json" \
    "${objects[@]}" >"$report/gcovr.log" 2>&1 || die "gcovr failed; see $report/gcovr.log"

# One line per folder, summed from gcovr's summary of each file.
python3 - "$report/summary.json" "${folders[@]}" <<'EOF'
import json, sys
summary = json.load(open(sys.argv[1]))
kinds = ("line", "branch", "function")
sums = {f: dict.fromkeys(kinds, (0, 0)) for f in sys.argv[2:]}
for entry in summary["files"]:
    folder = entry["filename"].split("/")[0]
    for k in kinds:
        covered, total = sums[folder][k]
        sums[folder][k] = (covered + entry.get(k + "_covered", 0), total + entry.get(k + "_total", 0))
def cell(covered, total):
    return f"{100 * covered / total:5.1f} % {covered:>5}/{total:<5}" if total else f"{'-':>7} {'':11}"
print(f"{'folder':<10} {'lines':<19} {'branches':<19} {'functions':<19}")
whole = dict.fromkeys(kinds, (0, 0))
for folder, s in sums.items():
    print(f"{folder + '/':<10} " + " ".join(f"{cell(*s[k]):<19}" for k in kinds))
    for k in kinds:
        whole[k] = (whole[k][0] + s[k][0], whole[k][1] + s[k][1])
    if folder == "platform":
        print(f"{'program':<10} " + " ".join(f"{cell(*whole[k]):<19}" for k in kinds))
print(f"{'all':<10} " + " ".join(f"{cell(*whole[k]):<19}" for k in kinds))
EOF
echo "coverage: report in ${report#"$root"/}/index.html"
exit "$status"
