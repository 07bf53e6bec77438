// Other ways a Win32 programmer gets the custom group box's look (three frames and a caption
// over the parent's stone, without flicker), each a window of its own that the bench times
// beside the box. Each draws only the enabled look, which is what the bench measures.
#pragma once

#include <windows.h>

#include <velmora/Gdi.h>
#include <velmora/Tile.h>

#include "BenchWindow.h"

// The steps of a paint, as the step table names them.
enum PaintStep {
    kStepMeasure,
    kStepSurface,
    kStepStone,
    kStepColour,
    kStepDraw,
    kStepCopy,
    kStepRelease,
    kPaintSteps
};
extern const char* const kPaintStepNames[kPaintSteps];

// Seconds spent in each step, summed over the paints counted.
struct StepTimes {
    double seconds[kPaintSteps] = {};
    int paints = 0;
};

enum class PeerKind {
    kCaptionSurface,  // the custom box's own way, written again so that its steps can be timed
    kDoubleBuffered,  // the whole control composed in a memory bitmap, then one BitBlt
    kBufferedPaint,   // the same through uxtheme's BeginBufferedPaint and EndBufferedPaint
    kDirect,          // the caption straight onto the control over the stone: no surface
};
// What a peer of that kind is, as the tables name it.
const char* PeerName(PeerKind kind);

// A child window of the tiled parent, at rc in its client area, that paints the look its
// kind's way. The caption is its window text; the font is borrowed and must outlive it.
class CPeer : public CBenchWindow {
public:
    CPeer(PeerKind kind, HWND hParent, const RECT& rc, const char* pszCaption, HFONT hFont);

    PeerKind Kind() const { return m_kind; }
    // Whether it paints every pixel of its window; otherwise, like the custom box, it leaves
    // the parent's background to show inside its frames.
    bool PaintsWholeWindow() const;
    // While set, every paint adds the time of its steps to *pSteps.
    void TimeSteps(StepTimes* pSteps) { m_pSteps = pSteps; }

protected:
    void Paint(HDC hdc) override;

private:
    void PaintCaptionSurface(CDC& dc, const CRect& rcClient);
    void PaintDoubleBuffered(CDC& dc, const CRect& rcClient);
    void PaintBuffered(CDC& dc, const CRect& rcClient);
    void PaintDirect(CDC& dc, const CRect& rcClient);

    // Data members
    PeerKind m_kind;
    CTile m_tile;  // kept between paints, as the custom box keeps it
    StepTimes* m_pSteps = nullptr;
};
