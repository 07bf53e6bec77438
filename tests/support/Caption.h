// The custom group box as the user sees it on its tiled dialog: the caption block that must
// continue the stone behind its letters, and the frame half a caption down.
#pragma once

#include <windows.h>

#include <string>

#include "support/Pixels.h"

// The stone a tiled dialog shows at its client pixel (x, y): the tile repeated from the
// client origin.
COLORREF Stone(int x, int y);

struct CaptionLook {
    RECT rcBlock{};  // the block in the dialog's client area: the caption's extent, 2 more
                     // on each side, at (10, 0) of the control
    int cyText = 0;  // the caption's measured height in the control's font
    int nLetters = 0;
    int nWrong = 0;  // pixels that are not the stone where no letter is, or not the letter
                     // colour where one is
    std::string first;
};

// Compares the caption block on the screen image of hDlg's client area with the stone of
// the tile repeated from the dialog's origin and the caption drawn in clrLetters.
CaptionLook LookAtCaption(const Image& screen, HWND hDlg, HWND hGroup, COLORREF clrLetters);

// Pixels that differ from the enabled frame's top-left corner, left of the caption block:
// the three top lines (white, grey, black) at y = half, half + 1, half + 2 of the control,
// their left lines below, and the stone in the row above; the first one in *pFirst.
int FrameCornerDifferences(const Image& screen, HWND hDlg, HWND hGroup, int half,
                           std::string* pFirst);
