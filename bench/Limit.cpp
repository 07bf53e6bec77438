#include "Limit.h"

#include <velmora/Tile.h>

#include "ChildWindow.h"
#include "resource.h"

namespace {

constexpr const char* kLimitClass = "VelmoraBenchLimit";
// How far the caption block stands from the control's edge, as on the box.
constexpr int kCaptionInset = 10;
// The caption, read once: the bench's captions are shorter.
constexpr int kMaxCaption = 256;

// The box's frames, outermost first: top-left and bottom-right colour of each.
struct Frames {
    COLORREF clr[3][2];
};

constexpr Frames kEnabledFrames = {{{RGB(255, 255, 255), RGB(0, 0, 0)},
                                    {RGB(192, 192, 192), RGB(192, 192, 192)},
                                    {RGB(0, 0, 0), RGB(255, 255, 255)}}};

Frames DisabledFrames() {
    const COLORREF clrHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF clrLight = ::GetSysColor(COLOR_3DLIGHT);
    return {{{clrShadow, clrHighlight}, {clrLight, clrLight}, {clrHighlight, clrShadow}}};
}

// Twelve edges with the DC's brush, selected once, its colour set only where it changes; the
// DC's brush and brush colour come back.
void DrawFrames(HDC hdc, int x, int y, int cx, int cy, const Frames& frames) {
    const HGDIOBJ hOldBrush = ::SelectObject(hdc, ::GetStockObject(DC_BRUSH));
    const COLORREF clrOld = ::GetDCBrushColor(hdc);
    COLORREF clrSet = CLR_INVALID;
    auto fill = [&](int xFill, int yFill, int cxFill, int cyFill, COLORREF clr) {
        if (clr != clrSet) {
            ::SetDCBrushColor(hdc, clr);
            clrSet = clr;
        }
        ::PatBlt(hdc, xFill, yFill, cxFill, cyFill, PATCOPY);
    };
    for (const auto& frame : frames.clr) {
        if (cx <= 0 || cy <= 0) {
            break;
        }
        fill(x, y, cx - 1, 1, frame[0]);
        fill(x, y, 1, cy - 1, frame[0]);
        fill(x + cx - 1, y, 1, cy, frame[1]);
        fill(x, y + cy - 1, cx, 1, frame[1]);
        ++x;
        ++y;
        cx -= 2;
        cy -= 2;
    }
    ::SetDCBrushColor(hdc, clrOld);
    ::SelectObject(hdc, hOldBrush);
}

}  // namespace

CLimitBox::CLimitBox(HWND hParent, const RECT& rc, const char* pszCaption, HFONT hFont)
    : m_hFont(hFont) {
    LoadTile(m_bmpTile, IDB_TILE, m_cxTile, m_cyTile);
    m_hWnd = CreateChildWindow(kLimitClass, &CLimitBox::WndProc, hParent, rc, pszCaption, this);
}

CLimitBox::~CLimitBox() {
    if (m_hWnd != nullptr) {
        ::DestroyWindow(m_hWnd);
    }
}

