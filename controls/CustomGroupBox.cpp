#include <velmora/CustomGroupBox.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include <velmora/ButtonDrawHold.h>
#include <velmora/Tile.h>

namespace {

// How far the caption block stands from the control's edge, left or right.
constexpr int kCaptionInset = 10;

// Outer, middle and inner frame, each one pixel inside the one before: top-left and
// bottom-right colour of each.
struct FrameColors {
    COLORREF clr[3][2];
};

void DrawFrames(CDC& dc, const CRect& rc, const FrameColors& colors) {
    dc.DrawNestedFrames(rc, colors.clr, static_cast<int>(std::size(colors.clr)));
}

constexpr FrameColors kEnabledFrames = {{{RGB(255, 255, 255), RGB(0, 0, 0)},
                                         {RGB(192, 192, 192), RGB(192, 192, 192)},
                                         {RGB(0, 0, 0), RGB(255, 255, 255)}}};

// Disabled, the frames are the system's colours of an embossed edge.
FrameColors DisabledFrames() {
    const COLORREF clrHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF clrLight = ::GetSysColor(COLOR_3DLIGHT);
    return {{{clrShadow, clrHighlight}, {clrLight, clrLight}, {clrHighlight, clrShadow}}};
}

// The clear margin between the caption's extent and either end of its block.
constexpr int kCaptionMargin = 2;

// The caption as DT_HIDEPREFIX draws it: the access key's "&" gone, "&&" one "&", nothing
// underlined. Done here and drawn with DT_NOPREFIX, as Wine's DrawText ignores DT_HIDEPREFIX;
// the extent is the same, so is the place of every letter.
std::wstring WithoutAccessKey(const std::wstring& strCaption) {
    std::wstring strShown;
    strShown.reserve(strCaption.size());
    for (size_t i = 0; i < strCaption.size(); ++i) {
        if (strCaption[i] == L'&' && ++i == strCaption.size()) {
            break;
        }
        strShown += strCaption[i];
    }
    return strShown;
}

// The first and the last letter the caption shows (0 and 0 when it shows none): as
// WithoutAccessKey would give them, without making the string.
struct ShownEnds {
    wchar_t first = 0;
    wchar_t last = 0;
};

ShownEnds ShownEndsOf(const std::wstring& strCaption) {
    ShownEnds ends;
    for (size_t i = 0; i < strCaption.size(); ++i) {
        if (strCaption[i] == L'&' && ++i == strCaption.size()) {
            break;
        }
        if (ends.first == 0) {
            ends.first = strCaption[i];
        }
        ends.last = strCaption[i];
    }
    return ends;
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

// How many device pixels cx logical units cover along x, on a DC of any mapping.
int DeviceWidth(HDC hdc, int cx) {
    POINT pts[2] = {{0, 0}, {cx, 0}};
    ::LPtoDP(hdc, pts, 2);
    return std::abs(pts[1].x - pts[0].x);
}

// The font's text metrics are asked for once, by the first letter without glyph metrics.
class COverhangs {
public:
    explicit COverhangs(CDC& dc) : m_dc(dc) {}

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
            m_nTextOverhang = ::GetTextMetricsW(m_dc, &tm) ? DeviceWidth(m_dc, tm.tmOverhang) : 0;
        }
        return {0, m_nTextOverhang};
    }

private:
    CDC& m_dc;
    int m_nTextOverhang = -1;  // not asked yet
};

// The caption block's size: the text's in the font, two pixels more each side; and half a text
// line, where the frame's top lies. No caption: the frame still lies half a text line down, and
// no text covers it. Letters that reach further than the two pixels widen the block on their
// side by the device pixels they cover; upright ones do not. Measured on a DC whose axes run
// right and down (see ShareMapping): where an axis is turned round, DT_CALCRECT gives a negative
// extent.
struct CaptionSize {
    int cx = 0;
    int cy = 0;
    int cyHalf = 0;
    int cxDeviceBefore = 0;  // the block's widening left of the text, and right of it
    int cxDeviceAfter = 0;
};

