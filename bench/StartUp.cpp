// Start-up: Velmora.exe and the bare dialog program (BareDialog.cpp) started in turn, each
// timed from CreateProcess to its first complete paint, with its peak working set read at
// that moment (Memory.cpp).
#include <windows.h>

#include <cstdio>
#include <string>

#include "Figures.h"
#include "outside/Image.h"
#include "outside/Window.h"
#include "resource.h"

namespace {

// One start: from CreateProcess to the dialog shown, every window of it painted (no update
// region left) and the expected colour at its client pixel (2, 2) on the screen.
struct StartRun {
    double seconds = 0;
    double peakMB = 0;
    bool ok = false;
};

COLORREF ScreenPixel(HWND hWnd, int x, int y) {
    POINT pt = {x, y};
    ::ClientToScreen(hWnd, &pt);
    const Image pixel = CaptureScreen(RECT{pt.x, pt.y, pt.x + 1, pt.y + 1});
    return pixel.Empty() ? CLR_INVALID : pixel.At(0, 0);
}

StartRun StartProgram(const char* pszPath, COLORREF clrExpected) {
    StartRun run;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string cmd = std::string("\"") + pszPath + "\"";
    double t0 = Now();
    if (!::CreateProcessA(pszPath, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &pi)) {
        std::printf("note: cannot start %s (error %lu)\n", pszPath, ::GetLastError());
        return run;
    }
    HWND hWnd = nullptr;
    while (Now() - t0 < 20.0 && ::WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) {
        if (hWnd == nullptr) {
            hWnd = FindTopLevel(pi.dwProcessId, "#32770", nullptr);
        }
        if (hWnd != nullptr && !NeedsPaint(hWnd) && ScreenPixel(hWnd, 2, 2) == clrExpected) {
            run.seconds = Now() - t0;
            run.ok = true;
            break;
        }
        ::Sleep(1);
    }
    if (run.ok) {
        run.peakMB = PeakWorkingSetMB(pi.hProcess);
        ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
    } else {
        std::printf("note: %s showed no complete paint\n", pszPath);
    }
    if (::WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) {
        ::TerminateProcess(pi.hProcess, 1);
        ::WaitForSingleObject(pi.hProcess, 5000);
    }
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return run;
}

}  // namespace

std::vector<Row> MeasureStartUp() {
    const Image tile = LoadBitmapImage(::GetModuleHandleA(nullptr), IDB_TILE);
    COLORREF clrStone = tile.Empty() ? CLR_INVALID : tile.At(2, 2);
    COLORREF clrFace = ::GetSysColor(COLOR_3DFACE);
    // One start of each first, so that neither pays for the files coming into the cache.
    StartProgram(VELMORA_EXE, clrStone);
    StartProgram(BARE_DIALOG_EXE, clrFace);

    std::vector<StartRun> program;
    std::vector<StartRun> bare;
    auto times =
        Interleave(kStartRounds, {[&] {
                                      program.push_back(StartProgram(VELMORA_EXE, clrStone));
                                      return program.back().seconds;
                                  },
                                  [&] {
                                      bare.push_back(StartProgram(BARE_DIALOG_EXE, clrFace));
                                      return bare.back().seconds;
                                  }});
    std::vector<Row> rows;
    rows.push_back(Row{"start-up of Velmora.exe to its first complete paint",
                       Median(times[0]) * 1e3,
                       "the bare dialog program",
                       Median(times[1]) * 1e3,
                       RatioOf(times[0], times[1]),
                       1.1,
                       "ms",
                       {}});

    std::vector<double> peakProgram;
    std::vector<double> peakBare;
    for (const StartRun& run : program) {
        peakProgram.push_back(run.peakMB);
    }
    for (const StartRun& run : bare) {
        peakBare.push_back(run.peakMB);
    }
    rows.push_back(MemoryRow(peakProgram, peakBare));
    return rows;
}
