/*
 * Enlarges pictures by repeating pixels, draws marks on the result, and cuts or stacks pictures.
 * Marks are collected first, in source coordinates, by the functions that append seams and
 * outlines; a magnifier then scales them and draws them after the pixels, in list order, so a
 * later mark covers or blends over an earlier one. With a grid, marks replace grid lines and hide
 * no pixel; without one, they lie on the enlarged pixels themselves. Sources are only read, and
 * each result is a new Image.
 */
#include "outside/Loupe.h"

#include <algorithm>

namespace {

constexpr COLORREF kGrid = RGB(0x20, 0x20, 0x20);

// Mixes each 8-bit channel on its own, rounding down: 200 under 100 at 35 percent gives (200 * 65
// + 100 * 35) / 100 = 165.
COLORREF Blend(COLORREF under, COLORREF over, int nOverPercent) {
    COLORREF out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int a = static_cast<int>((under >> shift) & 0xFF);
        int b = static_cast<int>((over >> shift) & 0xFF);
        out |= static_cast<COLORREF>((a * (100 - nOverPercent) + b * nOverPercent) / 100) << shift;
    }
    return out;
}

// Sets (or blends into) the pixels of one column x, or one row, of the magnified picture.
void Line(Image& image, bool bVertical, int nAt, int nFrom, int nTo, COLORREF clr, int nPercent) {
    // Both directions are clipped to the picture, so callers may pass positions just outside it,
    // such as -1, and that part is dropped.
    const int nLength = bVertical ? image.cy : image.cx;
    const int nAcross = bVertical ? image.cx : image.cy;
    if (nAt < 0 || nAt >= nAcross) {
        return;
    }
    for (int i = std::max(nFrom, 0); i < std::min(nTo, nLength); ++i) {
        COLORREF& p = bVertical ? image.At(nAt, i) : image.At(i, nAt);
        p = nPercent >= 100 ? clr : Blend(p, clr, nPercent);
    }
}

}  // namespace

void AddSeams(std::vector<Mark>& marks, const Image& source, int x0, int y0, int cxTile, int cyTile,
              COLORREF clr) {
    // Starts at the first boundary at or after 0: x0 = -3 with tiles 8 wide gives 5, then 13, 21.
    // The end is inclusive because boundary source.cx is the right edge of the last column. The
    // periods must be above 0, or the wrap divides by zero.
    for (int x = WrapInTile(x0, cxTile); x <= source.cx; x += cxTile) {
        marks.push_back({true, x, 0, source.cy, clr, 0});
    }
    for (int y = WrapInTile(y0, cyTile); y <= source.cy; y += cyTile) {
        marks.push_back({false, y, 0, source.cx, clr, 0});
    }
}

void AddOutline(std::vector<Mark>& marks, const RECT& rc, COLORREF clr) {
    // The sides point away from the rectangle, so without a grid the lines cover its neighbours
    // and leave its own pixels visible.
    marks.push_back({true, static_cast<int>(rc.left), rc.top, rc.bottom, clr, -1});
    marks.push_back({true, static_cast<int>(rc.right), rc.top, rc.bottom, clr, +1});
    marks.push_back({false, static_cast<int>(rc.top), rc.left, rc.right, clr, -1});
    marks.push_back({false, static_cast<int>(rc.bottom), rc.left, rc.right, clr, +1});
}

Image MagnifyWithGrid(const Image& source, int nCell, const std::vector<Mark>& marks) {
    // With nCell 4 the pitch is 5: source column 2 fills columns 11 to 14, between the grid lines
    // at 10 and 15.
    const int nPitch = nCell + 1;
    Image out(source.cx * nPitch + 1, source.cy * nPitch + 1, kGrid);
    for (int y = 0; y < source.cy; ++y) {
        for (int x = 0; x < source.cx; ++x) {
            for (int j = 1; j <= nCell; ++j) {
                for (int i = 1; i <= nCell; ++i) {
                    out.At(x * nPitch + i, y * nPitch + j) = source.At(x, y);
                }
            }
        }
    }
    // On the grid lines, ends included, so that the lines of an outline meet at its corners.
    for (const Mark& m : marks) {
        Line(out, m.bVertical, m.nAt * nPitch, m.nFrom * nPitch, m.nTo * nPitch + 1, m.clr, 100);
    }
    return out;
}

Image Magnify(const Image& source, int nScale, const std::vector<Mark>& marks) {
    Image out(source.cx * nScale, source.cy * nScale);
    for (int y = 0; y < out.cy; ++y) {
        for (int x = 0; x < out.cx; ++x) {
            out.At(x, y) = source.At(x / nScale, y / nScale);
        }
    }
    for (const Mark& m : marks) {
        const int nAt = m.nAt * nScale;
        // At scale 4, a seam at boundary 3 tints columns 11 and 12. An outline from boundary 3 to
        // 5 takes columns 11 and 20, leaving the block's own 12 to 19 untouched.
        if (m.nSide == 0) {
            Line(out, m.bVertical, nAt - 1, m.nFrom * nScale, m.nTo * nScale, m.clr, 35);
            Line(out, m.bVertical, nAt, m.nFrom * nScale, m.nTo * nScale, m.clr, 35);
        } else {
            // One pixel beyond each end too, where the neighbouring edges run.
            Line(out, m.bVertical, m.nSide < 0 ? nAt - 1 : nAt, m.nFrom * nScale - 1,
                 m.nTo * nScale + 1, m.clr, 100);
        }
    }
    return out;
}

// rc is a copy, clipped here to the picture; if nothing is left of it, the result is empty.
Image Crop(const Image& source, RECT rc) {
    rc.left = std::max<LONG>(rc.left, 0);
    rc.top = std::max<LONG>(rc.top, 0);
    rc.right = std::min<LONG>(rc.right, source.cx);
    rc.bottom = std::min<LONG>(rc.bottom, source.cy);
    if (rc.right <= rc.left || rc.bottom <= rc.top) {
        return Image();
    }
    Image out(rc.right - rc.left, rc.bottom - rc.top);
    for (int y = 0; y < out.cy; ++y) {
        for (int x = 0; x < out.cx; ++x) {
            out.At(x, y) = source.At(rc.left + x, rc.top + y);
        }
    }
    return out;
}

Image Stack(const std::vector<Image>& images, int nGap, COLORREF clrGap) {
    int cx = 0;
    int cy = 0;
    for (const Image& image : images) {
        cx = std::max(cx, image.cx);
        cy += image.cy;
    }
    // Gaps lie only between pictures: heights 10 and 20 with a gap of 4 make 34 rows, the second
    // picture starting at row 14. The empty case is apart because size() - 1 is unsigned and would
    // wrap.
    cy += images.empty() ? 0 : nGap * static_cast<int>(images.size() - 1);
    Image out(cx, cy, clrGap);
    int top = 0;
    for (const Image& image : images) {
        for (int y = 0; y < image.cy; ++y) {
            // Only image.cx pixels are copied in each row, so beside a narrower picture clrGap
            // remains.
            std::copy_n(image.px.begin() + static_cast<size_t>(y) * image.cx, image.cx,
                        out.px.begin() + static_cast<size_t>(top + y) * cx);
        }
        top += image.cy + nGap;
    }
    return out;
}
