#include "CustomGroupBox.h"

#include <algorithm>

#include "TileMath.h"
#include "resource.h"

namespace {

// Where the caption block starts on the control.
constexpr int kCaptionLeft = 10;

// How far pieces of a tile reach when the first starts nStart into the tile and the others
// follow whole, each laid while it starts before nBound.
int PiecesEnd(int nStart, int nTile, int nBound) {
    if (nBound <= 0) {
        return 0;
    }
    int nEnd = nTile - nStart;
    if (nEnd < nBound) {
        nEnd += (nBound - nEnd + nTile - 1) / nTile * nTile;
    }
    return nEnd;
}

// Outer, middle and inner frame, each one pixel inside the one before: top-left and
// bottom-right colour of each.
struct FrameColors {
    COLORREF clr[3][2];
};

void DrawFrames(CDC& dc, CRect rc, const FrameColors& colors) {
    for (const auto& frame : colors.clr) {
        dc.Draw3dRect(rc, frame[0], frame[1]);
        rc.InflateRect(-1, -1);
    }
}

}  // namespace

CCustomGroupBox::CCustomGroupBox() {
    m_bmpTile.LoadBitmap(IDB_TILE);
    BITMAP bm{};
    if (m_bmpTile.GetSafeHandle() != nullptr && m_bmpTile.GetBitmap(&bm) == sizeof bm) {
        m_cxTile = bm.bmWidth;
        m_cyTile = bm.bmHeight;
    }
}

BEGIN_MESSAGE_MAP(CCustomGroupBox, CButton)
ON_WM_PAINT()
ON_WM_ENABLE()
ON_WM_DESTROY()
ON_MESSAGE(WM_PRINTCLIENT, &CCustomGroupBox::OnPrintClient)
END_MESSAGE_MAP()

void CCustomGroupBox::OnPaint() {
    CPaintDC dc(this);
    Paint(dc);
}

// Printing (WM_PRINTCLIENT, and WM_PRINT, which sends it) gives what a paint shows, at the
// given DC's origin: the button's own handling would print the system's group box.
LRESULT CCustomGroupBox::OnPrintClient(WPARAM wParam, LPARAM lParam) {
    if ((lParam & PRF_CLIENT) != 0 && wParam != 0) {
        CDC dc(reinterpret_cast<HDC>(wParam));
        Paint(dc);
    }
    return 0;
}

