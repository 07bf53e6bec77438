/*
 * Predicts pixel by pixel how a group box should look on its parent, and counts where a captured
 * screen image differs. A live control is read into a Scene, from which ExpectControl paints an
 * Expected image in a fixed order: the parent's background, three nested frames, then the caption
 * block over them, each pixel tagged with what painted it last. CompareScreen holds the screen
 * against that and tallies the differences by tag, and MatchesModel turns the tally into a test
 * result. Further checks look at the caption block or the frame's corner alone, or match the
 * letters of two images. Modelled stone comes from one tile image, loaded on first use and shared.
 */
#include "support/GroupBoxModel.h"

#include <algorithm>
#include <cstdio>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kGrey = RGB(192, 192, 192);
const COLORREF kBlack = RGB(0, 0, 0);

// Outside the image the answer is CLR_INVALID, which equals no RGB colour, so a pixel that should
// be there but was not captured counts as wrong instead of being read out of bounds.
COLORREF ScreenAt(const Image& screen, int x, int y) {
    return screen.Contains(x, y) ? screen.At(x, y) : CLR_INVALID;
}

// Reads the text in the ANSI code page; anything past 255 bytes is cut off, as the buffer also
// holds the terminating null.
std::string TextOf(HWND hWnd) {
    char szText[256] = {};
    ::GetWindowTextA(hWnd, szText, sizeof szText);
    return szText;
}

// The letters a caption shows: an "&" marks the next letter as the access key and is not drawn
// ("&&" shows one).
std::string ShownLetters(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // The increment steps over the "&" so that the character after it is the one added,
        // whatever it is: "A&&B" gives "A&B" and "&Open" gives "Open". A lone "&" at the end adds
        // nothing and ends the loop.
        if (text[i] == '&' && ++i == text.size()) {
            break;
        }
        shown += text[i];
    }
    return shown;
}

}  // namespace

std::string Where(int x, int y, COLORREF is, COLORREF expected) {
    // Two ints of 11 characters each, the punctuation and the null take 31 characters at most, so
    // the prefix fits.
    char szWhere[32];
    std::snprintf(szWhere, sizeof szWhere, "(%d, %d) is ", x, y);
    return szWhere + ColorName(is) + ", expected " + ColorName(expected);
}

const Image& LoadedTile() {
    // A function's static is set up once, on the first call, so the reference handed out stays
    // good until the program ends.
    static const Image s_tile = LoadBitmapImage(::GetModuleHandleA(nullptr), 129);
    return s_tile;
}

COLORREF Stone(int x, int y) {
    const Image& tile = LoadedTile();
    return tile.At(WrapInTile(x, tile.cx), WrapInTile(y, tile.cy));
}

COLORREF ParentPixel(int x, int y, bool bTile) {
    return bTile ? Stone(x, y) : ::GetSysColor(COLOR_3DFACE);
}

// Searches the whole tile for the exact colour. A colour found there cannot tell letters from
// stone by itself.
bool TileShows(COLORREF clr) {
    return std::find(LoadedTile().px.begin(), LoadedTile().px.end(), clr) != LoadedTile().px.end();
}

// The handle is borrowed, so it must not be deleted here; it is null for a control that uses the
// system font.
HFONT FontOf(HWND hWnd) {
    return reinterpret_cast<HFONT>(::SendMessageA(hWnd, WM_GETFONT, 0, 0));
}

