#include "Peers.h"

#include <uxtheme.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include <velmora/Tile.h>

#include "Frames.h"
#include "Timing.h"
#include "resource.h"

const char* const kPaintStepNames[kPaintSteps] = {"measure the caption",
                                                  "make the surface",
                                                  "fill the stone",
                                                  "ask the colour",
                                                  "draw",
                                                  "copy",
                                                  "release"};

const char* PeerName(PeerKind kind) {
    switch (kind) {
        case PeerKind::kCaptionSurface:
            return "the box's own paint, written again with a clock between its steps";
        case PeerKind::kDoubleBuffered:
            return "the whole control double-buffered, one BitBlt";
        case PeerKind::kBufferedPaint:
            return "the same through BeginBufferedPaint";
        case PeerKind::kDirect:
            return "the caption straight onto the control (no surface; may flicker)";
    }
    return "";
}

namespace {

// Where the caption block starts on the control, as on the custom box.
constexpr int kCaptionLeft = 10;

// Adds the time since the last lap to a step, when steps are being timed.
class CStopwatch {
public:
    explicit CStopwatch(StepTimes* pSteps) : m_pSteps(pSteps), m_t(pSteps != nullptr ? Now() : 0) {}
    void Lap(PaintStep step) {
        if (m_pSteps != nullptr) {
            double t = Now();
            m_pSteps->seconds[step] += t - m_t;
            m_t = t;
        }
    }

private:
    StepTimes* m_pSteps;
    double m_t;
};

// The caption and the block it takes at the control's top: its measured extent and 2 more on
// each side, kCaptionLeft from the left; the frames start half its height down.
struct Caption {
    std::string text;
    CRect rcBlock;
    int cyHalf = 0;
};

// The caption read once; measured in hFont, or in the DC's own font when it is null.
Caption MeasureCaption(HWND hWnd, CDC& dc, HFONT hFont) {
    Caption caption;
    char szCaption[256];
    caption.text.assign(szCaption, static_cast<size_t>(std::max(
                                       ::GetWindowTextA(hWnd, szCaption, sizeof szCaption), 0)));
    CRect rc;
    std::optional<CSelection<HFONT>> fontSelected;
    if (hFont != nullptr) {
        fontSelected.emplace(dc, hFont);
    }
    dc.DrawText(caption.text.c_str(), static_cast<int>(caption.text.size()), rc,
                DT_CALCRECT | DT_SINGLELINE);
    caption.rcBlock = CRect(kCaptionLeft, 0, kCaptionLeft + rc.Width() + 4, rc.Height());
    caption.cyHalf = rc.Height() / 2;
    return caption;
}

// Where the window's client origin lies in its parent's client area.
POINT PlaceInParent(HWND hWnd) {
    POINT pt = {0, 0};
    ::MapWindowPoints(hWnd, ::GetParent(hWnd), &pt, 1);
    return pt;
}

// The parent sets the text colour, as it does for the custom box.
void AskColour(HWND hWnd, HDC hdc) {
    ::SendMessageA(::GetParent(hWnd), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hdc),
                   reinterpret_cast<LPARAM>(hWnd));
    ::SetBkMode(hdc, TRANSPARENT);
}

// The custom box's enabled frames, outermost first, from rc's top half a caption down.
void DrawFrames(CDC& dc, const CRect& rc) {
    dc.DrawNestedFrames(rc, kEnabledFrames.clr, static_cast<int>(std::size(kEnabledFrames.clr)));
}

// Frames and caption on a DC that already shows the stone everywhere: the frames stay out of
// the caption block.
void DrawFramesAndCaption(CDC& dc, const CRect& rcClient, Caption& caption) {
    ::ExcludeClipRect(dc, caption.rcBlock.left, caption.rcBlock.top, caption.rcBlock.right,
                      caption.rcBlock.bottom);
    DrawFrames(dc, CRect(0, caption.cyHalf, rcClient.Width(), rcClient.Height()));
    ::SelectClipRgn(dc, nullptr);
    dc.DrawText(caption.text.c_str(), static_cast<int>(caption.text.size()), caption.rcBlock,
                DT_CENTER | DT_SINGLELINE);
}

