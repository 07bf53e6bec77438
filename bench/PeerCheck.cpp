/*
 * Captures the box and then another window from the dialog's DC at their place, with a repaint
 * over a foreign colour in between, and words the first mismatch.
 */
#include "PeerCheck.h"

#include <cstdio>

#include <velmora/Gdi.h>

#include "Timing.h"
#include "outside/Image.h"

namespace {

// What the dialog shows over the child's rectangle.
Image LookOf(HWND hDlg, HWND hChild) {
    HDC hdc = ::GetDC(hDlg);
    Image image = CaptureDC(hdc, ClientRectInParent(hDlg, hChild));
    ::ReleaseDC(hDlg, hdc);
    return image;
}

}  // namespace

std::string FirstDifference(const Image& box, const Image& peer) {
    char sz[96];
    // Without the empty test, two failed captures of equal size would compare no pixels and pass
    // as alike.
    if (box.cx != peer.cx || box.cy != peer.cy || box.Empty()) {
        std::snprintf(sz, sizeof sz, "%dx%d against the box's %dx%d", peer.cx, peer.cy, box.cx,
                      box.cy);
        return sz;
    }
    // Rows go top down, so with differences at (5, 0) and (0, 1) the text names (5, 0).
    for (int y = 0; y < box.cy; ++y) {
        for (int x = 0; x < box.cx; ++x) {
            if (box.At(x, y) != peer.At(x, y)) {
                std::snprintf(sz, sizeof sz, "(%d, %d) is ", x, y);
                return sz + ColorName(peer.At(x, y)) + " where the box shows " +
                       ColorName(box.At(x, y));
            }
        }
    }
    return {};
}

std::string CheckLook(HWND hDlg, CStage& stage, HWND hBox, HWND hOther, bool bPaintsWholeWindow) {
    stage.Show(hBox);
    Image box = LookOf(hDlg, hBox);
    stage.Show(hOther);
    CRect rc(ClientRectInParent(hDlg, hOther));
    {
        CDC dc(::GetDC(hDlg));
        // Filled after Show, whose repaint would cover it; a pixel the other window misses then
        // stays magenta instead of passing with leftovers.
        dc.FillSolidRect(rc, RGB(255, 0, 255));
        ::ReleaseDC(hDlg, dc);
    }
    if (bPaintsWholeWindow) {
        TimePaints(hOther, 1);
    } else {
        ::RedrawWindow(hDlg, rc, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    ::GdiFlush();
    return FirstDifference(box, LookOf(hDlg, hOther));
}
