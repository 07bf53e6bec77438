/*
 * Enlarges small pictures until single pixels can be seen, and draws marks over them. AddSeams and
 * AddOutline append marks in source pixels, and the two magnifiers scale picture and marks
 * together, so marks must be measured on the very image passed in, after any Crop. Later marks in
 * the list cover earlier ones.
 */
#include "Loupe.h"

#include <algorithm>

namespace {

constexpr uint32_t kGrid = 0x202020;

// Mixes each colour channel by itself and leaves the top byte zero. nOverPercent must be 0 to 100,
// or a channel could spill into the next: 100 under 255 at 35 gives (6500 + 8925) / 100 = 154.
uint32_t Blend(uint32_t under, uint32_t over, int nOverPercent) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int a = static_cast<int>((under >> shift) & 0xFF);
        int b = static_cast<int>((over >> shift) & 0xFF);
        out |= static_cast<uint32_t>((a * (100 - nOverPercent) + b * nOverPercent) / 100) << shift;
    }
    return out;
}

// Sets (or blends into) the pixels of one column x, or one row, of the magnified picture.
void Line(Image& image, bool bVertical, int nAt, int nFrom, int nTo, uint32_t clr, int nPercent) {
    const int nLength = bVertical ? image.height : image.width;
    const int nAcross = bVertical ? image.width : image.height;
    if (nAt < 0 || nAt >= nAcross) {
        return;
    }
    // nTo is exclusive, and clipping here lets callers pass ends that overshoot the picture.
    for (int i = std::max(nFrom, 0); i < std::min(nTo, nLength); ++i) {
        uint32_t& p = bVertical ? image.At(nAt, i) : image.At(i, nAt);
        p = nPercent >= 100 ? clr : Blend(p, clr, nPercent);
    }
}

// The remainder of a negative n is zero or negative, hence the added period: -62 with period 50
// gives -12, then 38. nPeriod must be positive.
int Wrap(int n, int nPeriod) {
    int r = n % nPeriod;
    return r < 0 ? r + nPeriod : r;
}

}  // namespace

void AddSeams(std::vector<Mark>& marks, const Image& source, int x0, int y0, int cxTile, int cyTile,
              uint32_t clr) {
    for (int x = Wrap(x0, cxTile); x <= source.width; x += cxTile) {
        marks.push_back({true, x, 0, source.height, clr, 0});
    }
    for (int y = Wrap(y0, cyTile); y <= source.height; y += cyTile) {
        marks.push_back({false, y, 0, source.width, clr, 0});
    }
}

// The last field picks the side of the edge on which Magnify draws, -1 before it and +1 after it,
// so the outline covers no pixel inside rc.
void AddOutline(std::vector<Mark>& marks, const RECT& rc, uint32_t clr) {
    marks.push_back({true, static_cast<int>(rc.left), rc.top, rc.bottom, clr, -1});
    marks.push_back({true, static_cast<int>(rc.right), rc.top, rc.bottom, clr, +1});
    marks.push_back({false, static_cast<int>(rc.top), rc.left, rc.right, clr, -1});
    marks.push_back({false, static_cast<int>(rc.bottom), rc.left, rc.right, clr, +1});
}

Image MagnifyWithGrid(const Image& source, int nCell, const std::vector<Mark>& marks) {
    const int nPitch = nCell + 1;
    // The extra 1 holds the closing grid line: 3 source pixels at nCell 4 give 16 columns, with
    // grid lines at 0, 5, 10 and 15.
    Image out(source.width * nPitch + 1, source.height * nPitch + 1, kGrid);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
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
    Image out(source.width * nScale, source.height * nScale);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            out.At(x, y) = source.At(x / nScale, y / nScale);
        }
    }
    for (const Mark& m : marks) {
        const int nAt = m.nAt * nScale;
        if (m.nSide == 0) {
            // A seam runs between two source pixels, so both neighbours are tinted: at scale 2 a
            // seam at 50 tints columns 99 and 100. At 0, Line drops column -1.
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

Image Crop(const Image& source, RECT rc) {
    rc.left = std::max<LONG>(rc.left, 0);
    rc.top = std::max<LONG>(rc.top, 0);
    rc.right = std::min<LONG>(rc.right, source.width);
    rc.bottom = std::min<LONG>(rc.bottom, source.height);
    if (rc.right <= rc.left || rc.bottom <= rc.top) {
        return Image();
    }
    Image out(rc.right - rc.left, rc.bottom - rc.top);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            out.At(x, y) = source.At(rc.left + x, rc.top + y);
        }
    }
    return out;
}

Image Stack(const std::vector<Image>& images, int nGap, uint32_t clrGap) {
    int cx = 0;
    int cy = 0;
    for (const Image& image : images) {
        cx = std::max(cx, image.width);
        cy += image.height;
    }
    // Gaps go only between images: heights 20 and 30 with a gap of 8 give 58. An empty list would
    // otherwise get a negative height.
    cy += images.empty() ? 0 : nGap * static_cast<int>(images.size() - 1);
    Image out(cx, cy, clrGap);
    int top = 0;
    for (const Image& image : images) {
        for (int y = 0; y < image.height; ++y) {
            std::copy_n(image.pixels.begin() + static_cast<size_t>(y) * image.width, image.width,
                        out.pixels.begin() + static_cast<size_t>(top + y) * cx);
        }
        top += image.height + nGap;
    }
    return out;
}