void CCustomGroupBox::Paint(CDC& dc) {
    CRect rcClient;
    GetClientRect(rcClient);

    // A copy of the control's font; without one, the system's default GUI font.
    CFont font;
    LOGFONTA lf{};
    CFontHandle fontControl(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0)));
    if (fontControl.GetSafeHandle() != nullptr && fontControl.GetLogFont(&lf) == sizeof lf) {
        font.CreateFontIndirect(&lf);
    } else {
        font.CreateStockObject(DEFAULT_GUI_FONT);
    }

    CString strCaption;
    GetWindowText(strCaption);
    CRect rcCaption;
    int cyHalf = 0;
    {
        auto fontSelected = dc.SelectObject(font);
        if (!strCaption.IsEmpty()) {
            dc.DrawText(strCaption, rcCaption, DT_CALCRECT | DT_SINGLELINE);
            cyHalf = rcCaption.Height() / 2;
        } else {
            // No caption: the frame still lies half a text line down, and nothing covers it.
            dc.DrawText("A", 1, rcCaption, DT_CALCRECT | DT_SINGLELINE);
            cyHalf = rcCaption.Height() / 2;
            rcCaption.SetRectEmpty();
            strCaption.Empty();
        }
    }
    rcCaption.InflateRect(2, 0);

    const bool bTile = m_cxTile > 0 && m_cyTile > 0;

    dc.LPtoDP(reinterpret_cast<LPPOINT>(&rcCaption), 2);
    const int cxSurface = rcCaption.Width();
    const int cySurface = rcCaption.Height();

    CDC dcSurface;
    dcSurface.CreateCompatibleDC(&dc);
    CRect rcSurface(0, 0, cxSurface, cySurface);
    // A DIB section rather than a bitmap of the display's format: under Wine, asking for that
    // format and selecting such a bitmap each wait for the X server; the pixels are the same.
    CBitmap bmpCaption;
    bmpCaption.CreateDIBSection(&dc, cxSurface, cySurface);
    auto bmpSelected = dcSurface.SelectObject(bmpCaption);
    dcSurface.SetMapMode(dc.GetMapMode());

    // Where the control's client origin lies in the parent's client area.
    CWnd* pParent = GetParent();
    CRect rcInParent = rcClient;
    ClientToScreen(rcInParent);
    if (pParent != nullptr) {
        pParent->ScreenToClient(rcInParent);
    }
    const int px = rcInParent.left;
    const int py = rcInParent.top;

    if (bTile) {
        // Surface pixel (i, j) lands on the parent's (px + 10 + i, py + j). Pieces that would
        // start beyond the surface or the control could show nothing, so none is drawn.
        const int sx = WrapTile(px + kCaptionLeft, m_cxTile);
        const int sy = WrapTile(py, m_cyTile);
        CRect rcPieces(0, 0, PiecesEnd(sx, m_cxTile, std::min(rcClient.Width(), cxSurface)),
                       PiecesEnd(sy, m_cyTile, std::min(rcClient.Height(), cySurface)));
        // One pattern fill paints what the pieces copied from the tile would, and needs no
        // second memory DC: under Wine selecting a bitmap into one costs more than the copies.
        CBrush brTile;
        brTile.CreatePatternBrush(m_bmpTile);
        dcSurface.SetBrushOrg(WrapTile(-sx, m_cxTile), WrapTile(-sy, m_cyTile));
        dcSurface.FillRect(rcPieces, brTile);
    } else {
        // No tile: the colour the tiled dialog falls back to as well.
        dcSurface.FillSolidRect(rcSurface, ::GetSysColor(COLOR_3DFACE));
    }

    if (pParent != nullptr) {
        pParent->SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dcSurface.GetSafeHdc()),
                             reinterpret_cast<LPARAM>(m_hWnd));
    }
    auto fontSurfaceSelected = dcSurface.SelectObject(font);
    dcSurface.SetBkMode(TRANSPARENT);

    CRect rcFrame(0, cyHalf, rcClient.Width(), rcClient.Height());
    if (IsWindowEnabled()) {
        // In the text colour the parent set.
        dcSurface.DrawText(strCaption, rcSurface, DT_CENTER | DT_SINGLELINE);
        DrawFrames(dc, rcFrame,
                   {{{RGB(255, 255, 255), RGB(0, 0, 0)},
                     {RGB(192, 192, 192), RGB(192, 192, 192)},
                     {RGB(0, 0, 0), RGB(255, 255, 255)}}});
    } else {
        // Embossed: a highlight copy one pixel right and down, the grey text over it.
        COLORREF clrHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
        COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
        COLORREF clrLight = ::GetSysColor(COLOR_3DLIGHT);
        CRect rcHighlight = rcSurface;
        rcHighlight.OffsetRect(1, 1);
        dcSurface.SetTextColor(clrHighlight);
        dcSurface.DrawText(strCaption, rcHighlight, DT_CENTER | DT_SINGLELINE);
        dcSurface.SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
        dcSurface.DrawText(strCaption, rcSurface, DT_CENTER | DT_SINGLELINE);
        DrawFrames(dc, rcFrame,
                   {{{clrShadow, clrHighlight}, {clrLight, clrLight}, {clrHighlight, clrShadow}}});
    }

    // Over the frame's top lines: the frame is open across the caption.
    dc.BitBlt(rcClient.left + kCaptionLeft, 0, rcCaption.Width(), rcCaption.Height(), &dcSurface, 0,
              0, SRCCOPY);

    // What remains goes in reverse order of creation: the surface's font and bitmap are
    // selected back, then the caption bitmap, the surface, the caption text and the font go.
}

LRESULT CCustomGroupBox::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    const bool bVisible = (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
    if (!DrawsAtOnce(nMsg) || m_bHoldingDrawing || !bVisible) {
        return CButton::DefWindowProc(nMsg, wParam, lParam);
    }
    // The button draws only while it is visible: without WM_SETREDRAW's visible bit its own
    // handling leaves the screen alone, and what it would have drawn is repainted ours.
    m_bHoldingDrawing = true;
    CButton::DefWindowProc(WM_SETREDRAW, FALSE, 0);
    LRESULT result = CButton::DefWindowProc(nMsg, wParam, lParam);
    m_bHoldingDrawing = false;
    if (m_hWnd != nullptr) {  // not destroyed meanwhile
        CButton::DefWindowProc(WM_SETREDRAW, TRUE, 0);
        RepaintOverParent();
    }
    return result;
}

bool CCustomGroupBox::DrawsAtOnce(UINT nMsg) {
    switch (nMsg) {
        // Each draws the system's group box over the control through a DC of its own.
        // Mouse and keyboard messages draw through BM_SETSTATE and WM_SETFOCUS, which the
        // button sends itself, so they pass here too.
        case WM_ENABLE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case BM_SETSTATE:
        // Clears the old caption with the parent's brush, then repaints only the control: a
        // shorter caption would leave letters of the old one on the parent's background.
        case WM_SETTEXT:
            return true;
        default:
            return false;
    }
}

// The control paints only its frames and caption: the parent's background must come back
// under the rest of it as well.
void CCustomGroupBox::RepaintOverParent() {
    if (CWnd* pParent = GetParent()) {
        CRect rcInParent;
        GetClientRect(rcInParent);
        ClientToScreen(rcInParent);
        pParent->ScreenToClient(rcInParent);
        pParent->InvalidateRect(rcInParent, TRUE);
    }
    InvalidateRect(nullptr, TRUE);
}

void CCustomGroupBox::OnEnable(BOOL) {
    // The button's handling runs held off the screen (DefWindowProc); the next paint reads the
    // new state, and the whole control changes its look.
    Default();
    InvalidateRect(nullptr, TRUE);
}

void CCustomGroupBox::OnDestroy() {
    m_bmpTile.DeleteObject();
    CButton::OnDestroy();
}
