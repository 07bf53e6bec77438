// What the program's painting, start-up and memory cost, each as a ratio to what the system
// or the floor costs for the same thing, measured in one run. Prints a table; asserts nothing.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/DemoApp.h"
#include "app/MainDialog.h"
#include "outside/Image.h"
#include "outside/Window.h"
#include "resource.h"

namespace {

constexpr int kRounds = 15;
constexpr int kPaintsPerRound = 200;
constexpr int kStartRounds = 9;

double Now() {
    static const double s_frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / s_frequency;
}

double Median(std::vector<double> v) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Runs the variants round after round, each round starting with a different one, so that
// noise and warm caches fall on all of them alike. times[variant][round].
std::vector<std::vector<double>> Interleave(int nRounds,
                                            const std::vector<std::function<double()>>& variants) {
    std::vector<std::vector<double>> times(variants.size());
    for (int r = 0; r < nRounds; ++r) {
        for (size_t k = 0; k < variants.size(); ++k) {
            size_t v = (k + static_cast<size_t>(r)) % variants.size();
            times[v].push_back(variants[v]());
        }
    }
    return times;
}

std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> r;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        r.push_back(b[i] > 0 ? a[i] / b[i] : 0.0);
    }
    return r;
}

struct Row {
    std::string figure;
    double measured = 0;
    std::string against;
    double baseline = 0;
    double ratio = 0;  // the median of the per-round ratios
    double goal = 0;
    const char* unit = "us";
};

Row TimeRow(const std::string& figure, const std::vector<double>& a, const std::string& against,
            const std::vector<double>& b, double goal) {
    return Row{figure, Median(a) * 1e6, against, Median(b) * 1e6, Median(Ratios(a, b)), goal, "us"};
}

// One paint as the program gets it: the whole window invalidated with erase, then updated.
double TimePaints(HWND hWnd) {
    double t0 = Now();
    for (int i = 0; i < kPaintsPerRound; ++i) {
        ::InvalidateRect(hWnd, nullptr, TRUE);
        ::UpdateWindow(hWnd);
        ::GdiFlush();
    }
    return (Now() - t0) / kPaintsPerRound;
}

// The floor of a paint: a window whose paint is one BitBlt of a ready bitmap, which its
// creation hands it and its window data holds.
struct ReadyImage {
    HDC hdc = nullptr;
    int cx = 0;
    int cy = 0;
};

LRESULT CALLBACK FloorWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept {
    if (nMsg == WM_NCCREATE) {
        const auto* pCreate = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(pCreate->lpCreateParams));
    }
    const auto* pReady =
        reinterpret_cast<const ReadyImage*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (nMsg == WM_PAINT && pReady != nullptr) {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(hWnd, &ps);
        ::BitBlt(hdc, 0, 0, pReady->cx, pReady->cy, pReady->hdc, 0, 0, SRCCOPY);
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

CRect ClientRect(HWND hWnd) {
    CRect rc;
    ::GetClientRect(hWnd, rc);
    return rc;
}

std::vector<Row> MeasureGroupBoxes(HWND hDlg) {
    HWND hCustom = ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP);
    HWND hSystem = ::GetDlgItem(hDlg, IDC_DEFAULT_GROUP);
    CRect rcCustom = ClientRect(hCustom);
    CRect rcSystem = ClientRect(hSystem);
    char szCaption[128] = {};
    ::GetWindowTextA(hCustom, szCaption, sizeof szCaption);
    // The system's box gets the same caption; the template gives both the same size.
    ::SetWindowTextA(hSystem, szCaption);
    if (rcCustom.Width() != rcSystem.Width() || rcCustom.Height() != rcSystem.Height()) {
        std::printf("note: the group boxes differ in size: %dx%d and %dx%d\n", rcCustom.Width(),
                    rcCustom.Height(), rcSystem.Width(), rcSystem.Height());
    }
    PaintNow(hDlg);

    // The ready bitmap is the custom box's own picture, so the floor draws the same pixels.
    CDC dcBox(::GetDC(hCustom));
    CDC dcReady;
    dcReady.CreateCompatibleDC(&dcBox);
    CBitmap bmpReady;
    bmpReady.CreateBitmap(rcCustom.Width(), rcCustom.Height(), dcBox.GetDeviceCaps(PLANES),
                          dcBox.GetDeviceCaps(BITSPIXEL), nullptr);
    auto bmpSelected = dcReady.SelectObject(bmpReady);
    dcReady.BitBlt(0, 0, rcCustom.Width(), rcCustom.Height(), &dcBox, 0, 0, SRCCOPY);
    ::ReleaseDC(hCustom, dcBox);
    ReadyImage ready{dcReady, rcCustom.Width(), rcCustom.Height()};

    WNDCLASSA wc{};
    wc.lpfnWndProc = &FloorWndProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "VelmoraBenchFloor";
    ::RegisterClassA(&wc);
    CRect rcPlace = rcSystem;
    ::MapWindowPoints(hSystem, hDlg, reinterpret_cast<LPPOINT>(&rcPlace), 2);
    HWND hFloor =
        ::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, rcPlace.left, rcPlace.top,
                          rcCustom.Width(), rcCustom.Height(), hDlg, nullptr, wc.hInstance, &ready);
    PaintNow(hDlg);

    auto times = Interleave(
        kRounds, {[&] { return TimePaints(hCustom); }, [&] { return TimePaints(hSystem); },
                  [&] { return TimePaints(hFloor); }});
    char szSize[32];
    std::snprintf(szSize, sizeof szSize, " (%dx%d)", rcCustom.Width(), rcCustom.Height());
    ::DestroyWindow(hFloor);
    const std::string figure = std::string("paint of the custom group box") + szSize;
    return {
        TimeRow(figure, times[0], "the system's group box, same size and caption", times[1], 1.2),
        TimeRow(figure, times[0], "the floor: one BitBlt of a ready bitmap", times[2], 1.25)};
}