// DT_CALCRECT only computes the rectangle and draws nothing. Without DT_NOPREFIX in nExtra an "&"
// is taken as the access key mark and adds no width, which agrees with the text as TextMaskIn
// draws it under the same flags.
SIZE Measure(HFONT hFont, const std::string& text, UINT nExtra) {
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rc,
                DT_CALCRECT | DT_SINGLELINE | nExtra);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(nullptr, hdc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

// Draws into a rectangle of the mask's own size moved by (dx, dy); what the move pushes past the
// cx by cy surface is lost.
std::vector<bool> TextMask(HFONT hFont, const std::string& text, int cx, int cy, int dx, int dy,
                           UINT nFormat) {
    return TextMaskIn(hFont, text, cx, cy, RECT{dx, dy, dx + cx, dy + cy}, nFormat);
}

// Gives one flag per pixel, row by row, cx to a row, true where the text left a mark. rcText may
// be smaller than the surface: DT_NOCLIP lets letters run out of it, which is how the callers see
// strokes beyond the caption block.
std::vector<bool> TextMaskIn(HFONT hFont, const std::string& text, int cx, int cy,
                             const RECT& rcText, UINT nFormat) {
    std::vector<bool> mask(static_cast<size_t>(std::max(cx, 0)) * std::max(cy, 0), false);
    // A size of zero or less yields an empty mask, and no surface is made for it.
    if (cx <= 0 || cy <= 0) {
        return mask;
    }
    DibSurface surface(cx, cy);
    HDC hdc = surface.Dc();
    HGDIOBJ hOldFont = ::SelectObject(hdc, hFont);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, kWhite);
    // DrawText takes a pointer to a rectangle it may change, so it gets a copy.
    RECT rc = rcText;
    ::DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rc, nFormat | DT_NOCLIP);
    ::GdiFlush();
    // GDI may hold drawing calls back in a batch; the flush above has to come before the bits are
    // read directly.
    const DWORD* p = surface.Bits();
    for (size_t i = 0; i < mask.size(); ++i) {
        // The top byte is no part of the colour and is masked off. Anything not black counts as a
        // letter, smoothed edges included, which relies on the surface starting out black.
        mask[i] = (p[i] & 0xFFFFFF) != 0;
    }
    ::SelectObject(hdc, hOldFont);
    return mask;
}

// What the font says its first and last letter cover (their glyphs' black boxes) beyond the
// two pixels either side of the text; a font without glyph metrics has its overhang after it.
LetterReach ReachOfLetters(HFONT hFont, const std::string& caption) {
    LetterReach reach;
    const std::string text = ShownLetters(caption);
    // Covers an empty caption and a caption of just "&"; front() and back() below need at least
    // one letter.
    if (text.empty()) {
        return reach;
    }
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    // Each FIXED is written fraction first, then whole part, so {0, 1} is 1.0 and the glyph is
    // neither scaled nor turned.
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gmFirst{}, gmLast{};
    // The cast to unsigned char keeps letters above 127 from turning into negative values and then
    // into huge character codes.
    if (::GetGlyphOutlineA(hdc, static_cast<unsigned char>(text.front()), GGO_METRICS, &gmFirst, 0,
                           nullptr, &identity) != GDI_ERROR &&
        ::GetGlyphOutlineA(hdc, static_cast<unsigned char>(text.back()), GGO_METRICS, &gmLast, 0,
                           nullptr, &identity) != GDI_ERROR) {
        // The right edge of the last glyph's black box, counted from where that glyph starts. With
        // origin 1, box width 10 and advance 7 the edge is 11, which is 4 past the text's end and
        // so 2 past the block. A first glyph with origin -5 likewise reaches 3 before the block.
        const int xRight = gmLast.gmptGlyphOrigin.x + static_cast<int>(gmLast.gmBlackBoxX);
        reach = {std::max(0, -static_cast<int>(gmFirst.gmptGlyphOrigin.x) - 2),
                 std::max(0, xRight - gmLast.gmCellIncX - 2)};
    } else {
        TEXTMETRICA tm{};
        ::GetTextMetricsA(hdc, &tm);
        reach.after = std::max(0, static_cast<int>(tm.tmOverhang) - 2);
    }
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(nullptr, hdc);
    return reach;
}

