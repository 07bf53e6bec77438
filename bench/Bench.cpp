// What the program's painting, start-up and memory cost, each as a ratio to what the system,
// the floor or another way of getting the same look costs, measured in one run. Prints
// tables; asserts nothing. Each figure is measured in a file of its own (Figures.h) and all
// tables are printed in one (Table.cpp); the timing in rounds is Timing.cpp's.
#include <windows.h>
#include <uxtheme.h>

#include "Figures.h"
#include "app/DemoApp.h"
#include "app/MainDialog.h"
#include "outside/Window.h"

namespace {

// The buffered paint's per-thread set-up, for as long as the bench runs.
class CBufferedPaintInit {
public:
    CBufferedPaintInit() : m_bInit(SUCCEEDED(::BufferedPaintInit())) {}
    ~CBufferedPaintInit() {
        if (m_bInit) {
            ::BufferedPaintUnInit();
        }
    }
    CBufferedPaintInit(const CBufferedPaintInit&) = delete;
    CBufferedPaintInit& operator=(const CBufferedPaintInit&) = delete;

private:
    bool m_bInit;
};

}  // namespace

int main() {
    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    AfxSetInstanceHandle(hInstance);
    theApp.m_hInstance = hInstance;
    CBufferedPaintInit bufferedPaint;

    // The real main dialog, measured from inside its own modal loop.
    CMainDialog dlg(nullptr);
    Report report;
    WhenShown([&dlg] { return dlg.m_hWnd; },
              [&report](HWND hDlg) {
                  report.paints = MeasureGroupBoxes(hDlg);
                  report.rows = MeasureErase(hDlg);
                  report.peers = MeasurePeers(hDlg);
                  ::EndDialog(hDlg, IDOK);
              });
    dlg.DoModal();
    for (Row& row : MeasureStartUp()) {
        report.rows.push_back(row);
    }
    PrintReport(report);
    return 0;
}
