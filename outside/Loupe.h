// Magnified views of a picture of the screen, with lines between pixels that show where
// something lies: the seams of a tiling, the edge of a block.
#pragma once

#include <windows.h>

#include <vector>

#include "outside/Image.h"

// A line along pixel boundaries of the source picture. A vertical one at boundary nAt runs
// between source columns nAt - 1 and nAt, along rows nFrom to nTo (exclusive); a horizontal
// one likewise between rows. Where there is no grid to draw it on, it is laid over the
// pixels beside the boundary: faintly over both (nSide 0), or over the one before (-1) or
// after (+1) it.
struct Mark {
    bool bVertical;
    int nAt;
    int nFrom;
    int nTo;
    COLORREF clr;
    int nSide;
};

// Every boundary, faint, where the tiling of period cxTile x cyTile, anchored at source (x0, y0),
// starts a new tile, across the whole source.
void AddSeams(std::vector<Mark>& marks, const Image& source, int x0, int y0, int cxTile, int cyTile,
              COLORREF clr);
// The four edges of rc, in source pixels, laid outside it.
void AddOutline(std::vector<Mark>& marks, const RECT& rc, COLORREF clr);

// Each pixel as a square of nCell pixels with a one-pixel grid line after it, and one before
// the first: the picture is n * (nCell + 1) + 1 pixels across. Marks colour the grid lines.
Image MagnifyWithGrid(const Image& source, int nCell, const std::vector<Mark>& marks);
// Each pixel as a square of nScale pixels with no grid; marks one pixel wide beside their
// boundaries.
Image Magnify(const Image& source, int nScale, const std::vector<Mark>& marks);

// A rectangle of the picture; the part of rc outside it is left out.
Image Crop(const Image& source, RECT rc);
// Pictures one below the other, left-aligned, nGap rows of clrGap between them.
Image Stack(const std::vector<Image>& images, int nGap, COLORREF clrGap);