// Where the letters' pixels lie, drawn with room to spare on either side of the block.
LetterReach InkOfLetters(HFONT hFont, const std::string& text) {
    // The text's height serves as the spare room on each side. A text of 60 by 16 has a block of
    // 64 and is drawn on a surface 96 wide, with the block in columns 16 to 79.
    const SIZE ext = Measure(hFont, text);
    const int cxBlock = ext.cx + 4, cxRoom = ext.cy;
    const int cx = cxBlock + 2 * cxRoom;
    const std::vector<bool> mask =
        TextMaskIn(hFont, text, cx, ext.cy, RECT{cxRoom, 0, cxRoom + cxBlock, ext.cy});
    // Starting values that any marked pixel replaces; xLast still at -1 afterwards means nothing
    // was drawn, and the reach is zero.
    int xFirst = cx, xLast = -1;
    for (size_t n = 0; n < mask.size(); ++n) {
        if (mask[n]) {
            const int x = static_cast<int>(n % static_cast<size_t>(cx));
            xFirst = std::min(xFirst, x);
            xLast = std::max(xLast, x);
        }
    }
    if (xLast < 0) {
        return {};
    }
    // With the block in columns 16 to 79, ink from column 13 to column 81 gives 3 before and 2
    // after. Ink that stays within the block gives 0, not a negative reach.
    return {std::max(0, cxRoom - xFirst), std::max(0, xLast + 1 - (cxRoom + cxBlock))};
}

// In the parent's coordinates, for a caption aligned left in a control that is not mirrored;
// CaptionBlockLeft handles the other cases. The 4 extra pixels are two on either side of the text.
RECT CaptionBlock(HWND hDlg, HWND hGroup) {
    const SIZE ext = Measure(FontOf(hGroup), TextOf(hGroup));
    const RECT rc = RectInParent(hDlg, hGroup);
    return RECT{rc.left + kCaptionLeft, rc.top, rc.left + kCaptionLeft + ext.cx + 4,
                rc.top + ext.cy};
}

