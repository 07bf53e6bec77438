#include "GroupBoxPaint.h"

#include <iterator>

#include "CaptionText.h"
#include "DcMapping.h"

namespace {

// How far the caption block stands from the control's edge, left or right.
constexpr int kCaptionInset = 10;

// Outer, middle and inner frame, each one pixel inside the one before: top-left and
// bottom-right colour of each.
struct FrameColors {
    COLORREF clr[3][2];
};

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

void DrawFrames(CDC& dc, const CRect& rc, const FrameColors& colors) {
    dc.DrawNestedFrames(rc, colors.clr, static_cast<int>(std::size(colors.clr)));
}

// A copy of the control's font, made into fontCopy; without one, the system's default GUI font.
// Wide: an ANSI copy loses a face name of letters outside the code page, a wide one gives the
// same font for every ANSI face name too.
CFontHandle CopyFont(HFONT hFont, CFont& fontCopy) {
    LOGFONTW lf{};
    CFontHandle font;
    if (hFont != nullptr && CFontHandle(hFont).GetLogFont(&lf) == sizeof lf) {
        fontCopy.CreateFontIndirect(&lf);
        font = CFontHandle(fontCopy);
    } else {
        font.CreateStockObject(DEFAULT_GUI_FONT);
    }
    return font;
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

// The caption block on the control, in the DC's logical units, and the device pixels it covers
// with its widening for the letters: the surface is as large as that, pixel for pixel, and
// holds them as the device shows them (mirrored or not). The letters run left to right on the
// device, so the widening after them lies right of the block there.
struct CaptionLayout {
    CaptionSize size;
    CRect rcBlock;
    CRect rcDevice;
};

// Measured on the surface with the font it draws with, at the DC's scale.
CaptionLayout LayOut(CDC& dcSurface, const CDcMapping& mapping, const GroupBoxState& state) {
    CaptionLayout layout;
    {
        const CDcMapping::CSurfaceScope units(mapping, dcSurface, state.rcClient, CPoint());
        layout.size = MeasureCaption(dcSurface, state.strCaption, units);
    }
    const CaptionSize& size = layout.size;
    const int xBlock = CaptionLeft(state.dwStyle, state.rcClient, size.cx);
    layout.rcBlock = CRect(xBlock, 0, xBlock + size.cx, size.cy);
    layout.rcDevice = mapping.DeviceRect(layout.rcBlock);
    layout.rcDevice.left -= size.cxDeviceBefore;
    layout.rcDevice.right += size.cxDeviceAfter;
    return layout;
}

}  // namespace

void PaintGroupBox(CDC& dc, const GroupBoxState& state, const CTile& tile) {
    const CDcMapping mapping(dc);
    const bool bEnabled = (state.dwStyle & WS_DISABLED) == 0;

    // The caption surface, with the font it measures and draws with, selected into it once.
    CFont fontCopy;
    const CFontHandle font = CopyFont(state.hFont, fontCopy);
    CMemoryDC dcSurface;
    dcSurface.CreateCompatibleDC(&dc);
    auto fontSelected = dcSurface.SelectObject(font);
    const CaptionLayout layout = LayOut(dcSurface, mapping, state);
    const CRect& rcDevice = layout.rcDevice;

    // The surface, filled with the stone the parent shows under the block: the parent tiles
    // from its client origin, which lies -ptInParent from the control's in logical units, and
    // the surface's pixel (0, 0) is the DC's device pixel at the block's corner. A DIB section
    // rather than a bitmap of the display's format: under Wine, asking for that format and
    // selecting such a bitmap each wait for the X server; the pixels are the same.
    // The stone goes straight into its pixels, before anything is drawn there.
    CBitmap bmpCaption;
    void* pvBits = nullptr;
    bmpCaption.CreateDIBSection(&dc, rcDevice.Width(), rcDevice.Height(), &pvBits);
    auto bmpSelected = dcSurface.SelectObject(bmpCaption);
    const CPoint ptParent = mapping.DevicePoint(CPoint(-state.ptInParent.x, -state.ptInParent.y));
    const CPoint ptStone(ptParent.x - rcDevice.left, ptParent.y - rcDevice.top);
    if (!tile.WriteTo(static_cast<std::uint32_t*>(pvBits), rcDevice.Width(), rcDevice.Height(),
                      ptStone)) {
        // Not tile.Fill: the brush it keeps is the erase's, and the box holds only its tile.
        FillWithTile(dcSurface, CRect(0, 0, rcDevice.Width(), rcDevice.Height()), tile.GetBitmap(),
                     tile.Width(), tile.Height(), ptStone);
    }

    // The caption on the surface, in the colour the parent sets. The parent gets the surface as
    // a plain bitmap of the block, its pixel (0, 0) at (0, 0); the caption is drawn there in the
    // DC's logical units, the block's device corner at the widening's end (the widening before
    // the text lies left in the surface's axes, which run right).
    if (state.hParent != nullptr) {
        ::SendMessageW(state.hParent, WM_CTLCOLORBTN,
                       reinterpret_cast<WPARAM>(dcSurface.GetSafeHdc()),
                       reinterpret_cast<LPARAM>(state.hWnd));
    }
    dcSurface.SetBkMode(TRANSPARENT);
    {
        const CDcMapping::CSurfaceScope units(mapping, dcSurface, layout.rcBlock,
                                              CPoint(layout.size.cxDeviceBefore, 0));
        DrawCaption(dcSurface, state.strCaption, units.Place(layout.rcBlock), bEnabled,
                    state.bHideAccessKey);
    }

    // The frames on the control, then the surface over the frame's top lines: the frame is open
    // across the caption.
    const CRect& rcClient = state.rcClient;
    DrawFrames(dc, CRect(rcClient.left, layout.size.cyHalf, rcClient.right, rcClient.bottom),
               bEnabled ? kEnabledFrames : DisabledFrames());
    mapping.CopyFrom(dcSurface, rcDevice);

    // What remains goes in reverse order of creation: the surface's bitmap and font are
    // selected back, then the caption bitmap, the surface and the font go.
}