// The paint buffer of BeginBufferedPaint, copied to the target by End or at the latest when it
// goes.
class CBufferedPaint {
public:
    CBufferedPaint(HDC hdcTarget, const RECT& rc) {
        m_hBuffer = ::BeginBufferedPaint(hdcTarget, &rc, BPBF_COMPATIBLEBITMAP, nullptr, &m_hdc);
    }
    ~CBufferedPaint() { End(); }
    CBufferedPaint(const CBufferedPaint&) = delete;
    CBufferedPaint& operator=(const CBufferedPaint&) = delete;

    HDC Dc() const { return m_hBuffer != nullptr ? m_hdc : nullptr; }
    void End() {
        if (m_hBuffer != nullptr) {
            ::EndBufferedPaint(m_hBuffer, TRUE);
            m_hBuffer = nullptr;
        }
    }

private:
    HPAINTBUFFER m_hBuffer = nullptr;
    HDC m_hdc = nullptr;
};

// The whole look on a DC of the control's size that holds nothing yet: the stone at the
// control's place, the colour and the font, then the frames and the caption.
void ComposeWhole(CDC& dcTo, HWND hWnd, HFONT hFont, const CTile& tile, const CRect& rcClient,
                  Caption& caption, CStopwatch& watch) {
    POINT pt = PlaceInParent(hWnd);
    tile.Fill(dcTo, rcClient, CPoint(-pt.x, -pt.y));
    watch.Lap(kStepStone);

    AskColour(hWnd, dcTo);
    auto fontSelected = dcTo.SelectObject(CFontHandle(hFont));
    watch.Lap(kStepColour);

    DrawFramesAndCaption(dcTo, rcClient, caption);
    watch.Lap(kStepDraw);
}

}  // namespace

CPeer::CPeer(PeerKind kind, HWND hParent, const RECT& rc, const char* pszCaption, HFONT hFont)
    : CBenchWindow(hParent, rc, pszCaption, hFont), m_kind(kind), m_tile(IDB_TILE) {
    m_tile.Load(AfxGetResourceHandle());
}

bool CPeer::PaintsWholeWindow() const {
    return m_kind == PeerKind::kDoubleBuffered || m_kind == PeerKind::kBufferedPaint;
}

void CPeer::Paint(HDC hdc) {
    CDC dc(hdc);
    CRect rcClient;
    ::GetClientRect(m_hWnd, rcClient);
    switch (m_kind) {
        case PeerKind::kCaptionSurface:
            PaintCaptionSurface(dc, rcClient);
            break;
        case PeerKind::kDoubleBuffered:
            PaintDoubleBuffered(dc, rcClient);
            break;
        case PeerKind::kBufferedPaint:
            PaintBuffered(dc, rcClient);
            break;
        case PeerKind::kDirect:
            PaintDirect(dc, rcClient);
            break;
    }
    if (m_pSteps != nullptr) {
        ++m_pSteps->paints;
    }
}

// The custom box's paint, step by step: a copy of the font, a surface of the caption block's
// size, the stone and the caption in it, the frames on the control, the block copied over them.
void CPeer::PaintCaptionSurface(CDC& dc, const CRect& rcClient) {
    CStopwatch watch(m_pSteps);
    {
        CFont font;
        LOGFONTW lf{};
        if (::GetObjectW(m_hFont, sizeof lf, &lf) == sizeof lf) {
            font.CreateFontIndirect(&lf);
        }
        watch.Lap(kStepMeasure);

        // The surface first, measured on with the font it draws with, selected into it once.
        CMemoryDC dcSurface;
        dcSurface.CreateCompatibleDC(&dc);
        watch.Lap(kStepSurface);
        auto fontSelected = dcSurface.SelectObject(font);
        Caption caption = MeasureCaption(m_hWnd, dcSurface, nullptr);
        watch.Lap(kStepMeasure);

        const CRect rcSurface(0, 0, caption.rcBlock.Width(), caption.rcBlock.Height());
        CBitmap bmpSurface;
        bmpSurface.CreateDIBSection(&dc, rcSurface.Width(), rcSurface.Height());
        auto bmpSelected = dcSurface.SelectObject(bmpSurface);
        watch.Lap(kStepSurface);

        POINT pt = PlaceInParent(m_hWnd);
        m_tile.Fill(dcSurface, rcSurface, CPoint(-(pt.x + kCaptionLeft), -pt.y));
        watch.Lap(kStepStone);

        AskColour(m_hWnd, dcSurface);
        watch.Lap(kStepColour);

        CRect rcText = rcSurface;
        dcSurface.DrawText(caption.text.c_str(), static_cast<int>(caption.text.size()), rcText,
                           DT_CENTER | DT_SINGLELINE);
        DrawFrames(dc, CRect(0, caption.cyHalf, rcClient.Width(), rcClient.Height()));
        watch.Lap(kStepDraw);

        dc.BitBlt(caption.rcBlock.left, 0, rcSurface.Width(), rcSurface.Height(), &dcSurface, 0, 0,
                  SRCCOPY);
        watch.Lap(kStepCopy);
    }
    watch.Lap(kStepRelease);
}

