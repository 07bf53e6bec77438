// The main dialog's erase by the tiling, sent as WM_ERASEBKGND, against the least erase of its
// design (one fill with the tile as a pattern brush made once) and against a solid fill of the
// same area, each an erase of a window of the framework sent to the same DC, timed in the same
// rounds. The least erase is checked pixel for pixel against the dialog's first.
#include "BenchWindow.h"
#include "Figures.h"
#include "PeerCheck.h"
#include "outside/Image.h"
#include "resource.h"

#include <velmora/Tile.h>

namespace {

// A window of the bench's class whose erase fills the dialog's client area of a DC it is given
// with the tile as a pattern brush made here once, or with the dialog colour.
class CEraseWindow : public CBenchWindow {
public:
    CEraseWindow(HWND hDlg, bool bTile)
        : CBenchWindow(hDlg, RECT{0, 0, 1, 1}, "", nullptr), m_rcFill(ClientRect(hDlg)) {
        if (bTile) {
            // The brush keeps a copy of the bitmap.
            CTile tile(IDB_TILE);
            tile.Load(AfxGetResourceHandle());
            m_brush.CreatePatternBrush(tile.GetBitmap());
        }
    }

protected:
    BOOL OnEraseBkgnd(CDC* pDC) {
        if (m_brush.GetSafeHandle() != nullptr) {
            ::FillRect(*pDC, m_rcFill, m_brush);
        } else {
            pDC->FillSolidRect(m_rcFill, m_clrFace);
        }
        return TRUE;
    }

private:
    CRect m_rcFill;
    COLORREF m_clrFace = ::GetSysColor(COLOR_3DFACE);
    CBrush m_brush;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEraseWindow, CBenchWindow)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// What the dialog's client area shows after hWnd erased it on hdc, over a colour no erase has.
Image ErasedBy(HWND hDlg, HDC hdc, HWND hWnd) {
    CDC dc(hdc);
    const CRect rc = ClientRect(hDlg);
    dc.FillSolidRect(rc, RGB(255, 0, 255));
    ::SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    ::GdiFlush();
    return CaptureDC(hdc, rc);
}

}  // namespace

std::vector<Row> MeasureErase(HWND hDlg) {
    const CRect rc = ClientRect(hDlg);
    CEraseWindow leastErase(hDlg, true);
    CEraseWindow solidFill(hDlg, false);
    HDC hdc = ::GetDC(hDlg);
    const std::string difference =
        FirstDifference(ErasedBy(hDlg, hdc, hDlg), ErasedBy(hDlg, hdc, leastErase.Handle()));
    auto erase = [hdc](HWND hWnd) {
        return [hdc, hWnd] {
            const double t0 = Now();
            for (int i = 0; i < kPaintsPerRound; ++i) {
                ::SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
                ::GdiFlush();
            }
            return (Now() - t0) / kPaintsPerRound;
        };
    };
    auto times =
        Interleave(kRounds, {erase(hDlg), erase(leastErase.Handle()), erase(solidFill.Handle())});
    ::ReleaseDC(hDlg, hdc);
    RepaintNow(hDlg);

    const std::string figure =
        "erase of the main dialog by the tiling (" + SizeText(rc.Width(), rc.Height()) + ")";
    const std::string solid = "a solid fill of the same area";
    Row toLeast = TimeRow(figure, times[0],
                          "the least erase of its design: one fill, a pattern brush made once",
                          times[1], 1.10);
    if (!difference.empty()) {
        toLeast.refusal = "other pixels, " + difference;
    }
    // The goal against a solid fill stands only where the least erase itself can meet it.
    const Row leastToSolid =
        TimeRow("the least erase of the tiling's design", times[1], solid, times[2], 0);
    const bool bSolidGoal = leastToSolid.ratio.value > 0 && leastToSolid.ratio.value <= 1.5;
    return {toLeast, TimeRow(figure, times[0], solid, times[2], bSolidGoal ? 1.5 : 0),
            leastToSolid};
}