// Takes a snapshot, so a later change to the control's text, size or state needs a new Scene. Only
// the font is held by handle and must outlive the Scene.
Scene SceneOf(HWND hCtrl, COLORREF clrText, bool bTile) {
    Scene s;
    RECT rc;
    ::GetClientRect(hCtrl, &rc);
    s.cx = rc.right;
    s.cy = rc.bottom;
    s.bMirrored = (::GetWindowLongA(hCtrl, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so the mask keeps both alignment bits and the
    // result can be compared with each of the three styles.
    s.dwAlign = static_cast<DWORD>(::GetWindowLongA(hCtrl, GWL_STYLE)) & BS_CENTER;
    // Becomes the control's left top corner in the parent, as the screen shows it. In a mirrored
    // window client x counts from the right edge, so mapping (0, 0) would name the wrong side;
    // hence the two ways below.
    POINT pt = {0, 0};
    if (s.bMirrored) {
        // Screen coordinates run left to right whatever the layout: a box with no border,
        // on a parent with none.
        RECT rcCtrl, rcParent;
        ::GetWindowRect(hCtrl, &rcCtrl);
        ::GetWindowRect(::GetParent(hCtrl), &rcParent);
        pt = {rcCtrl.left - rcParent.left, rcCtrl.top - rcParent.top};
    } else {
        ::MapWindowPoints(hCtrl, ::GetParent(hCtrl), &pt, 1);
    }
    s.px = pt.x;
    s.py = pt.y;
    s.hFont = FontOf(hCtrl);
    s.caption = TextOf(hCtrl);
    s.bEnabled = ::IsWindowEnabled(hCtrl) != FALSE;
    s.clrText = clrText;
    s.bTile = bTile;
    return s;
}

// For a control 200 wide, a block 64 wide and a caption inset of 10, x is 10 on the left, (200 -
// 64) / 2 = 68 centred and 200 - 10 - 64 = 126 on the right. Mirroring reflects the whole block,
// so the left-aligned one lands at 126 and the centred one stays at 68.
int CaptionBlockLeft(const Scene& s, int cxBlock) {
    int x = kCaptionLeft;
    if (s.dwAlign == BS_CENTER) {
        x = (s.cx - cxBlock) / 2;
    } else if (s.dwAlign == BS_RIGHT) {
        x = s.cx - kCaptionLeft - cxBlock;
    }
    return s.bMirrored ? s.cx - x - cxBlock : x;
}

// A parent image, when the Scene has one, takes the place of the modelled stone or face colour; x
// and y are the parent's client coordinates in either case.
COLORREF ParentPixel(const Scene& s, int x, int y) {
    if (s.pParent != nullptr) {
        return ScreenAt(*s.pParent, x, y);
    }
    return ParentPixel(x, y, s.bTile);
}

// Indexed by Kind, so the names must stay in the order of its values.
const char* const kKindNames[kKinds] = {"unpainted", "frame", "caption background", "letter"};

// Colour and kind are written together so that they cannot disagree. Pixels outside the control
// are dropped, which lets ExpectControl paint a caption wider than the control without clipping it
// first.
void Expected::Set(int x, int y, COLORREF clr, Kind k) {
    if (img.Contains(x, y)) {
        img.px[static_cast<size_t>(y) * img.cx + x] = clr;
        kind[static_cast<size_t>(y) * img.cx + x] = k;
    }
}

// Outermost frame first; in each pair the top and left colour comes before the right and bottom
// one.
FrameColumn EnabledFrames() {
    return {{{kWhite, kBlack}, {kGrey, kGrey}, {kBlack, kWhite}}};
}

// The system colours are read on each call, so the model follows the colour scheme in force at
// that moment.
FrameColumn DisabledFrames() {
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF light = ::GetSysColor(COLOR_3DLIGHT);
    return {{{shadow, highlight}, {light, light}, {highlight, shadow}}};
}

Expected ExpectControl(const Scene& s) {
    Expected e;
    e.img.cx = s.cx;
    e.img.cy = s.cy;
    e.img.px.resize(static_cast<size_t>(s.cx) * s.cy);
    // Set writes both arrays with the same index, so kind has to be as long as the pixels before
    // the first call.
    e.kind.assign(e.img.px.size(), kElsewhere);
    for (int y = 0; y < s.cy; ++y) {
        for (int x = 0; x < s.cx; ++x) {
            e.Set(x, y, ParentPixel(s, s.px + x, s.py + y), kElsewhere);
        }
    }

    SIZE ext = Measure(s.hFont, s.caption.empty() ? "A" : s.caption);
    e.half = ext.cy / 2;
    if (!s.caption.empty()) {
        e.w = ext.cx;
        e.h = ext.cy;
    }

    // Three frames, each one pixel inside the one before: top and left lines in the first
    // colour, right and bottom lines (with the top-right and bottom-left pixels) in the second;
    // mirrored, left and right change places.
    FrameColumn frames = s.bEnabled ? EnabledFrames() : DisabledFrames();
    // The loops below work as if the control ran left to right; only this turns x round, so in a
    // mirrored control 200 wide column 0 becomes 199.
    const auto set = [&](int x, int y, COLORREF clr) {
        e.Set(s.bMirrored ? s.cx - 1 - x : x, y, clr, kFrame);
    };
    for (int k = 0; k < 3; ++k) {
        // The right and bottom edges are exclusive. For a control of 200 by 100 with half = 6, the
        // second frame (k = 1) has l = 1, t = 7, r = 199, b = 99, so its last column is 198 and
        // its last row 98.
        int l = k, t = e.half + k, r = s.cx - k, b = s.cy - k;
        // A small control may have no room left for the inner frames.
        if (r <= l || b <= t) {
            continue;
        }
        COLORREF c1 = frames.clr[k][0], c2 = frames.clr[k][1];
        for (int x = l; x <= r - 2; ++x)
            set(x, t, c1);
        for (int y = t; y <= b - 2; ++y)
            set(l, y, c1);
        // The second colour is painted last, so a frame only one pixel wide or high ends up
        // entirely in it.
        for (int y = t; y <= b - 1; ++y)
            set(r - 1, y, c2);
        for (int x = l; x <= r - 1; ++x)
            set(x, b - 1, c2);
    }

    // The caption block, over the frame: what the parent shows there, and the letters, upright
    // and left to right in a mirrored control too; widened on either side for letters that
    // reach past it.
    int cxBlock = e.w + 4;
    int cyBlock = e.h;
    // Already the position on screen, mirroring included, so the caption's pixels go through e.Set
    // directly and not through the lambda above, which would turn the letters round.
    e.xBlock = CaptionBlockLeft(s, cxBlock);
    if (!s.caption.empty()) {
        e.reach = ReachOfLetters(s.hFont, s.caption);
    }
    // The block plus what the letters reach past it. With a block of 64 at x = 10 and a reach of 3
    // before and 2 after, the covered strip is 69 wide and starts at 7; the text rectangle starts
    // 3 into it, which is column 10 again.
    const int cxCovered = cxBlock + e.reach.before + e.reach.after;
    const int xCovered = e.xBlock - e.reach.before;
    const RECT rcText = {e.reach.before, 0, e.reach.before + cxBlock, cyBlock};
    std::vector<bool> letters = TextMaskIn(s.hFont, s.caption, cxCovered, cyBlock, rcText);
    std::vector<bool> highlight;
    if (!s.bEnabled) {
        // A disabled caption is drawn twice, the highlight one pixel right of and below the grey
        // letters.
        const RECT rcHighlight = {rcText.left + 1, 1, rcText.right + 1, cyBlock + 1};
        highlight = TextMaskIn(s.hFont, s.caption, cxCovered, cyBlock, rcHighlight);
    }
    for (int j = 0; j < cyBlock; ++j) {
        for (int i = 0; i < cxCovered; ++i) {
            int x = xCovered + i, y = j;
            size_t n = static_cast<size_t>(j) * cxCovered + i;
            // Letters are tested before the highlight, so the grey text lies on top where the two
            // overlap.
            if (letters[n]) {
                e.Set(x, y, s.bEnabled ? s.clrText : ::GetSysColor(COLOR_GRAYTEXT), kLetter);
            } else if (!highlight.empty() && highlight[n]) {
                e.Set(x, y, ::GetSysColor(COLOR_BTNHIGHLIGHT), kLetter);
            } else {
                // Puts the parent's pixel back over any frame line painted earlier, which leaves
                // the gap in the frame behind the caption.
                e.Set(x, y, ParentPixel(s, s.px + x, s.py + y), kCaptionBackground);
            }
        }
    }
    return e;
}

// Includes the last entry, the pixels around the control, so drawing outside its bounds fails a
// comparison too.
int Differences::Total() const {
    int n = 0;
    for (int c : counts)
        n += c;
    return n;
}

std::string Differences::Describe() const {
    std::ostringstream out;
    for (int k = 0; k < kKinds; ++k) {
        out << counts[k] << " " << kKindNames[k] << ", ";
    }
    out << counts[kKinds] << " around the control differ, of " << checked << "; " << first.str();
    return out.str();
}

// Walks the control and a border of margin pixels round it, in the parent's coordinates. The
// border must show the parent untouched. The filter is asked only about pixels inside the control;
// an empty one lets them all through.
Differences CompareScreen(const Image& screen, const Scene& s, const Expected& e, int margin,
                          const PixelFilter& filter) {
    Differences d;
    int nReported = 0;
    for (int y = s.py - margin; y < s.py + s.cy + margin; ++y) {
        for (int x = s.px - margin; x < s.px + s.cx + margin; ++x) {
            // Pixels beyond the captured image are neither compared nor counted, so d.checked
            // tells how much a result rests on.
            if (!screen.Contains(x, y)) {
                continue;
            }
            int cx = x - s.px, cy = y - s.py;
            bool inside = e.img.Contains(cx, cy);
            Kind kind = inside ? e.KindAt(cx, cy) : kElsewhere;
            if (inside && filter && !filter(cx, cy, kind)) {
                continue;
            }
            COLORREF expected = inside ? e.img.At(cx, cy) : ParentPixel(s, x, y);
            ++d.checked;
            if (screen.At(x, y) != expected) {
                // One slot per kind, and the slot after them for pixels outside the control.
                ++d.counts[inside ? kind : kKinds];
                // Only the first four differences are spelled out, to keep the message short; the
                // counts go on.
                if (nReported++ < 4) {
                    d.first << "control (" << cx << ", " << cy << ") "
                            << (inside ? kKindNames[kind] : "outside") << " is "
                            << ColorName(screen.At(x, y)) << ", expected " << ColorName(expected)
                            << "; ";
                }
            }
        }
    }
    return d;
}

// hDlg must be the control's direct parent: SceneOf places the control in its parent's client
// area, and those coordinates index the capture of hDlg.
ControlView ViewControl(HWND hDlg, HWND hCtrl, COLORREF clrText, bool bTile) {
    ControlView v;
    v.screen = CaptureClient(hDlg);
    v.s = SceneOf(hCtrl, clrText, bTile);
    v.e = ExpectControl(v.s);
    return v;
}

::testing::AssertionResult MatchesModel(const ControlView& v, int margin,
                                        const PixelFilter& filter) {
    return MatchesModel(v.screen, v.s, v.e, margin, filter);
}

::testing::AssertionResult MatchesModel(const Image& screen, const Scene& s, const Expected& e,
                                        int margin, const PixelFilter& filter) {
    const Differences d = CompareScreen(screen, s, e, margin, filter);
    if (d.Total() != 0) {
        return ::testing::AssertionFailure() << d.Describe();
    }
    return ::testing::AssertionSuccess() << d.checked << " pixels as modelled";
}

// The surface's (0, 0) stands for the point kCaptionLeft, 0 of the control, and only the part that
// lies within the control is compared. *pFirst is left alone when nothing differs.
int SurfaceDifferences(const Image& surface, const Scene& s, std::string* pFirst) {
    int n = 0;
    int cx = std::min(surface.cx, s.cx - kCaptionLeft);
    int cy = std::min(surface.cy, s.cy);
    for (int j = 0; j < cy; ++j) {
        for (int i = 0; i < cx; ++i) {
            COLORREF expected = ParentPixel(s.px + kCaptionLeft + i, s.py + j, s.bTile);
            // The count goes up only on a mismatch, and only the first one finds it at 0 and
            // writes the message.
            if (surface.At(i, j) != expected && n++ == 0) {
                *pFirst = "surface " + Where(i, j, surface.At(i, j), expected);
            }
        }
    }
    return n;
}

// Laid out like a mask from TextMask of the block's size, so the two can be compared entry by
// entry. It looks at the left-aligned position and goes by colour alone, so a background pixel of
// that same colour counts as a letter.
std::vector<bool> LettersOnScreen(const Image& screen, const Scene& s, const Expected& e,
                                  COLORREF clr) {
    int cxBlock = e.w + 4;
    std::vector<bool> letters(static_cast<size_t>(cxBlock) * e.h, false);
    for (int j = 0; j < e.h; ++j) {
        for (int i = 0; i < cxBlock; ++i) {
            int x = s.px + kCaptionLeft + i, y = s.py + j;
            letters[static_cast<size_t>(j) * cxBlock + i] = ScreenAt(screen, x, y) == clr;
        }
    }
    return letters;
}

int Count(const std::vector<bool>& v) {
    return static_cast<int>(std::count(v.begin(), v.end(), true));
}

CaptionLook LookAtCaption(const Image& screen, HWND hDlg, HWND hGroup, COLORREF clrLetters) {
    CaptionLook look;
    look.rcBlock = CaptionBlock(hDlg, hGroup);
    const int cx = look.rcBlock.right - look.rcBlock.left;
    const int cy = look.rcBlock.bottom - look.rcBlock.top;
    look.cyText = cy;
    // The mask has exactly the block's size, so its pixel (i, j) belongs at rcBlock.left + i,
    // rcBlock.top + j of the dialog.
    const std::vector<bool> mask = TextMask(FontOf(hGroup), TextOf(hGroup), cx, cy, 0, 0);
    for (int j = 0; j < cy; ++j) {
        for (int i = 0; i < cx; ++i) {
            const int x = look.rcBlock.left + i, y = look.rcBlock.top + j;
            const bool bLetter = mask[static_cast<size_t>(j) * cx + i];
            const COLORREF expected = bLetter ? clrLetters : Stone(x, y);
            const COLORREF is = ScreenAt(screen, x, y);
            // Counts letter pixels that really show the letter colour, so a caller can tell a
            // caption that is there from one whose mask came out empty and so had no letters to
            // get wrong.
            look.nLetters += bLetter && is == clrLetters;
            if (is != expected && look.nWrong++ == 0) {
                look.first = Where(x, y, is, expected);
            }
        }
    }
    return look;
}

int FrameCornerDifferences(const Image& screen, HWND hDlg, HWND hGroup, int half,
                           std::string* pFirst) {
    const RECT rc = RectInParent(hDlg, hGroup);
    struct Pixel {
        int x, y;
        COLORREF clr;
    };
    // Positions are in the control's coordinates; only Stone needs the dialog's, since the tile
    // repeats from the dialog's origin.
    std::vector<Pixel> pixels;
    const FrameColumn frames = EnabledFrames();
    for (int x = 0; x < kCaptionLeft; ++x) {
        pixels.push_back({x, half - 1, Stone(rc.left + x, rc.top + half - 1)});
    }
    // Line k starts at (k, half + k), one pixel further in and down each time. With half = 6 the
    // grey one runs right from (1, 7) to the caption block and down column 1 to y = 17.
    for (int k = 0; k < 3; ++k) {
        for (int x = k; x < kCaptionLeft; ++x) {
            pixels.push_back({x, half + k, frames.clr[k][0]});
        }
        for (int y = half + k; y < half + 12; ++y) {
            pixels.push_back({k, y, frames.clr[k][0]});
        }
    }
    int nWrong = 0;
    for (const Pixel& p : pixels) {
        const COLORREF is = ScreenAt(screen, rc.left + p.x, rc.top + p.y);
        if (is != p.clr && nWrong++ == 0) {
            *pFirst = "control " + Where(p.x, p.y, is, p.clr);
        }
    }
    return nWrong;
}

std::ostream& operator<<(std::ostream& out, const LetterComparison& c) {
    return out << c.nSame << " of the system's " << c.nTheirs << " letter pixels, " << c.nOurs
               << " ours, " << c.Differing() << " differ";
}

// Slides their letters over ours and keeps the shift at which most pixels coincide, so the same
// text drawn a little apart still compares as equal. Only pixels of exactly clr count as letters.
LetterComparison CompareLetters(const Image& theirs, const RECT& rcTheirs, const Image& ours,
                                const RECT& rcOurs, COLORREF clr) {
    const auto pixels = [&](const Image& img, const RECT& rc) {
        std::vector<POINT> pts;
        for (int y = rc.top; y < rc.bottom; ++y) {
            for (int x = rc.left; x < rc.right; ++x) {
                if (img.Contains(x, y) && img.At(x, y) == clr) {
                    pts.push_back({x - rc.left, y - rc.top});
                }
            }
        }
        return pts;
    };
    const std::vector<POINT> ptsTheirs = pixels(theirs, rcTheirs);
    const std::vector<POINT> ptsOurs = pixels(ours, rcOurs);
    const int cx = rcOurs.right - rcOurs.left, cy = rcOurs.bottom - rcOurs.top;
    // A grid of our pixels makes each test below a single lookup instead of a search through the
    // list.
    std::vector<bool> isOurs(static_cast<size_t>(cx) * cy, false);
    for (const POINT& p : ptsOurs) {
        isOurs[static_cast<size_t>(p.y) * cx + p.x] = true;
    }
    LetterComparison best{static_cast<int>(ptsTheirs.size()), static_cast<int>(ptsOurs.size())};
    // Tries 17 by 49 shifts. With dx = 2 and dy = -1 their pixel (5, 3) is looked for at (7, 2) of
    // ours; one shifted out of our rectangle counts as not matched.
    for (int dy = -8; dy <= 8; ++dy) {
        for (int dx = -24; dx <= 24; ++dx) {
            int nSame = 0;
            for (const POINT& p : ptsTheirs) {
                const int x = p.x + dx, y = p.y + dy;
                nSame +=
                    x >= 0 && y >= 0 && x < cx && y < cy && isOurs[static_cast<size_t>(y) * cx + x];
            }
            // Strictly greater, so among equally good shifts the first one tried wins: the
            // topmost, then the leftmost.
            if (nSame > best.nSame) {
                best.nSame = nSame;
                best.dx = dx;
                best.dy = dy;
            }
        }
    }
    return best;
}
