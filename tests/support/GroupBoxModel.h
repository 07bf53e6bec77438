// What the screen must show: the stone of a tiled dialog, and the custom group box on it
// worked out pixel by pixel from its font, caption, state and place; and the screen read back
// compared with that. The numbers are the tests' own, not taken from the control's code.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "outside/Image.h"
#include "outside/Window.h"

// The caption block stands this far right of the control's left edge, at its top.
constexpr int kCaptionLeft = 10;

// The stone tile, bitmap 129 of this executable, decoded once.
const Image& LoadedTile();
// The stone a tiled dialog shows at its client pixel (x, y): the tile repeated from the
// client origin, for positions left of or above it too.
COLORREF Stone(int x, int y);
// What the parent shows at its client pixel (x, y): the stone, or the dialog's colour when it
// has no tile.
COLORREF ParentPixel(int x, int y, bool bTile);
// Whether the stone shows the colour anywhere: a text colour it never shows marks letters.
bool TileShows(COLORREF clr);

// "(x, y) is RGB(...), expected RGB(...)", for the first pixel that differs.
std::string Where(int x, int y, COLORREF is, COLORREF expected);

HFONT FontOf(HWND hWnd);
// The extent DrawText gives the text on one line.
SIZE Measure(HFONT hFont, const std::string& text, UINT nExtra = 0);
// The pixels of a cx x cy block that DrawText colours for the text, drawn into the block's
// rectangle moved by (dx, dy).
std::vector<bool> TextMask(HFONT hFont, const std::string& text, int cx, int cy, int dx, int dy,
                           UINT nFormat = DT_CENTER | DT_SINGLELINE);
// The same, the text drawn into rcText of the block, and not clipped to it.
std::vector<bool> TextMaskIn(HFONT hFont, const std::string& text, int cx, int cy,
                             const RECT& rcText, UINT nFormat = DT_CENTER | DT_SINGLELINE);
// How many pixels the caption's letters reach past its block (the measured extent and 2 more
// each side, the text centred), before it and after it: none for upright letters. As the font
// states it for the first and the last letter shown (an access key's "&" is none; the block is made
// as wide as that), and as the letters' pixels show it, which may be less.
struct LetterReach {
    int before = 0;
    int after = 0;
};
LetterReach ReachOfLetters(HFONT hFont, const std::string& text);
LetterReach InkOfLetters(HFONT hFont, const std::string& text);
// The caption block of a group box, in the dialog's client area: the caption's measured
// extent and 2 more on each side, at (kCaptionLeft, 0) of the control.
RECT CaptionBlock(HWND hDlg, HWND hGroup);

// Everything the look of a group box depends on.
struct Scene {
    int cx = 0;  // client size
    int cy = 0;
    int px = 0;  // client origin in the parent's client area
    int py = 0;
    HFONT hFont = nullptr;
    std::string caption;
    bool bEnabled = true;
    COLORREF clrText = RGB(0, 0, 0);
    bool bTile = true;
    DWORD dwAlign = 0;       // BS_LEFT, BS_CENTER or BS_RIGHT; 0 is left
    bool bMirrored = false;  // laid out right to left: px is the control's left on the device
    // What the parent shows at each of its device pixels, when read back rather than modelled
    // as the stone tile.
    const Image* pParent = nullptr;
};

// Where the caption block of a cx wide block starts on a control of width cx, from its left
// edge on the device: kCaptionLeft in from the leading edge for the left alignment (the
// trailing one when mirrored), as far in from the other edge for the right one, or centred.
int CaptionBlockLeft(const Scene& s, int cxBlock);
// What the parent shows at its device pixel (x, y) in the scene.
COLORREF ParentPixel(const Scene& s, int x, int y);

// The control's scene; a mirrored one (WS_EX_LAYOUTRTL) placed on the parent's device.
Scene SceneOf(HWND hCtrl, COLORREF clrText, bool bTile = true);

enum Kind { kElsewhere, kFrame, kCaptionBackground, kLetter, kKinds };
extern const char* const kKindNames[kKinds];

// What the control must show at each of its client pixels, and why.
struct Expected {
    Image img;
    std::vector<Kind> kind;
    int w = 0;  // measured caption
    int h = 0;
    int half = 0;
    int xBlock = kCaptionLeft;  // the caption block's left on the device
    LetterReach reach;          // the block widened on the device for the letters