CaptionSize MeasureCaption(CDC& dc, const std::wstring& strCaption, bool bPlain) {
    CRect rc;
    if (strCaption.empty()) {
        dc.DrawText(L"A", 1, rc, DT_CALCRECT | DT_SINGLELINE);
    } else {
        dc.DrawText(strCaption.c_str(), static_cast<int>(strCaption.size()), rc,
                    DT_CALCRECT | DT_SINGLELINE);
    }
    CaptionSize size;
    size.cyHalf = rc.Height() / 2;
    if (!strCaption.empty()) {
        size.cx = rc.Width();
        size.cy = rc.Height();
        // The letters shown: an "&" marks the next one as the access key and is not drawn.
        const ShownEnds ends = ShownEndsOf(strCaption);
        if (ends.first != 0) {
            COverhangs overhangs(dc);
            const int cxMargin = bPlain ? kCaptionMargin : DeviceWidth(dc, kCaptionMargin);
            size.cxDeviceBefore = std::max(0, overhangs.Of(ends.first).before - cxMargin);
            size.cxDeviceAfter = std::max(0, overhangs.Of(ends.last).after - cxMargin);
        }
    }
    size.cx += 2 * kCaptionMargin;
    return size;
}

// Where the caption block starts on the control, as the system's group box places its caption
// for the button's horizontal alignment: the same inset from the left or the right edge, or
// centred. In a mirrored window these are the mirrored edges, as the DC draws them.
int CaptionLeft(DWORD dwStyle, const CRect& rcClient, int cxBlock) {
    switch (dwStyle & BS_CENTER) {
        case BS_CENTER:
            return rcClient.left + (rcClient.Width() - cxBlock) / 2;
        case BS_RIGHT:
            return rcClient.right - kCaptionInset - cxBlock;
        default:
            return rcClient.left + kCaptionInset;
    }
}

// The device pixels a fill of rc covers. A mirrored DC maps x to (width - 1 - x), so a
// rectangle's mirrored corners lie one pixel left of what it covers; a mapping may also turn
// an axis round.
CRect DeviceRect(CDC& dc, const CRect& rc) {
    CRect rcDevice = rc;
    dc.LPtoDP(reinterpret_cast<LPPOINT>(&rcDevice), 2);
    rcDevice.NormalizeRect();
    if ((::GetLayout(dc) & LAYOUT_RTL) != 0) {
        rcDevice.OffsetRect(1, 0);
    }
    return rcDevice;
}

// A DC whose logical units are its device pixels, up to an offset: no mirroring, no scale, no
// world transform. The paint of a window's own DC nearly always; a print may be any. On such a
// DC the caption surface needs no mapping of its own, nor the copy a change of units.
bool IsPlain(const CDC& dc) {
    return (::GetLayout(dc) & LAYOUT_RTL) == 0 && ::GetMapMode(dc) == MM_TEXT &&
           ::GetGraphicsMode(dc) == GM_COMPATIBLE;
}

