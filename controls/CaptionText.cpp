#include "CaptionText.h"

#include <algorithm>

namespace {

// The clear margin between the caption's extent and either end of its block.
constexpr int kCaptionMargin = 2;

// Calls shown(ch) for each letter the caption shows, in order: an "&" marks the next letter as
// the access key and is not shown itself, "&&" shows one "&", and a last lone "&" nothing.
template <class F>
void ForEachShownLetter(const std::wstring& strCaption, F shown) {
    for (size_t i = 0; i < strCaption.size(); ++i) {
        if (strCaption[i] == L'&' && ++i == strCaption.size()) {
            break;
        }
        shown(strCaption[i]);
    }
}

// Only an "&" makes an access key; a caption without one is drawn as it stands.
bool HasAccessKey(const std::wstring& strCaption) {
    return strCaption.find(L'&') != std::wstring::npos;
}

// The caption as DT_HIDEPREFIX draws it, nothing underlined. Made here and drawn with
// DT_NOPREFIX, as Wine's DrawText ignores DT_HIDEPREFIX; the extent is the same, so is the place
// of every letter.
std::wstring WithoutAccessKey(const std::wstring& strCaption) {
    std::wstring strShown;
    strShown.reserve(strCaption.size());
    ForEachShownLetter(strCaption, [&](wchar_t ch) { strShown += ch; });
    return strShown;
}

// How far a letter's pixels reach past its advance, in device pixels: before it (its black box
// starts left of its origin) or after it (an italic letter leans past its advance). The glyph's
// metrics, not its ABC widths: Wine's ABC widths leave out the slant of an italic the font does
// not have and makes up; and its glyph metrics are in device pixels on a scaled DC too. A font
// without glyph metrics (a raster one under Windows) has its overhang after the text, in
// logical units as the text metrics give it.
struct Overhang {
    int before = 0;
    int after = 0;
};

// The font's text metrics are asked for once, by the first letter without glyph metrics.
class COverhangs {
public:
    COverhangs(CDC& dc, const CDcMapping::CSurfaceScope& units) : m_dc(dc), m_units(units) {}

    Overhang Of(wchar_t ch) {
        GLYPHMETRICS gm{};
        const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        if (::GetGlyphOutlineW(m_dc, ch, GGO_METRICS, &gm, 0, nullptr, &identity) != GDI_ERROR) {
            const int xRight = gm.gmptGlyphOrigin.x + static_cast<int>(gm.gmBlackBoxX);
            return {std::max(0, -static_cast<int>(gm.gmptGlyphOrigin.x)),
                    std::max(0, xRight - gm.gmCellIncX)};
        }
        if (m_nTextOverhang < 0) {
            TEXTMETRICW tm{};
            m_nTextOverhang = ::GetTextMetricsW(m_dc, &tm) ? m_units.DeviceWidth(tm.tmOverhang) : 0;
        }
        return {0, m_nTextOverhang};
    }

private:
    CDC& m_dc;
    const CDcMapping::CSurfaceScope& m_units;
    int m_nTextOverhang = -1;  // not asked yet
};

}  // namespace

CaptionSize MeasureCaption(CDC& dc, const std::wstring& strCaption,
                           const CDcMapping::CSurfaceScope& units) {
    CRect rc;
    if (!HasAccessKey(strCaption)) {
        // Without an "&" DrawText measures the text's extent, and nothing else.
        SIZE size{};
        if (strCaption.empty()) {
            ::GetTextExtentPoint32W(dc, L"A", 1, &size);
        } else {
            ::GetTextExtentPoint32W(dc, strCaption.c_str(), static_cast<int>(strCaption.size()),
                                    &size);
        }
        rc = CRect(0, 0, size.cx, size.cy);
    } else {
        dc.DrawText(strCaption.c_str(), static_cast<int>(strCaption.size()), rc,
                    DT_CALCRECT | DT_SINGLELINE);
    }
    CaptionSize size;
    size.cyHalf = rc.Height() / 2;
    if (!strCaption.empty()) {
        size.cx = rc.Width();
        size.cy = rc.Height();
        wchar_t chFirst = 0;
        wchar_t chLast = 0;
        ForEachShownLetter(strCaption, [&](wchar_t ch) {
            if (chFirst == 0) {
                chFirst = ch;
            }
            chLast = ch;
        });
        if (chFirst != 0) {
            COverhangs overhangs(dc, units);
            const int cxMargin = units.DeviceWidth(kCaptionMargin);
            size.cxDeviceBefore = std::max(0, overhangs.Of(chFirst).before - cxMargin);
            size.cxDeviceAfter = std::max(0, overhangs.Of(chLast).after - cxMargin);
        }
    }
    size.cx += 2 * kCaptionMargin;
    return size;
}

void DrawCaption(CDC& dc, const std::wstring& strCaptionText, const CRect& rcBlock, bool bEnabled,
                 bool bHideAccessKey) {
    if (!HasAccessKey(strCaptionText)) {
        // Without an "&" DrawText's centring puts the text at the block's margin, the block being
        // the text's extent and the margins: drawn there as it stands.
        const UINT nLen = static_cast<UINT>(strCaptionText.size());
        const int x = rcBlock.left + kCaptionMargin;
        if (!bEnabled) {
            dc.SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
            ::ExtTextOutW(dc, x + 1, rcBlock.top + 1, 0, nullptr, strCaptionText.c_str(), nLen,
                          nullptr);
            dc.SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
        }
        ::ExtTextOutW(dc, x, rcBlock.top, 0, nullptr, strCaptionText.c_str(), nLen, nullptr);
        return;
    }
    std::wstring strShown;
    if (bHideAccessKey) {
        strShown = WithoutAccessKey(strCaptionText);
    }
    const std::wstring& strCaption = bHideAccessKey ? strShown : strCaptionText;
    const int nLen = static_cast<int>(strCaption.size());
    const UINT nFormat = DT_CENTER | DT_SINGLELINE | DT_NOCLIP | (bHideAccessKey ? DT_NOPREFIX : 0);
    if (!bEnabled) {
        CRect rcHighlight = rcBlock;
        rcHighlight.OffsetRect(1, 1);
        dc.SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
        dc.DrawText(strCaption.c_str(), nLen, rcHighlight, nFormat);
        dc.SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
    }
    CRect rcText = rcBlock;
    dc.DrawText(strCaption.c_str(), nLen, rcText, nFormat);
}
