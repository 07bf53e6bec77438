// The main dialog's erase by the tiling, sent as WM_ERASEBKGND, against a solid fill of the
// same area on the same DC, timed in the same rounds.
#include "ChildWindow.h"
#include "Figures.h"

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
    ::ReleaseDC(hDlg, dc);
    return TimeRow(
        "erase of the main dialog by the tiling (" + SizeText(rc.Width(), rc.Height()) + ")",
        times[0], "a solid fill of the same area", times[1], 1.5);
}