// Enabled, in the text colour the parent set; disabled, embossed: a highlight copy one pixel
// right and down, the grey text over it. Centred in the block, not clipped to it: the letters
// that reach past it land on the block's widening (MeasureCaption). The access key underlined
// unless the keyboard cues are hidden.
void DrawCaption(CDC& dc, const std::wstring& strCaptionText, const CRect& rcBlock, bool bEnabled,
                 bool bHideAccessKey) {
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

// Gives hdcTo the scale of hdcFrom's mapping, with both axes running right and down whichever
// way hdcFrom's run (a mirrored layout, a negative extent), so that text drawn there stands
// upright and reads left to right: the caption surface holds the block as the device shows it.
// rcLogical, in hdcFrom's logical units, lands with its top-left device corner at hdcTo's
// (0, 0).
void ShareMapping(HDC hdcFrom, HDC hdcTo, const CRect& rcLogical) {
    if (::GetGraphicsMode(hdcFrom) == GM_ADVANCED) {
        XFORM xf{};
        ::GetWorldTransform(hdcFrom, &xf);
        ::SetGraphicsMode(hdcTo, GM_ADVANCED);
        ::SetWorldTransform(hdcTo, &xf);
    }
    if (::GetMapMode(hdcFrom) == MM_TEXT) {
        ::SetMapMode(hdcTo, MM_TEXT);
    } else {
        // Any other mapping as an anisotropic one of the same scale, its axes the right way.
        SIZE extWindow{};
        SIZE extViewport{};
        ::GetWindowExtEx(hdcFrom, &extWindow);
        ::GetViewportExtEx(hdcFrom, &extViewport);
        ::SetMapMode(hdcTo, MM_ANISOTROPIC);
        ::SetWindowExtEx(hdcTo, std::abs(extWindow.cx), std::abs(extWindow.cy), nullptr);
        ::SetViewportExtEx(hdcTo, std::abs(extViewport.cx), std::abs(extViewport.cy), nullptr);
    }
    POINT org{};
    ::GetWindowOrgEx(hdcFrom, &org);
    ::SetWindowOrgEx(hdcTo, org.x, org.y, nullptr);
    ::SetViewportOrgEx(hdcTo, 0, 0, nullptr);
    CRect rcOnTo = rcLogical;
    ::LPtoDP(hdcTo, reinterpret_cast<LPPOINT>(&rcOnTo), 2);
    rcOnTo.NormalizeRect();
    ::SetViewportOrgEx(hdcTo, -rcOnTo.left, -rcOnTo.top, nullptr);
}

// The mapping of ShareMapping on hdcTo until the scope ends; then hdcTo's own again.
class CSharedMapping : CSavedDC {
public:
    CSharedMapping(HDC hdcFrom, HDC hdcTo, const CRect& rcLogical) : CSavedDC(hdcTo) {
        ShareMapping(hdcFrom, hdcTo, rcLogical);
    }
};

// Device units on the DC until the scope ends: no mapping, no world transform, no mirroring.
// The clip region is kept, as it is held in device units.
class CDeviceUnits : CSavedDC {
public:
    explicit CDeviceUnits(HDC hdc) : CSavedDC(hdc) {
        ::SetLayout(hdc, 0);
        if (::GetGraphicsMode(hdc) == GM_ADVANCED) {
            ::ModifyWorldTransform(hdc, nullptr, MWT_IDENTITY);
            ::SetGraphicsMode(hdc, GM_COMPATIBLE);
        }
        ::SetMapMode(hdc, MM_TEXT);
        ::SetWindowOrgEx(hdc, 0, 0, nullptr);
        ::SetViewportOrgEx(hdc, 0, 0, nullptr);
    }
};

// Whether a change of place or size is asked for; the system marks what stays. A frame change
// moves the client area inside the window (a border added) though the window stays put.
bool MovesOrSizes(const WINDOWPOS& pos) {
    return (pos.flags & SWP_FRAMECHANGED) != 0 ||
           (pos.flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace

CCustomGroupBox::CCustomGroupBox(UINT nBitmapID) : m_tile(nBitmapID) {}

BOOL CCustomGroupBox::SetTile(HINSTANCE hModule, UINT nBitmapID) {
    if (!m_tile.Load(hModule, nBitmapID, WindowModule())) {
        return FALSE;
    }
    if (m_hWnd != nullptr) {
        InvalidateRect(nullptr, TRUE);
    }
    return TRUE;
}

// The module that made the window; a window made with none belongs to the program.
HINSTANCE CCustomGroupBox::WindowModule() const {
    if (m_hWnd == nullptr) {
        return nullptr;
    }
    const auto hModule = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(m_hWnd, GWLP_HINSTANCE));
    return hModule != nullptr ? hModule : ::GetModuleHandleW(nullptr);
}

BEGIN_MESSAGE_MAP(CCustomGroupBox, CButton)
ON_WM_PAINT()
ON_MESSAGE(WM_PRINTCLIENT, &CCustomGroupBox::OnPrintClient)
// The button's own handling of these draws the system's group box over the control at once,
// through a DC of its own: it runs held off the screen (OnHeldDefault). Mouse and keyboard
// messages draw through BM_SETSTATE and WM_SETFOCUS, which the button sends itself.
ON_WM_ENABLE()
ON_MESSAGE(WM_SETFOCUS, &CCustomGroupBox::OnHeldDefault)
ON_MESSAGE(WM_KILLFOCUS, &CCustomGroupBox::OnHeldDefault)
ON_MESSAGE(BM_SETSTATE, &CCustomGroupBox::OnHeldDefault)
// Clears the old caption with the parent's brush, then repaints only the control: a shorter
// caption would leave letters of the old one on the parent's background.
ON_MESSAGE(WM_SETTEXT, &CCustomGroupBox::OnHeldDefault)
// Sent on the first Alt or Tab press in a dialog: Windows' button redraws at once on it (Wine
// 8's does not handle it, so no test here can show what it draws); held, it costs one repaint,
// which shows the access key's underline as the new state has it.
ON_MESSAGE(WM_UPDATEUISTATE, &CCustomGroupBox::OnHeldDefault)
ON_MESSAGE(WM_SETFONT, &CCustomGroupBox::OnSetFont)
ON_MESSAGE(WM_STYLECHANGED, &CCustomGroupBox::OnStyleChanged)
ON_MESSAGE(WM_WINDOWPOSCHANGING, &CCustomGroupBox::OnWindowPosChanging)
ON_MESSAGE(WM_WINDOWPOSCHANGED, &CCustomGroupBox::OnWindowPosChanged)
ON_WM_DESTROY()
END_MESSAGE_MAP()

// Once loaded, the tile stays until the window is destroyed.
void CCustomGroupBox::PreSubclassWindow() {
    if (!m_tile.IsLoaded()) {
        m_tile.Load(WindowModule());
    }
}

void CCustomGroupBox::OnPaint() {
    CPaintDC dc(this);
    Paint(dc);
}

// Printing (WM_PRINTCLIENT, and WM_PRINT, which sends it) gives what a paint shows, at the
// given DC's origin: the button's own handling would print the system's group box. The
// control's own DC clips the caption block of a box narrower than its caption; a DC to print
// into does not, so the print clips itself to the client area, in the DC's logical units.
LRESULT CCustomGroupBox::OnPrintClient(WPARAM wParam, LPARAM lParam) {
    if ((lParam & PRF_CLIENT) == 0 || wParam == 0) {
        return 0;
    }
    if ((lParam & PRF_CHECKVISIBLE) != 0 && !::IsWindowVisible(m_hWnd)) {
        return 0;
    }
    CDC dc(reinterpret_cast<HDC>(wParam));
    const CSavedDC saved(dc);  // the caller's clip region comes back
    CRect rcClient;
    GetClientRect(rcClient);
    dc.IntersectClipRect(rcClient);
    Paint(dc);
    return 0;
}

void CCustomGroupBox::Paint(CDC& dc) {
    // What the paint needs, read afresh: font, caption, place and state. The caption as the
    // window holds it, so that a Unicode window's letters show as they are.
    CFont fontCopy;
    const CFontHandle font = CopyControlFont(fontCopy);
    std::wstring strCaption;
    GetWindowText(strCaption);
    CRect rcClient;
    GetClientRect(rcClient);
    CRect rcOnScreen = rcClient;
    ClientToScreen(rcOnScreen);
    const CRect rcInParent = InParent(rcOnScreen);
    const bool bEnabled = IsWindowEnabled() != FALSE;
    // The access key's underline only while the window's state shows keyboard cues.
    const bool bHideAccessKey = (SendMessage(WM_QUERYUISTATE) & UISF_HIDEACCEL) != 0;
    // On a plain DC the surface takes no mapping and the copy no change of units: nothing of
    // either DC's state is saved or set and no unit converted (a saved and restored state costs
    // more than all the rest of the paint's bookkeeping under Wine).
    const bool bPlain = IsPlain(dc);

    // The caption surface, measured on with the font it draws with, selected into it once: at
    // the DC's scale, its axes the right way.
    CMemoryDC dcSurface;
    dcSurface.CreateCompatibleDC(&dc);
    auto fontSelected = dcSurface.SelectObject(font);
    CaptionSize size;
    {
        std::optional<CSharedMapping> shared;
        if (!bPlain) {
            shared.emplace(dc, dcSurface, rcClient);
        }
        size = MeasureCaption(dcSurface, strCaption, bPlain);
    }

    // The caption block on the control, in the DC's logical units, and the device pixels it
    // covers with its widening for the letters: the surface is as large as that, pixel for
    // pixel, and holds them as the device shows them (mirrored or not). The letters run left
    // to right on the device, so the widening after them lies right of the block there. On a
    // plain DC the logical units stand for the device's, the offset between them the same for
    // every place the paint names.
    const int xBlock =
        CaptionLeft(static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)), rcClient, size.cx);
    const CRect rcBlock(xBlock, 0, xBlock + size.cx, size.cy);
    CRect rcDevice = bPlain ? rcBlock : DeviceRect(dc, rcBlock);
    rcDevice.left -= size.cxDeviceBefore;
    rcDevice.right += size.cxDeviceAfter;

    // The surface, filled with the stone the parent shows under the block. The parent tiles
    // from its client origin (CTiledDialog), which lies (-left, -top) of rcInParent from the
    // control's in logical units; the surface's pixel (0, 0) is the DC's device pixel at the
    // block's corner.
    const CRect rcSurface(0, 0, rcDevice.Width(), rcDevice.Height());
    // A DIB section rather than a bitmap of the display's format: under Wine, asking for that
    // format and selecting such a bitmap each wait for the X server; the pixels are the same.
    CBitmap bmpCaption;
    bmpCaption.CreateDIBSection(&dc, rcSurface.Width(), rcSurface.Height());
    auto bmpSelected = dcSurface.SelectObject(bmpCaption);
    CPoint ptParent(-rcInParent.left, -rcInParent.top);
    if (!bPlain) {
        dc.LPtoDP(&ptParent);
    }
    m_tile.Fill(dcSurface, rcSurface,
                CPoint(ptParent.x - rcDevice.left, ptParent.y - rcDevice.top));

    // The caption on the surface, in the colour the parent sets, then the frames on the
    // control, and the surface over the frame's top lines: the frame is open across the
    // caption.
    if (CWnd* pParent = GetParent()) {
        pParent->SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dcSurface.GetSafeHdc()),
                             reinterpret_cast<LPARAM>(m_hWnd));
    }
    // The parent got the surface as a plain bitmap of the block, its pixel (0, 0) at (0, 0);
    // from here until the copy it draws in the DC's logical units, at the DC's scale, over
    // the block: on a plain DC those are the surface's own, the block at the widening's end.
    dcSurface.SetBkMode(TRANSPARENT);
    if (bPlain) {
        const CRect rcOnSurface(size.cxDeviceBefore, 0, size.cxDeviceBefore + size.cx, size.cy);
        DrawCaption(dcSurface, strCaption, rcOnSurface, bEnabled, bHideAccessKey);
    } else {
        // The block's device corner at the widening's end: the widening before the text lies
        // left in the surface's axes, which run right.
        const CSharedMapping shared(dc, dcSurface, rcBlock);
        ::OffsetViewportOrgEx(dcSurface, size.cxDeviceBefore, 0, nullptr);
        DrawCaption(dcSurface, strCaption, rcBlock, bEnabled, bHideAccessKey);
    }
    DrawFrames(dc, CRect(rcClient.left, size.cyHalf, rcClient.right, rcClient.bottom),
               bEnabled ? kEnabledFrames : DisabledFrames());
    // Device pixel for device pixel, as the surface holds them.
    std::optional<CDeviceUnits> deviceUnits;
    if (!bPlain) {
        deviceUnits.emplace(dc);
    }
    dc.BitBlt(rcDevice.left, rcDevice.top, rcDevice.Width(), rcDevice.Height(), &dcSurface, 0, 0,
              SRCCOPY);

    // What remains goes in reverse order of creation: the DC's units come back, the
    // surface's bitmap and font are selected back, then the caption bitmap, the surface, the
    // caption text and the font go.
}

