#include "IconImage.h"

#include <cstddef>
#include <cstring>

namespace IconImage {
namespace {

// The standard 16-colour VGA palette, as blue, green, red.
const std::uint8_t kVga[16][3] = {
    {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0}, {128, 0, 128},
    {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},     {0, 255, 0}, {0, 255, 255},
    {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
};

enum Colour {
    kBlack = 0,
    kNavy = 4,
    kTeal = 6,
    kSilver = 7,
    kBlue = 12,
    kCyan = 14,
    kWhite = 15,
};

class Canvas {
public:
    explicit Canvas(int size, int fill) : m_size(size), m_pixels(size * size, fill) {}
    int Size() const { return m_size; }
    int At(int x, int y) const { return m_pixels[y * m_size + x]; }
    void Set(int x, int y, int colour) {
        if (x >= 0 && y >= 0 && x < m_size && y < m_size)
            m_pixels[y * m_size + x] = colour;
    }
    void Fill(int x0, int y0, int x1, int y1, int colour) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                Set(x, y, colour);
    }
    void Frame(int x0, int y0, int x1, int y1, int colour) {
        Fill(x0, y0, x1, y0, colour);
        Fill(x0, y1, x1, y1, colour);
        Fill(x0, y0, x0, y1, colour);
        Fill(x1, y0, x1, y1, colour);
    }
    // Rows of '#' marks drawn in colour at (x, y).
    void Stamp(int x, int y, const char* const* rows, int count, int colour) {
        for (int j = 0; j < count; ++j)
            for (int i = 0; rows[j][i]; ++i)
                if (rows[j][i] == '#')
                    Set(x + i, y + j, colour);
    }

private:
    int m_size;
    std::vector<int> m_pixels;
};

// Heavy letters for the word on the large icon, 8 rows high, baseline at the bottom.
struct Glyph {
    const char* rows[8];
};

const Glyph kD = {{"#####.", "######", "##..##", "##..##", "##..##", "##..##", "######", "#####."}};
const Glyph kE = {{"", "", "", ".###.", "##.##", "#####", "##...", ".####"}};
const Glyph kM = {{"", "", "", "######.", "#######", "##.#.##", "##.#.##", "##.#.##"}};
const Glyph kO = {{"", "", "", ".###.", "##.##", "##.##", "##.##", ".###."}};

// Draws a glyph slanted to the right: each row two lines higher moves one pixel on.
int DrawSlanted(Canvas& c, int x, int baseline, const Glyph& g) {
    int width = 0;
    for (int j = 0; j < 8; ++j) {
        int shift = (7 - j) / 3;
        for (int i = 0; g.rows[j][i]; ++i) {
            if (g.rows[j][i] == '#')
                c.Set(x + i + shift, baseline - 7 + j, kBlack);
            if (i + 1 > width)
                width = i + 1;
        }
    }
    return width;
}

Canvas LargeEmblem() {
    Canvas c(32, kTeal);
    // An etched frame: a black line with a light grey one inside and below it.
    c.Frame(2, 3, 28, 19, kBlack);
    c.Frame(3, 4, 29, 20, kSilver);
    // The top edge gives way to a caption of glyph-like marks.
    c.Fill(5, 2, 17, 5, kTeal);
    static const char* const kCaption[] = {
        "#.#.##..##.##",
        "###.#.#.#..#.",
        "#.#.##..##.##",
    };
    c.Stamp(5, 2, kCaption, 3, kBlack);
    // Below the frame, the word in heavy slanted letters.
    const int baseline = 29;
    int x = 2;
    x += DrawSlanted(c, x, baseline, kD) + 1;
    x += DrawSlanted(c, x, baseline, kE) + 1;
    x += DrawSlanted(c, x, baseline, kM) + 1;
    DrawSlanted(c, x, baseline, kO);
    return c;
}

Canvas SmallEmblem() {
    Canvas c(16, kNavy);
    c.Fill(0, 10, 15, 15, kBlue);
    // Three blocks stacked as a pyramid, each black with a white top, a gap between them.
    const int blocks[3][2] = {{1, 9}, {9, 9}, {5, 2}};
    for (const auto& b : blocks) {
        c.Fill(b[0], b[1], b[0] + 5, b[1] + 5, kBlack);
        c.Fill(b[0], b[1], b[0] + 5, b[1], kWhite);
    }
    // Cyan strokes rising beside the top block and one under the base.
    for (int i = 0; i < 3; ++i) {
        c.Set(1 + i, 6 - i, kCyan);
        c.Set(14 - i, 6 - i, kCyan);
    }
    c.Fill(0, 15, 15, 15, kCyan);
    return c;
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

std::vector<std::uint8_t> ImageBytes(int size) {
    Canvas c = size == 16 ? SmallEmblem() : LargeEmblem();
    const int n = c.Size();
    const int xorStride = (n / 2 + 3) / 4 * 4;
    const int andStride = (n / 8 + 3) / 4 * 4;
    const int xorSize = xorStride * n;
    const int andSize = andStride * n;
    std::vector<std::uint8_t> img(40 + 64 + xorSize + andSize, 0);
    Put32(img, 0, 40);
    Put32(img, 4, n);
    Put32(img, 8, 2 * n);  // colour bits and mask together
    Put16(img, 12, 1);
    Put16(img, 14, 4);
    Put32(img, 20, xorSize + andSize);
    for (int i = 0; i < 16; ++i)
        std::memcpy(&img[40 + 4 * i], kVga[i], 3);
    std::size_t bits = 40 + 64;
    for (int y = 0; y < n; ++y) {
        std::size_t row = bits + static_cast<std::size_t>(n - 1 - y) * xorStride;
        for (int x = 0; x < n; x += 2)
            img[row + x / 2] = static_cast<std::uint8_t>(c.At(x, y) << 4 | c.At(x + 1, y));
    }
    // The AND mask stays all zero: every pixel is opaque.
    return img;
}

std::vector<std::uint8_t> FileBytes() {
    const int sizes[2] = {32, 16};
    std::vector<std::uint8_t> images[2] = {ImageBytes(sizes[0]), ImageBytes(sizes[1])};
    std::vector<std::uint8_t> file(6 + 16 * 2, 0);
    Put16(file, 2, 1);  // type: icon
    Put16(file, 4, 2);
    std::size_t offset = file.size();
    for (int i = 0; i < 2; ++i) {
        std::size_t e = 6 + 16 * i;
        file[e] = static_cast<std::uint8_t>(sizes[i]);
        file[e + 1] = static_cast<std::uint8_t>(sizes[i]);
        file[e + 2] = 16;
        Put16(file, e + 4, 1);
        Put16(file, e + 6, 4);
        Put32(file, e + 8, static_cast<std::uint32_t>(images[i].size()));
        Put32(file, e + 12, static_cast<std::uint32_t>(offset));
        offset += images[i].size();
    }
    for (const auto& img : images)
        file.insert(file.end(), img.begin(), img.end());
    return file;
}

}  // namespace IconImage
