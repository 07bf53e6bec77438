#include "Limit.h"

#include <algorithm>
#include <utility>

#include <velmora/Tile.h>

#include "ChildWindow.h"
#include "resource.h"

namespace {

constexpr const char* kLimitClass = "VelmoraBenchLimit";
// How far the caption block stands from the control's edge, as on the box.
constexpr int kCaptionInset = 10;
// The caption, read once: the bench's captions are shorter.
constexpr int kMaxCaption = 256;
// The clear margin between the caption's extent and either end of its block.
constexpr int kCaptionMargin = 2;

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

// The letters' reach past the block's two clear pixels, before the first letter shown and after
// the last, from their glyph metrics; the font's text overhang, asked once, where there are
// none (a raster font).
struct Widening {
    int cxBefore = 0;
    int cxAfter = 0;
};

Widening WideningOf(HDC hdc, const wchar_t* pszCaption, int nCaption) {
    wchar_t chFirst = 0;
    wchar_t chLast = 0;
    for (int i = 0; i < nCaption; ++i) {
        if (pszCaption[i] == L'&' && ++i == nCaption) {
            break;
        }
        if (chFirst == 0) {
            chFirst = pszCaption[i];
        }
        chLast = pszCaption[i];
    }
    if (chFirst == 0) {
        return {};
    }
    int nTextOverhang = -1;
    // How far a letter reaches before its origin (first) and past its advance (second).
    auto reach = [&](wchar_t ch) {
        GLYPHMETRICS gm{};
        const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        if (::GetGlyphOutlineW(hdc, ch, GGO_METRICS, &gm, 0, nullptr, &identity) != GDI_ERROR) {
            return std::pair<int, int>(
                -gm.gmptGlyphOrigin.x,
                gm.gmptGlyphOrigin.x + static_cast<int>(gm.gmBlackBoxX) - gm.gmCellIncX);
        }
        if (nTextOverhang < 0) {
            TEXTMETRICW tm{};
            nTextOverhang = ::GetTextMetricsW(hdc, &tm) ? static_cast<int>(tm.tmOverhang) : 0;
        }
        return std::pair<int, int>(0, nTextOverhang);
    };
    return {std::max(0, reach(chFirst).first - kCaptionMargin),
            std::max(0, reach(chLast).second - kCaptionMargin)};
}

// In the box's order: the font asked, the caption read, then the colour asked of the parent
// (the bench's clock groups the paint at those three messages).
void CLimitBox::Paint(HDC hdc) {
    CFont font;
    LOGFONTW lf{};
    const auto hControlFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    if (hControlFont != nullptr && ::GetObjectW(hControlFont, sizeof lf, &lf) == sizeof lf) {
        font.CreateFontIndirect(&lf);
    } else {
        font.CreateStockObject(DEFAULT_GUI_FONT);
    }
    wchar_t szCaption[kMaxCaption];
    int nCaption = ::GetWindowTextW(m_hWnd, szCaption, kMaxCaption);
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const HWND hParent = ::GetParent(m_hWnd);
    POINT ptPlace = {0, 0};
    ::MapWindowPoints(m_hWnd, hParent, &ptPlace, 1);
    const bool bEnabled = ::IsWindowEnabled(m_hWnd) != FALSE;
    const auto dwStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
    const bool bHideAccessKey =
        (::SendMessageA(m_hWnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) != 0;

    // The surface, measured on with the font it draws with: the font goes into it once.
    CDC dc(hdc);
    CDC dcSurface;
    dcSurface.CreateCompatibleDC(&dc);
    auto fontSelected = dcSurface.SelectObject(font);
    RECT rcText = {0, 0, 0, 0};
    if (nCaption > 0) {
        ::DrawTextW(dcSurface, szCaption, nCaption, &rcText, DT_CALCRECT | DT_SINGLELINE);
    } else {
        ::DrawTextW(dcSurface, L"A", 1, &rcText, DT_CALCRECT | DT_SINGLELINE);
    }
    const Widening widening = WideningOf(dcSurface, szCaption, nCaption);
    const int cyHalf = (rcText.bottom - rcText.top) / 2;
    const int cxBlock = (nCaption > 0 ? rcText.right - rcText.left : 0) + 2 * kCaptionMargin;
    const int cyBlock = nCaption > 0 ? rcText.bottom - rcText.top : 0;
    const int cxClient = rcClient.right;
    int xBlock = kCaptionInset;
    if ((dwStyle & BS_CENTER) == BS_CENTER) {
        xBlock = (cxClient - cxBlock) / 2;
    } else if ((dwStyle & BS_CENTER) == BS_RIGHT) {
        xBlock = cxClient - kCaptionInset - cxBlock;
    }
    const int xSurface = xBlock - widening.cxBefore;
    const int cxSurface = cxBlock + widening.cxBefore + widening.cxAfter;

    CBitmap bmpSurface;
    bmpSurface.CreateDIBSection(&dc, cxSurface, cyBlock);
    auto bmpSelected = dcSurface.SelectObject(bmpSurface);
    RECT rcSurface = {0, 0, cxSurface, cyBlock};
    // The stone the parent shows under the block: the tile's pixel (0, 0) at the parent's
    // client origin. The surface is ours, so its brush origin need not come back.
    if (m_cxTile > 0 && m_cyTile > 0) {
        CBrush brTile;
        brTile.CreatePatternBrush(m_bmpTile);
        ::SetBrushOrgEx(dcSurface, WrapTile(-ptPlace.x - xSurface, m_cxTile),
                        WrapTile(-ptPlace.y, m_cyTile), nullptr);
        dcSurface.FillRect(&rcSurface, brTile);
    }

    ::SendMessageA(hParent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dcSurface.GetSafeHdc()),
                   reinterpret_cast<LPARAM>(m_hWnd));
    ::SetBkMode(dcSurface, TRANSPARENT);
    if (nCaption > 0) {
        // Hidden keyboard cues: the caption without its access key's "&", drawn as it stands.
        UINT nFormat = DT_CENTER | DT_SINGLELINE | DT_NOCLIP;
        if (bHideAccessKey) {
            int nShown = 0;
            for (int i = 0; i < nCaption; ++i) {
                if (szCaption[i] == L'&' && ++i == nCaption) {
                    break;
                }
                szCaption[nShown++] = szCaption[i];
            }
            nCaption = nShown;
            nFormat |= DT_NOPREFIX;
        }
        RECT rcBlock = {widening.cxBefore, 0, widening.cxBefore + cxBlock, cyBlock};
        if (!bEnabled) {
            RECT rcHighlight = {rcBlock.left + 1, 1, rcBlock.right + 1, cyBlock + 1};
            ::SetTextColor(dcSurface, ::GetSysColor(COLOR_BTNHIGHLIGHT));
            ::DrawTextW(dcSurface, szCaption, nCaption, &rcHighlight, nFormat);
            ::SetTextColor(dcSurface, ::GetSysColor(COLOR_GRAYTEXT));
        }
        ::DrawTextW(dcSurface, szCaption, nCaption, &rcBlock, nFormat);
    }
    DrawFrames(hdc, 0, cyHalf, cxClient, rcClient.bottom - cyHalf,
               bEnabled ? kEnabledFrames : DisabledFrames());
    ::BitBlt(hdc, xSurface, 0, cxSurface, cyBlock, dcSurface, 0, 0, SRCCOPY);
    // Released in reverse: the surface's bitmap and font selected back, the bitmap, the
    // surface and the font deleted.
}