    Kind KindAt(int x, int y) const { return kind[static_cast<size_t>(y) * img.cx + x]; }
    void Set(int x, int y, COLORREF clr, Kind k);
};

// The three frames, outermost first: top-left colour, bottom-right colour.
struct FrameColumn {
    COLORREF clr[3][2];
};
FrameColumn EnabledFrames();
FrameColumn DisabledFrames();

Expected ExpectControl(const Scene& s);

// Differences between what the screen shows and what it must, counted by kind.
struct Differences {
    int counts[kKinds + 1] = {};  // the last one: the parent around the control
    int checked = 0;
    std::ostringstream first;

    int Total() const;
    std::string Describe() const;
};

using PixelFilter = std::function<bool(int x, int y, Kind kind)>;

// Compares the dialog's client area around the control (its rectangle grown by margin)
// with what must be there: inside it the expected pixels, outside the parent's pattern.
// Pixels outside the dialog's client area cannot be seen and are skipped, as are the
// control's own pixels that the filter leaves out.
Differences CompareScreen(const Image& screen, const Scene& s, const Expected& e, int margin,
                          const PixelFilter& filter = nullptr);

// The dialog's screen with the control's scene and expected picture, at one moment.
struct ControlView {
    Image screen;
    Scene s;
    Expected e;
};
ControlView ViewControl(HWND hDlg, HWND hCtrl, COLORREF clrText, bool bTile = true);
// Whether the screen around the control (margin pixels beyond it) shows the expected picture,
// as CompareScreen compares them.
::testing::AssertionResult MatchesModel(const Image& screen, const Scene& s, const Expected& e,
                                        int margin = 8, const PixelFilter& filter = nullptr);
::testing::AssertionResult MatchesModel(const ControlView& v, int margin = 8,
                                        const PixelFilter& filter = nullptr);

// A caption surface as the parent got it to colour: the parent's pattern everywhere, no
// letter yet. The number of pixels that differ, the first in *pFirst.
int SurfaceDifferences(const Image& surface, const Scene& s, std::string* pFirst);
// The letters that show on the screen in the caption block: pixels of the given colour.
std::vector<bool> LettersOnScreen(const Image& screen, const Scene& s, const Expected& e,
                                  COLORREF clr);
int Count(const std::vector<bool>& v);

// The caption block of the dialog's custom group box, compared with the stone and the caption
// drawn in clrLetters.
struct CaptionLook {
    RECT rcBlock{};  // in the dialog's client area
    int cyText = 0;  // the caption's measured height in the control's font
    int nLetters = 0;
    int nWrong = 0;  // pixels that are not the stone where no letter is, or not the letter
                     // colour where one is
    std::string first;
};
CaptionLook LookAtCaption(const Image& screen, HWND hDlg, HWND hGroup, COLORREF clrLetters);

// Pixels that differ from the enabled frame's top-left corner, left of the caption block:
// the three top lines at y = half, half + 1, half + 2 of the control, their left lines below,
// and the stone in the row above; the first one in *pFirst.
int FrameCornerDifferences(const Image& screen, HWND hDlg, HWND hGroup, int half,
                           std::string* pFirst);

// The letters two group boxes show, the system's and ours: the pixels of the letter colour
// inside each box's rectangle (of its own picture, or of one screen for both), laid over each
// other where they agree best, the system's moved by (dx, dy) (its box puts its caption a few
// pixels elsewhere).
struct LetterComparison {
    int nTheirs = 0;
    int nOurs = 0;
    int nSame = 0;
    int dx = 0;
    int dy = 0;
    int Missing() const { return nTheirs - nSame; }
    int Differing() const { return nTheirs + nOurs - 2 * nSame; }
};
std::ostream& operator<<(std::ostream& out, const LetterComparison& c);
LetterComparison CompareLetters(const Image& theirs, const RECT& rcTheirs, const Image& ours,
                                const RECT& rcOurs, COLORREF clr);
inline LetterComparison CompareLetters(const Image& screen, const RECT& rcTheirs,
                                       const RECT& rcOurs, COLORREF clr) {
    return CompareLetters(screen, rcTheirs, screen, rcOurs, clr);
}
