#include "TileImage.h"

#include <cmath>
#include <algorithm>
#include <cstddef>

namespace TileImage {
namespace {

const int kStride = 76;  // 75 index bytes padded to a multiple of 4
const int kHeaderSize = 40;
const int kPaletteSize = 256 * 4;
const int kImageSize = kStride * kSize;
const int kFileHeaderSize = 14;

struct Rgb {
    int r, g, b;
};

// The Windows default palette keeps its 20 static colours at both ends.
const Rgb kFirstStatic[10] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                              {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                              {192, 220, 192}, {166, 202, 240}};
const Rgb kLastStatic[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                             {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                             {0, 255, 255},   {255, 255, 255}};

// Between them: a ramp of 20 greys, dense where the stone lives, then a 6x6x6 cube.
const int kGreyBase = 10;
const int kGreyCount = 20;
const int kGreyFirst = 56;
const int kGreyStep = 6;
const int kCubeBase = kGreyBase + kGreyCount;

int GreyLevel(int i) {
    return kGreyFirst + kGreyStep * i;
}

int CubeIndex(int r, int g, int b) {
    return kCubeBase + r * 36 + g * 6 + b;
}

Rgb PaletteEntry(int i) {
    if (i < 10)
        return kFirstStatic[i];
    if (i >= 246)
        return kLastStatic[i - 246];
    if (i < kCubeBase) {
        int v = GreyLevel(i - kGreyBase);
        return {v, v, v};
    }
    int c = i - kCubeBase;
    return {51 * (c / 36), 51 * (c / 6 % 6), 51 * (c % 6)};
}

// Our own generator, so the picture never depends on the C library's rand().
class Random {
public:
    explicit Random(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // Uniform in [0, 1).
    double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }
    int Below(int n) { return static_cast<int>(Unit() * n); }

private:
    std::uint32_t m_state;
};

// Smooth noise on a lattice that wraps at the tile size, so the tiles join without seams.
class WrappedNoise {
public:
    WrappedNoise(int cells, Random& rnd) : m_cells(cells), m_values(cells * cells) {
        for (double& v : m_values)
            v = rnd.Unit() * 2.0 - 1.0;
    }
    double At(int x, int y) const {
        double fx = x * m_cells / static_cast<double>(kSize);
        double fy = y * m_cells / static_cast<double>(kSize);
        int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        double tx = Smooth(fx - x0), ty = Smooth(fy - y0);
        int x1 = (x0 + 1) % m_cells, y1 = (y0 + 1) % m_cells;
        double top = Lattice(x0, y0) * (1 - tx) + Lattice(x1, y0) * tx;
        double bottom = Lattice(x0, y1) * (1 - tx) + Lattice(x1, y1) * tx;
        return top * (1 - ty) + bottom * ty;
    }

private:
    static double Smooth(double t) { return t * t * (3 - 2 * t); }
    double Lattice(int i, int j) const { return m_values[j * m_cells + i]; }
    int m_cells;
    std::vector<double> m_values;
};

int NearestGrey(double v) {
    int i = static_cast<int>(std::lround((v - kGreyFirst) / kGreyStep));
    if (i < 0)
        i = 0;
    if (i > kGreyCount - 1)
        i = kGreyCount - 1;
    return kGreyBase + i;
}

// Where a pixel lies relative to a lens-shaped groove from a to b.
struct GrooveHit {
    bool inside;
    double side;  // -1 at the upper wall, +1 at the lower wall
    double depth;
    double halfWidth;  // of the groove at this point along it
};

struct Groove {
    double ax, ay, bx, by;
    double halfWidth;

    GrooveHit Hit(int x, int y) const {
        double dx = bx - ax, dy = by - ay;
        double len = std::sqrt(dx * dx + dy * dy);
        double ux = dx / len, uy = dy / len;
        // Normal pointing down the picture, so negative offsets are the upper wall.
        double nx = -uy, ny = ux;
        if (ny < 0)
            nx = -nx, ny = -ny;
        double px = x - ax, py = y - ay;
        double t = (px * ux + py * uy) / len;
        double s = px * nx + py * ny;
        GrooveHit hit = {false, 0, 0, 0};
        if (t <= 0 || t >= 1)
            return hit;
        double h = halfWidth * std::sin(3.14159265358979 * t);
        if (std::fabs(s) > h + 0.5)
            return hit;
        hit.inside = true;
        hit.side = h > 0 ? s / (h + 0.5) : 0;
        hit.depth = (h + 0.5) - std::fabs(s);
        hit.halfWidth = h;
        return hit;
    }
};

// Rows top to bottom, as palette indices.
std::vector<std::uint8_t> Pixels() {
    Random rnd(0x5EED7113u);
    WrappedNoise broad(5, rnd), medium(15, rnd), fine(25, rnd);

    std::vector<double> level(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            double v = 97 + 6 * broad.At(x, y) + 7 * medium.At(x, y) + 6 * fine.At(x, y);
            v += (rnd.Unit() - 0.5) * 26;  // the granite's speckle
            level[y * kSize + x] = v;
        }
    }
    // Crystals: small dark and pale grains, a pixel or two across.
    for (int k = 0; k < 150; ++k) {
        int cx = rnd.Below(kSize), cy = rnd.Below(kSize);
        double delta = rnd.Unit() < 0.55 ? -22 - 10 * rnd.Unit() : 18 + 14 * rnd.Unit();
        int w = 1 + rnd.Below(2), h = 1 + rnd.Below(2);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                level[(cy + j) % kSize * kSize + (cx + i) % kSize] += delta;
    }

    std::vector<std::uint8_t> index(kSize * kSize);
    for (int p = 0; p < kSize * kSize; ++p) {
        double v = level[p];
        if (v < 62)
            v = 62;
        if (v > 146)
            v = 146;
        index[p] = static_cast<std::uint8_t>(NearestGrey(v));
    }

    const Groove grooves[2] = {{37, 37, 74, 0, 5.0}, {0, 37, 37, 74, 5.0}};
    auto inGroove = [&](int x, int y) {
        for (const Groove& g : grooves)
            if (g.Hit(x, y).inside)
                return true;
        return false;
    };

    // Muted mineral specks, one to three pixels each, every colour present.
    const int kSpeckColours[] = {
        CubeIndex(2, 1, 2), CubeIndex(3, 2, 3), CubeIndex(2, 1, 3),  // purple
        CubeIndex(2, 2, 1), CubeIndex(3, 3, 2), CubeIndex(1, 1, 0),  // olive
        CubeIndex(1, 2, 2), CubeIndex(2, 3, 3), CubeIndex(0, 1, 1),  // teal
        CubeIndex(3, 2, 2), CubeIndex(4, 3, 3), CubeIndex(2, 1, 1),  // rose
        CubeIndex(2, 2, 3), CubeIndex(3, 3, 4), CubeIndex(1, 1, 2),  // blue-grey
        CubeIndex(1, 2, 1), CubeIndex(2, 3, 2), CubeIndex(0, 1, 0),  // green
    };
    const int nColours = sizeof(kSpeckColours) / sizeof(kSpeckColours[0]);
    for (int k = 0; k < 72; ++k) {
        int cx = rnd.Below(kSize), cy = rnd.Below(kSize);
        if (inGroove(cx, cy))
            continue;
        std::uint8_t colour = static_cast<std::uint8_t>(kSpeckColours[k % nColours]);
        index[cy * kSize + cx] = colour;
        int extra = rnd.Below(3);
        for (int e = 0; e < extra; ++e) {
            int ex = (cx + rnd.Below(3) - 1 + kSize) % kSize;
            int ey = (cy + rnd.Below(3) - 1 + kSize) % kSize;
            if (!inGroove(ex, ey))
                index[ey * kSize + ex] = colour;
        }
    }

    // The grooves: a black line along the shadowed upper wall, a light one along the lit
    // lower wall, and a floor darker than the stone that brightens towards the lit side.
    const int kBlack = 0;
    const int kLight = 7;  // the static light grey
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            for (const Groove& g : grooves) {
                GrooveHit hit = g.Hit(x, y);
                if (!hit.inside)
                    continue;
                int p = y * kSize + x;
                // The light edges fade towards the narrow ends.
                if (hit.depth < 1.0) {
                    int light = hit.halfWidth > 2.5 ? kLight : NearestGrey(170);
                    index[p] = static_cast<std::uint8_t>(hit.side < 0 ? kBlack : light);
                } else if (hit.depth < 2.0) {
                    index[p] = static_cast<std::uint8_t>(
                        hit.side < 0 ? NearestGrey(56) : NearestGrey(140 + 6 * hit.halfWidth));
                } else {
                    double v = level[p] - 22 + 16 * hit.side;
                    if (v < 56)
                        v = 56;
                    if (v > 128)
                        v = 128;
                    index[p] = static_cast<std::uint8_t>(NearestGrey(v));
                }
            }
        }
    }
    return index;
}

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> DibBytes() {
    std::vector<std::uint8_t> dib(kHeaderSize + kPaletteSize + kImageSize, 0);
    Put32(dib, 0, kHeaderSize);
    Put32(dib, 4, kSize);
    Put32(dib, 8, kSize);  // positive: bottom row first
    Put16(dib, 12, 1);
    Put16(dib, 14, 8);
    Put32(dib, 16, 0);  // BI_RGB
    Put32(dib, 20, kImageSize);
    // Resolutions, colours used and important stay 0: a full 256-entry table.
    for (int i = 0; i < 256; ++i) {
        Rgb c = PaletteEntry(i);
        std::size_t at = kHeaderSize + 4 * i;
        dib[at] = static_cast<std::uint8_t>(c.b);
        dib[at + 1] = static_cast<std::uint8_t>(c.g);
        dib[at + 2] = static_cast<std::uint8_t>(c.r);
    }
    std::vector<std::uint8_t> pixels = Pixels();
    std::size_t bits = kHeaderSize + kPaletteSize;
    for (int y = 0; y < kSize; ++y) {
        int stored = kSize - 1 - y;
        for (int x = 0; x < kSize; ++x)
            dib[bits + stored * kStride + x] = pixels[y * kSize + x];
    }
    return dib;
}

std::vector<std::uint8_t> FileBytes() {
    std::vector<std::uint8_t> dib = DibBytes();
    // Sized in one go: GCC 12 warns falsely about inserting into a 14-byte vector.
    std::vector<std::uint8_t> file(kFileHeaderSize + dib.size(), 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, static_cast<std::uint32_t>(kFileHeaderSize + dib.size()));
    Put32(file, 10, kFileHeaderSize + kHeaderSize + kPaletteSize);
    std::copy(dib.begin(), dib.end(), file.begin() + kFileHeaderSize);
    return file;
}

}  // namespace TileImage