LRESULT CALLBACK CLimitBox::WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept {
    auto* pThis = static_cast<CLimitBox*>(ChildObject(hWnd, nMsg, lParam));
    if (pThis != nullptr) {
        switch (nMsg) {
            case WM_PAINT: {
                PAINTSTRUCT ps;
                HDC hdc = ::BeginPaint(hWnd, &ps);
                pThis->Paint(hdc);
                ::EndPaint(hWnd, &ps);
                return 0;
            }
            case WM_GETFONT:
                return reinterpret_cast<LRESULT>(pThis->m_hFont);
            case WM_NCDESTROY:
                pThis->m_hWnd = nullptr;
                break;
            default:
                break;
        }
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

// In the box's order: the font asked, the caption read, then the colour asked of the parent
// (the bench's clock groups the paint at those three messages).
void CLimitBox::Paint(HDC hdc) {
    CFont font;
    LOGFONTA lf{};
    const auto hControlFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    if (hControlFont != nullptr && ::GetObjectA(hControlFont, sizeof lf, &lf) == sizeof lf) {
        font.CreateFontIndirect(&lf);
    } else {
        font.CreateStockObject(DEFAULT_GUI_FONT);
    }
    char szCaption[kMaxCaption];
    const int nCaption = ::GetWindowTextA(m_hWnd, szCaption, kMaxCaption);
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const HWND hParent = ::GetParent(m_hWnd);
    POINT ptPlace = {0, 0};
    ::MapWindowPoints(m_hWnd, hParent, &ptPlace, 1);
    const bool bEnabled = ::IsWindowEnabled(m_hWnd) != FALSE;
    const auto dwStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));

    // The surface, measured on with the font it draws with: the font goes into it once.
    CDC dc(hdc);
    CDC dcSurface;
    dcSurface.CreateCompatibleDC(&dc);
    auto fontSelected = dcSurface.SelectObject(font);
    RECT rcText = {0, 0, 0, 0};
    if (nCaption > 0) {
        ::DrawTextA(dcSurface, szCaption, nCaption, &rcText, DT_CALCRECT | DT_SINGLELINE);
    } else {
        ::DrawTextA(dcSurface, "A", 1, &rcText, DT_CALCRECT | DT_SINGLELINE);
    }
    const int cyHalf = (rcText.bottom - rcText.top) / 2;
    const int cxBlock = (nCaption > 0 ? rcText.right - rcText.left : 0) + 4;
    const int cyBlock = nCaption > 0 ? rcText.bottom - rcText.top : 0;
    const int cxClient = rcClient.right;
    int xBlock = kCaptionInset;
    if ((dwStyle & BS_CENTER) == BS_CENTER) {
        xBlock = (cxClient - cxBlock) / 2;
    } else if ((dwStyle & BS_CENTER) == BS_RIGHT) {
        xBlock = cxClient - kCaptionInset - cxBlock;
    }

    CBitmap bmpSurface;
    bmpSurface.CreateDIBSection(&dc, cxBlock, cyBlock);
    auto bmpSelected = dcSurface.SelectObject(bmpSurface);
    RECT rcSurface = {0, 0, cxBlock, cyBlock};
    // The stone the parent shows under the block: the tile's pixel (0, 0) at the parent's
    // client origin. The surface is ours, so its brush origin need not come back.
    if (m_cxTile > 0 && m_cyTile > 0) {
        CBrush brTile;
        brTile.CreatePatternBrush(m_bmpTile);
        ::SetBrushOrgEx(dcSurface, WrapTile(-ptPlace.x - xBlock, m_cxTile),
                        WrapTile(-ptPlace.y, m_cyTile), nullptr);
        dcSurface.FillRect(&rcSurface, brTile);
    }

    ::SendMessageA(hParent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dcSurface.GetSafeHdc()),
                   reinterpret_cast<LPARAM>(m_hWnd));
    ::SetBkMode(dcSurface, TRANSPARENT);
    if (nCaption > 0) {
        if (!bEnabled) {
            RECT rcHighlight = {1, 1, cxBlock + 1, cyBlock + 1};
            ::SetTextColor(dcSurface, ::GetSysColor(COLOR_BTNHIGHLIGHT));
            ::DrawTextA(dcSurface, szCaption, nCaption, &rcHighlight, DT_CENTER | DT_SINGLELINE);
            ::SetTextColor(dcSurface, ::GetSysColor(COLOR_GRAYTEXT));
        }
        ::DrawTextA(dcSurface, szCaption, nCaption, &rcSurface, DT_CENTER | DT_SINGLELINE);
    }
    DrawFrames(hdc, 0, cyHalf, cxClient, rcClient.bottom - cyHalf,
               bEnabled ? kEnabledFrames : DisabledFrames());
    ::BitBlt(hdc, xBlock, 0, cxBlock, cyBlock, dcSurface, 0, 0, SRCCOPY);
    // Released in reverse: the surface's bitmap and font selected back, the bitmap, the
    // surface and the font deleted.
}