Row MeasureErase(HWND hDlg) {
    CRect rc = ClientRect(hDlg);
    CDC dc(::GetDC(hDlg));
    COLORREF clrFace = ::GetSysColor(COLOR_3DFACE);
    auto erase = [&] {
        double t0 = Now();
        for (int i = 0; i < kPaintsPerRound; ++i) {
            ::SendMessageA(hDlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
            ::GdiFlush();
        }
        return (Now() - t0) / kPaintsPerRound;
    };
    auto fill = [&] {
        double t0 = Now();
        for (int i = 0; i < kPaintsPerRound; ++i) {
            dc.FillSolidRect(rc, clrFace);
            ::GdiFlush();
        }
        return (Now() - t0) / kPaintsPerRound;
    };
    auto times = Interleave(kRounds, {erase, fill});
    char szFigure[96];
    std::snprintf(szFigure, sizeof szFigure, "erase of the main dialog by the tiling (%dx%d)",
                  rc.Width(), rc.Height());
    ::ReleaseDC(hDlg, dc);
    return TimeRow(szFigure, times[0], "a solid fill of the same area", times[1], 1.5);
}

// The real main dialog, measured from inside its own modal loop.
class CBenchDialog : public CMainDialog {
public:
    CBenchDialog() : CMainDialog(nullptr) {}

    std::vector<Row> m_rows;

protected:
    BOOL OnInitDialog() override {
        BOOL bResult = CMainDialog::OnInitDialog();
        ::SetTimer(m_hWnd, 1, 50, &CBenchDialog::Run);
        return bResult;
    }

    static void CALLBACK Run(HWND hDlg, UINT, UINT_PTR idEvent, DWORD) noexcept {
        ::KillTimer(hDlg, idEvent);
        auto* pThis = static_cast<CBenchDialog*>(CWnd::FromHandlePermanent(hDlg));
        PaintNow(hDlg);
        pThis->m_rows = MeasureGroupBoxes(hDlg);
        pThis->m_rows.push_back(MeasureErase(hDlg));
        ::EndDialog(hDlg, IDOK);
    }
};

// Start-up: from CreateProcess to the dialog shown, every window of it painted (no update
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
        PROCESS_MEMORY_COUNTERS pmc{};
        pmc.cb = sizeof pmc;
        if (::GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof pmc)) {
            run.peakMB = static_cast<double>(pmc.PeakWorkingSetSize) / (1024.0 * 1024.0);
        }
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
                       Median(times[0]) * 1e3, "the bare dialog program", Median(times[1]) * 1e3,
                       Median(Ratios(times[0], times[1])), 1.1, "ms"});

    std::vector<double> peakProgram;
    std::vector<double> peakBare;
    for (const StartRun& run : program) {
        peakProgram.push_back(run.peakMB);
    }
    for (const StartRun& run : bare) {
        peakBare.push_back(run.peakMB);
    }
    double mbProgram = Median(peakProgram);
    double mbBare = Median(peakBare);
    rows.push_back(Row{"peak working set of Velmora.exe, dialog open", mbProgram,
                       "the bare dialog program", mbBare, mbBare > 0 ? mbProgram / mbBare : 0.0,
                       1.1, "MB"});
    return rows;
}

void PrintTable(const std::vector<Row>& rows) {
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    std::printf(
        "Velmora benchmark, %04u-%02u-%02u %02u:%02u. Medians of %d rounds (%d paints "
        "each) and of %d starts; a ratio is the median of the per-round ratios.\n\n",
        st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, kRounds, kPaintsPerRound, kStartRounds);
    std::printf("| figure | measured | against | baseline | ratio | goal | |\n");
    std::printf("|---|---:|---|---:|---:|---:|---|\n");
    for (const Row& row : rows) {
        std::printf("| %s | %.1f %s | %s | %.1f %s | %.2f | <= %.2f | %s |\n", row.figure.c_str(),
                    row.measured, row.unit, row.against.c_str(), row.baseline, row.unit, row.ratio,
                    row.goal, row.ratio > 0 && row.ratio <= row.goal ? "met" : "missed");
    }
    std::fflush(stdout);
}

}  // namespace

int main() {
    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    AfxSetInstanceHandle(hInstance);
    theApp.m_hInstance = hInstance;

    CBenchDialog dlg;
    dlg.DoModal();
    std::vector<Row> rows = dlg.m_rows;
    for (Row& row : MeasureStartUp()) {
        rows.push_back(row);
    }
    PrintTable(rows);
    return 0;
}
