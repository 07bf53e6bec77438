// Memory: the peak working set of a started program with its dialog open and completely
// painted, as the system counts it (under Wine it matched VmHWM in /proc), against the bare
// dialog program's.
#include <windows.h>
#include <psapi.h>

#include "Figures.h"

double PeakWorkingSetMB(HANDLE hProcess) {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    if (!::GetProcessMemoryInfo(hProcess, &pmc, sizeof pmc)) {
        return 0;
    }
    return static_cast<double>(pmc.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

Row MemoryRow(const std::vector<double>& program, const std::vector<double>& bare) {
    return Row{"peak working set of Velmora.exe, dialog open",
               Median(program),
               "the bare dialog program",
               Median(bare),
               RatioOf(program, bare),
               1.1,
               "MB",
               {}};
}