// A copy of the control's font, made into fontCopy; without one, the system's default GUI font.
// Wide: an ANSI copy loses a face name of letters outside the code page, a wide one gives the
// same font for every ANSI face name too.
CFontHandle CCustomGroupBox::CopyControlFont(CFont& fontCopy) const {
    LOGFONTW lf{};
    CFontHandle fontControl(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0)));
    CFontHandle font;
    if (fontControl.GetSafeHandle() != nullptr && fontControl.GetLogFont(&lf) == sizeof lf) {
        fontCopy.CreateFontIndirect(&lf);
        font = CFontHandle(fontCopy);
    } else {
        font.CreateStockObject(DEFAULT_GUI_FONT);
    }
    return font;
}

// Where a rectangle of the screen lies in the parent's client area; with no parent, it stays
// on the screen. The one place that says where the control lies in its parent.
CRect CCustomGroupBox::InParent(CRect rcOnScreen) const {
    if (CWnd* pParent = GetParent()) {
        pParent->ScreenToClient(rcOnScreen);
    }
    return rcOnScreen;
}

// The button's own handling of the message being handled, which would draw on the control at
// once: what it would have drawn is repainted ours. Its handling may destroy the window, and
// the object with it (a PostNcDestroy that deletes it): after it, nothing of the object is
// touched unless the window is still there and still this object's.
LRESULT CCustomGroupBox::OnHeldDefault(WPARAM, LPARAM) {
    const HWND hWnd = m_hWnd;
    LRESULT result = 0;
    const HeldDrawing repaint = HoldButtonDrawing(hWnd, [&] { result = Default(); });
    if (repaint != HeldDrawing::None && CWnd::IsAttached(this, hWnd)) {
        RepaintOverParent();
        if (repaint == HeldDrawing::Now) {
            // Not held, so drawn on: the parent repaints under the control, then the control,
            // before this returns. On two threads the two windows would paint in no fixed order.
            ::RedrawWindow(::GetParent(hWnd), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
    }
    return result;
}

// With redraw, the button only invalidates the control, which paints its frames and caption
// block alone: the letters and top lines of a larger font would stay. Without, it draws nothing,
// and the box's next paint, whenever it comes, puts the block of the new font over the old
// one's: the parent repaints under the box then too.
LRESULT CCustomGroupBox::OnSetFont(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(lParam) != 0) {
        return OnHeldDefault(wParam, lParam);
    }
    const HWND hWnd = m_hWnd;
    const LRESULT result = Default();
    RepaintOverParentIfShown(hWnd);
    return result;
}

// The caption block's place follows the alignment and the layout: a change of either moves it,
// and the old block would stay on the parent's background at the next paint.
LRESULT CCustomGroupBox::OnStyleChanged(WPARAM wParam, LPARAM lParam) {
    const auto* pStyles = reinterpret_cast<const STYLESTRUCT*>(lParam);
    const DWORD dwChanged = pStyles->styleOld ^ pStyles->styleNew;
    const HWND hWnd = m_hWnd;
    const LRESULT result = Default();
    if ((static_cast<int>(wParam) == GWL_STYLE && (dwChanged & BS_CENTER) != 0) ||
        (static_cast<int>(wParam) == GWL_EXSTYLE && (dwChanged & WS_EX_LAYOUTRTL) != 0)) {
        RepaintOverParentIfShown(hWnd);
    }
    return result;
}

// Without drawing now: the repaint comes with the next paint of the parent and the box. A
// hidden box has nothing on the screen to take away; under a redraw lock (no WS_VISIBLE either)
// the parent's repaint would wipe the box's look while the box cannot paint.
void CCustomGroupBox::RepaintOverParentIfShown(HWND hWnd) {
    if (CWnd::IsAttached(this, hWnd) && ::IsWindowVisible(hWnd)) {
        RepaintOverParent();
    }
}

// The control paints only its frames and caption: the parent's background must come back
// under the rest of it as well. The parent clips no children, so its repaint comes first and
// takes the control's along.
void CCustomGroupBox::RepaintOverParent() {
    if (CWnd* pParent = GetParent()) {
        CRect rcWindow;
        ::GetWindowRect(m_hWnd, rcWindow);
        pParent->InvalidateRect(InParent(rcWindow), TRUE);
    }
    InvalidateRect(nullptr, TRUE);
}

// A move or a resize in the parent: the system would copy the control's old pixels to the new
// place, whose stone is another, and repaint the parent only where nothing covers it now. The
// parent repaints under the old place here and under the new one once the move is made; a
// caller that asks for no redraw repaints as it sees fit.
LRESULT CCustomGroupBox::OnWindowPosChanging(WPARAM, LPARAM lParam) {
    auto* pPos = reinterpret_cast<WINDOWPOS*>(lParam);
    if (MovesOrSizes(*pPos)) {
        pPos->flags |= SWP_NOCOPYBITS;
        if ((pPos->flags & SWP_NOREDRAW) == 0 && ::IsWindowVisible(m_hWnd)) {
            RepaintOverParent();
        }
    }
    return Default();
}

LRESULT CCustomGroupBox::OnWindowPosChanged(WPARAM, LPARAM lParam) {
    const WINDOWPOS pos = *reinterpret_cast<const WINDOWPOS*>(lParam);
    const HWND hWnd = m_hWnd;
    LRESULT result = Default();
    if (MovesOrSizes(pos) && (pos.flags & SWP_NOREDRAW) == 0 && CWnd::IsAttached(this, hWnd) &&
        ::IsWindowVisible(hWnd)) {
        RepaintOverParent();
    }
    return result;
}

void CCustomGroupBox::OnEnable(BOOL bEnable) {
    // The button's handling runs held off the screen; the next paint reads the new state, and
    // the whole control changes its look.
    const HWND hWnd = m_hWnd;
    OnHeldDefault(static_cast<WPARAM>(bEnable), 0);
    if (CWnd::IsAttached(this, hWnd)) {
        InvalidateRect(nullptr, TRUE);
    }
}

void CCustomGroupBox::OnDestroy() {
    // Destroyed inside the button's held handling (by an override of the default processing):
    // to the system the window is hidden already, so it repaints nothing of the parent under it.
    if (IsButtonDrawingHeld(m_hWnd)) {
        RepaintOverParent();
    }
    m_tile.Release();
    CButton::OnDestroy();
}