// The whole control in a memory bitmap of its size, then one BitBlt.
void CPeer::PaintDoubleBuffered(CDC& dc, const CRect& rcClient) {
    CStopwatch watch(m_pSteps);
    {
        Caption caption = MeasureCaption(m_hWnd, dc, m_hFont);
        watch.Lap(kStepMeasure);

        CMemoryDC dcSurface;
        dcSurface.CreateCompatibleDC(&dc);
        // A DIB section, as the custom box uses: under Wine a bitmap of the display's format
        // waits for the X server, and the comparison is of the techniques, not of that.
        CBitmap bmpSurface;
        bmpSurface.CreateDIBSection(&dc, rcClient.Width(), rcClient.Height());
        auto bmpSelected = dcSurface.SelectObject(bmpSurface);
        watch.Lap(kStepSurface);

        ComposeWhole(dcSurface, m_hWnd, m_hFont, m_tile, rcClient, caption, watch);

        dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dcSurface, 0, 0, SRCCOPY);
        watch.Lap(kStepCopy);
    }
    watch.Lap(kStepRelease);
}

// The same composition in the buffer the system hands out and copies back.
void CPeer::PaintBuffered(CDC& dc, const CRect& rcClient) {
    CStopwatch watch(m_pSteps);
    {
        Caption caption = MeasureCaption(m_hWnd, dc, m_hFont);
        watch.Lap(kStepMeasure);

        CBufferedPaint buffer(dc, rcClient);
        watch.Lap(kStepSurface);
        if (buffer.Dc() == nullptr) {
            return;  // nothing painted: the bench's pixel check refuses this peer
        }
        CDC dcBuffer(buffer.Dc());
        ComposeWhole(dcBuffer, m_hWnd, m_hFont, m_tile, rcClient, caption, watch);
        buffer.End();
        watch.Lap(kStepCopy);
    }
    watch.Lap(kStepRelease);
}

// No surface: the frames, the stone over the caption block and the letters go straight onto
// the control, so a slow screen shows the block without its letters for a moment.
void CPeer::PaintDirect(CDC& dc, const CRect& rcClient) {
    CStopwatch watch(m_pSteps);
    {
        Caption caption = MeasureCaption(m_hWnd, dc, m_hFont);
        watch.Lap(kStepMeasure);

        DrawFrames(dc, CRect(0, caption.cyHalf, rcClient.Width(), rcClient.Height()));
        watch.Lap(kStepDraw);

        POINT pt = PlaceInParent(m_hWnd);
        m_tile.Fill(dc, caption.rcBlock, CPoint(-pt.x, -pt.y));
        watch.Lap(kStepStone);

        AskColour(m_hWnd, dc);
        auto fontSelected = dc.SelectObject(CFontHandle(m_hFont));
        watch.Lap(kStepColour);

        dc.DrawText(caption.text.c_str(), static_cast<int>(caption.text.size()), caption.rcBlock,
                    DT_CENTER | DT_SINGLELINE);
        watch.Lap(kStepDraw);
    }
    watch.Lap(kStepRelease);
}
