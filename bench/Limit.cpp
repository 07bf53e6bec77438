#include "Limit.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>
#include <utility>

#include <velmora/Tile.h>

#include "Frames.h"
#include "resource.h"

namespace {

// How far the caption block stands from the control's edge, as on the box.
constexpr int kCaptionInset = 10;
// The caption is read once into this much; a longer one is read again at its length.
constexpr int kShortCaption = 256;
// The clear margin between the caption's extent and either end of its block.
constexpr int kCaptionMargin = 2;

// Twelve edges with the DC's brush, selected once and selected out again, its colour set only
// where it changes. The colour is not put back: the paint's DC ends with the paint.
void DrawFrames(HDC hdc, int x, int y, int cx, int cy, const FrameColors& frames) {
    const HGDIOBJ hOldBrush = ::SelectObject(hdc, ::GetStockObject(DC_BRUSH));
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
    ::SelectObject(hdc, hOldBrush);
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

}  // namespace

CLimitBox::CLimitBox(HWND hParent, const RECT& rc, const char* pszCaption, HFONT hFont)
    : CBenchWindow(hParent, rc, pszCaption, hFont), m_tile(IDB_TILE) {
    m_tile.Load(AfxGetResourceHandle());
}

// In the box's order: the font asked, the caption read, then the colour asked of the parent
// (the bench's clock groups the paint at those three messages).
void CLimitBox::Paint(HDC hdc) {
    LOGFONTW lf{};
    const auto hControlFont = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    const bool bCopied =
        hControlFont != nullptr && ::GetObjectW(hControlFont, sizeof lf, &lf) == sizeof lf;
    const HFONT hFont = bCopied ? ::CreateFontIndirectW(&lf)
                                : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    wchar_t szShort[kShortCaption];
    int nCaption = ::GetWindowTextW(m_hWnd, szShort, kShortCaption);
    std::wstring strLong;
    wchar_t* pszCaption = szShort;
    if (nCaption >= kShortCaption - 1) {
        strLong.resize(static_cast<size_t>(::GetWindowTextLengthW(m_hWnd)) + 1);
        nCaption = ::GetWindowTextW(m_hWnd, strLong.data(), static_cast<int>(strLong.size()));
        pszCaption = strLong.data();
    }
    nCaption = std::max(nCaption, 0);
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const HWND hParent = ::GetParent(m_hWnd);
    POINT ptPlace = {0, 0};
    ::MapWindowPoints(m_hWnd, hParent, &ptPlace, 1);
    const auto dwStyle = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
    const bool bEnabled = (dwStyle & WS_DISABLED) == 0;
    // Only an "&" makes an access key, and only an access key has a cue to hide.
    const bool bAccessKey =
        std::wmemchr(pszCaption, L'&', static_cast<size_t>(nCaption)) != nullptr;
    const bool bHideAccessKey =
        bAccessKey && (::SendMessageW(m_hWnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) != 0;

    // The surface, measured on with the font it draws with: the font goes into it once.
    const HDC hdcSurface = ::CreateCompatibleDC(hdc);
    const HGDIOBJ hOldFont = ::SelectObject(hdcSurface, hFont);
    SIZE sizeText = {0, 0};
    if (nCaption == 0) {
        ::GetTextExtentPoint32W(hdcSurface, L"A", 1, &sizeText);
    } else if (!bAccessKey) {
        ::GetTextExtentPoint32W(hdcSurface, pszCaption, nCaption, &sizeText);
    } else {
        RECT rcText = {0, 0, 0, 0};
        ::DrawTextW(hdcSurface, pszCaption, nCaption, &rcText, DT_CALCRECT | DT_SINGLELINE);
        sizeText = {rcText.right - rcText.left, rcText.bottom - rcText.top};
    }
    const Widening widening = WideningOf(hdcSurface, pszCaption, nCaption);
    const int cyHalf = sizeText.cy / 2;
    const int cxBlock = (nCaption > 0 ? sizeText.cx : 0) + 2 * kCaptionMargin;
    const int cyBlock = nCaption > 0 ? sizeText.cy : 0;
    const int cxClient = rcClient.right;
    int xBlock = kCaptionInset;
    if ((dwStyle & BS_CENTER) == BS_CENTER) {
        xBlock = (cxClient - cxBlock) / 2;
    } else if ((dwStyle & BS_CENTER) == BS_RIGHT) {
        xBlock = cxClient - kCaptionInset - cxBlock;
    }
    const int xSurface = xBlock - widening.cxBefore;
    const int cxSurface = cxBlock + widening.cxBefore + widening.cxAfter;

    const BITMAPINFO bi = TopDownDibInfo(cxSurface, cyBlock);
    void* pvBits = nullptr;
    const HBITMAP hbmSurface = ::CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    const HGDIOBJ hOldBitmap = ::SelectObject(hdcSurface, hbmSurface);
    // The stone the parent shows under the block, written before anything is drawn there.
    m_tile.WriteTo(static_cast<std::uint32_t*>(pvBits), cxSurface, cyBlock,
                   CPoint(-(ptPlace.x + xSurface), -ptPlace.y));

    ::SendMessageW(hParent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hdcSurface),
                   reinterpret_cast<LPARAM>(m_hWnd));
    ::SetBkMode(hdcSurface, TRANSPARENT);
    if (nCaption > 0 && !bAccessKey) {
        // Centred in the block as DrawText centres it: the block is the extent and the margins.
        const int x = widening.cxBefore + kCaptionMargin;
        if (!bEnabled) {
            ::SetTextColor(hdcSurface, ::GetSysColor(COLOR_BTNHIGHLIGHT));
            ::ExtTextOutW(hdcSurface, x + 1, 1, 0, nullptr, pszCaption, static_cast<UINT>(nCaption),
                          nullptr);
            ::SetTextColor(hdcSurface, ::GetSysColor(COLOR_GRAYTEXT));
        }
        ::ExtTextOutW(hdcSurface, x, 0, 0, nullptr, pszCaption, static_cast<UINT>(nCaption),
                      nullptr);
    } else if (nCaption > 0) {
        // Hidden keyboard cues: the caption without its access key's "&", drawn as it stands.
        UINT nFormat = DT_CENTER | DT_SINGLELINE | DT_NOCLIP;
        if (bHideAccessKey) {
            int nShown = 0;
            for (int i = 0; i < nCaption; ++i) {
                if (pszCaption[i] == L'&' && ++i == nCaption) {
                    break;
                }
                pszCaption[nShown++] = pszCaption[i];
            }
            nCaption = nShown;
            nFormat |= DT_NOPREFIX;
        }
        RECT rcBlock = {widening.cxBefore, 0, widening.cxBefore + cxBlock, cyBlock};
        if (!bEnabled) {
            RECT rcHighlight = {rcBlock.left + 1, 1, rcBlock.right + 1, cyBlock + 1};
            ::SetTextColor(hdcSurface, ::GetSysColor(COLOR_BTNHIGHLIGHT));
            ::DrawTextW(hdcSurface, pszCaption, nCaption, &rcHighlight, nFormat);
            ::SetTextColor(hdcSurface, ::GetSysColor(COLOR_GRAYTEXT));
        }
        ::DrawTextW(hdcSurface, pszCaption, nCaption, &rcBlock, nFormat);
    }
    DrawFrames(hdc, 0, cyHalf, cxClient, rcClient.bottom - cyHalf,
               bEnabled ? kEnabledFrames : DisabledFrames());
    ::BitBlt(hdc, xSurface, 0, cxSurface, cyBlock, hdcSurface, 0, 0, SRCCOPY);

    ::SelectObject(hdcSurface, hOldBitmap);
    ::SelectObject(hdcSurface, hOldFont);
    ::DeleteDC(hdcSurface);
    ::DeleteObject(hbmSurface);
    if (bCopied) {
        ::DeleteObject(hFont);
    }
}
