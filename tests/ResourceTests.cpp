// Reads the resources back out of the built Velmora.exe and checks them field by field.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CommittedFiles.h"
#include "IconImage.h"
#include "TileImage.h"
#include "resource.h"

#ifndef VELMORA_EXE
#error "VELMORA_EXE must name the built Velmora.exe"
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;

const WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

Bytes ResourceBytes(HMODULE module, LPCSTR type, int id, WORD language) {
    HRSRC found = FindResourceExA(module, type, MAKEINTRESOURCEA(id), language);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(module, found);
    const auto* data = static_cast<const std::uint8_t*>(LockResource(loaded));
    if (!data)
        return {};
    return Bytes(data, data + SizeofResource(module, found));
}

// Little-endian reads that fail the test instead of running off the end.
class Reader {
public:
    explicit Reader(const Bytes& bytes) : m_bytes(bytes) {}
    std::size_t Pos() const { return m_pos; }
    void Seek(std::size_t pos) { m_pos = pos; }
    bool Ok() const { return m_ok; }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Take(1)); }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Take(2)); }
    std::uint32_t DWord() { return static_cast<std::uint32_t>(Take(4)); }
    std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
    void Align4() { m_pos = (m_pos + 3) & ~static_cast<std::size_t>(3); }
    std::wstring String() {
        std::wstring s;
        while (m_ok) {
            wchar_t c = static_cast<wchar_t>(Word());
            if (!c)
                break;
            s += c;
        }
        return s;
    }

private:
    std::uint32_t Take(int n) {
        if (m_pos + n > m_bytes.size()) {
            m_ok = false;
            m_pos = m_bytes.size();
            return 0;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<std::uint32_t>(m_bytes[m_pos + i]) << (8 * i);
        m_pos += n;
        return v;
    }
    const Bytes& m_bytes;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

// A dialog template field that is either empty, an ordinal (0xFFFF, n) or a string.
struct NameOrId {
    bool ordinal = false;
    std::uint16_t id = 0;
    std::wstring text;

    static NameOrId Ord(std::uint16_t n) { return {true, n, L""}; }
    static NameOrId Str(const std::wstring& s) { return {false, 0, s}; }
    bool operator==(const NameOrId& o) const {
        return ordinal == o.ordinal && id == o.id && text == o.text;
    }
};

std::string Narrow(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

void PrintTo(const NameOrId& n, std::ostream* os) {
    if (n.ordinal)
        *os << "ordinal " << n.id;
    else
        *os << '"' << Narrow(n.text) << '"';
}

NameOrId ReadNameOrId(Reader& r) {
    std::uint16_t first = r.Word();
    if (first == 0xFFFF)
        return NameOrId::Ord(r.Word());
    r.Seek(r.Pos() - 2);
    return NameOrId::Str(r.String());
}

struct DialogItem {
    std::uint32_t helpId = 0, exStyle = 0, style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t id = 0;
    NameOrId cls, text;
    std::uint16_t extraCount = 0;
};

struct DialogTemplate {
    bool extended = false;
    std::uint32_t helpId = 0, exStyle = 0, style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    NameOrId menu, cls;
    std::wstring caption;
    std::uint16_t pointSize = 0, weight = 0;
    std::uint8_t italic = 0, charset = 0;
    std::wstring face;
    std::vector<DialogItem> items;
    bool complete = false;  // every byte read, none missing, nothing left over
};

DialogTemplate ParseDialog(const Bytes& bytes) {
    DialogTemplate d;
    Reader r(bytes);
    std::uint16_t count = 0;
    if (r.Word() == 1 && r.Word() == 0xFFFF) {
        d.extended = true;
        d.helpId = r.DWord();
        d.exStyle = r.DWord();
        d.style = r.DWord();
    } else {
        r.Seek(0);
        d.style = r.DWord();
        d.exStyle = r.DWord();
    }
    count = r.Word();
    d.x = r.Short();
    d.y = r.Short();
    d.cx = r.Short();
    d.cy = r.Short();
    d.menu = ReadNameOrId(r);
    d.cls = ReadNameOrId(r);
    d.caption = r.String();
    if (d.style & DS_SETFONT) {
        d.pointSize = r.Word();
        if (d.extended) {
            d.weight = r.Word();
            d.italic = r.Byte();
            d.charset = r.Byte();
        }
        d.face = r.String();
    }
    for (int i = 0; i < count && r.Ok(); ++i) {
        r.Align4();
        DialogItem item;
        if (d.extended) {
            item.helpId = r.DWord();
            item.exStyle = r.DWord();
            item.style = r.DWord();
        } else {
            item.style = r.DWord();
            item.exStyle = r.DWord();
        }
        item.x = r.Short();
        item.y = r.Short();
        item.cx = r.Short();
        item.cy = r.Short();
        item.id = d.extended ? r.DWord() : r.Word();
        item.cls = ReadNameOrId(r);
        item.text = ReadNameOrId(r);
        item.extraCount = r.Word();
        r.Seek(r.Pos() + item.extraCount);
        d.items.push_back(item);
    }
    d.complete = r.Ok() && r.Pos() == bytes.size();
    return d;
}

const std::uint16_t kButton = 0x0080;
const std::uint16_t kStatic = 0x0082;

struct ExpectedControl {
    const char* label;
    std::uint32_t id;
    std::uint16_t cls;
    NameOrId text;
    std::uint32_t style;
    int x, y, cx, cy;
};

void ExpectControls(const DialogTemplate& d, const std::vector<ExpectedControl>& expected) {
    ASSERT_EQ(d.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ExpectedControl& e = expected[i];
        const DialogItem& item = d.items[i];
        SCOPED_TRACE(std::string("control ") + std::to_string(i + 1) + ": " + e.label);
        EXPECT_EQ(item.id, e.id);
        EXPECT_EQ(item.cls, NameOrId::Ord(e.cls));
        EXPECT_EQ(item.text, e.text);
        EXPECT_EQ(item.style, e.style) << std::hex << item.style;
        EXPECT_EQ(item.exStyle, 0u);
        EXPECT_EQ(item.helpId, 0u);
        EXPECT_EQ(item.extraCount, 0u);
        EXPECT_EQ(item.x, e.x);
        EXPECT_EQ(item.y, e.y);
        EXPECT_EQ(item.cx, e.cx);
        EXPECT_EQ(item.cy, e.cy);
    }
}

// The version block: a tree of (length, value length, type, key, value, children) nodes.
struct VersionNode {
    std::wstring key;
    std::uint16_t type = 0;
    Bytes value;        // binary value
    std::wstring text;  // text value, without its terminator
    std::vector<VersionNode> children;
};

bool ParseVersionNode(const Bytes& bytes, std::size_t at, VersionNode& node, std::size_t& end) {
    Reader r(bytes);
    r.Seek(at);
    std::uint16_t length = r.Word();
    std::uint16_t valueLength = r.Word();
    node.type = r.Word();
    node.key = r.String();
    r.Align4();
    end = at + length;
    if (!r.Ok() || length < 6 || end > bytes.size())
        return false;
    if (node.type == 1) {
        std::size_t valueEnd = r.Pos() + 2 * valueLength;
        while (r.Pos() < valueEnd && r.Ok()) {
            wchar_t c = static_cast<wchar_t>(r.Word());
            if (c)
                node.text += c;
        }
    } else {
        for (int i = 0; i < valueLength; ++i)
            node.value.push_back(r.Byte());
    }
    r.Align4();
    while (r.Ok() && r.Pos() < end) {
        VersionNode child;
        std::size_t childEnd = 0;
        if (!ParseVersionNode(bytes, r.Pos(), child, childEnd))
            return false;
        node.children.push_back(child);
        r.Seek(childEnd);
        r.Align4();
    }
    return r.Ok();
}

const VersionNode* Child(const VersionNode& node, const std::wstring& key) {
    for (const VersionNode& c : node.children)
        if (c.key == key)
            return &c;
    return nullptr;
}

std::uint32_t Le32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t Le16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// The 20 static colours of the Windows default palette, as red, green, blue.
const std::uint8_t kStaticFirst[10][3] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
const std::uint8_t kStaticLast[10][3] = {
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};

// The standard 16-colour VGA palette, as red, green, blue.
const std::uint8_t kVga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                  {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                  {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                  {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

const std::wstring kCredit = L"By Mara Quill, Velmora Works";
const std::wstring kPublisher = L"Velmora Works";

class ExeResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_module = LoadLibraryExA(VELMORA_EXE, nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    }
    static void TearDownTestSuite() {
        if (s_module)
            FreeLibrary(s_module);
        s_module = nullptr;
    }
    void SetUp() override { ASSERT_NE(s_module, nullptr) << "cannot open " << VELMORA_EXE; }

    static Bytes Get(LPCSTR type, int id) { return ResourceBytes(s_module, type, id, kEnglishUs); }

    static HMODULE s_module;
};

HMODULE ExeResources::s_module = nullptr;

TEST_F(ExeResources, MainDialogTemplateHeader) {
    Bytes bytes = Get(RT_DIALOG, IDD_MAIN_DIALOG);
    ASSERT_FALSE(bytes.empty());
    DialogTemplate d = ParseDialog(bytes);
    EXPECT_TRUE(d.complete);
    EXPECT_TRUE(d.extended);
    EXPECT_EQ(d.helpId, 0u);
    EXPECT_EQ(d.exStyle, 0x00040000u);
    EXPECT_EQ(d.style, 0x90C800C0u) << std::hex << d.style;
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
    EXPECT_EQ(d.cx, 185);
    EXPECT_EQ(d.cy, 105);
    EXPECT_EQ(d.menu, NameOrId::Str(L""));
    EXPECT_EQ(d.cls, NameOrId::Str(L""));
    EXPECT_EQ(d.caption, L"Custom GroupBox Painting Demo");
    EXPECT_EQ(d.pointSize, 8);
    EXPECT_EQ(d.weight, 0);
    EXPECT_EQ(d.italic, 0);
    EXPECT_EQ(d.charset, DEFAULT_CHARSET);
    EXPECT_EQ(d.face, L"MS Sans Serif");
}

TEST_F(ExeResources, MainDialogControls) {
    DialogTemplate d = ParseDialog(Get(RT_DIALOG, IDD_MAIN_DIALOG));
    const std::vector<ExpectedControl> expected = {
        {"Exit button", IDCANCEL, kButton, NameOrId::Str(L"&Exit"), 0x50010000, 130, 85, 50, 15},
        {"custom group box", IDC_CUSTOM_GROUP, kButton, NameOrId::Str(L"Custom-Painted Group Box"),
         0x50000007, 5, 5, 175, 30},
        {"check box", IDC_ENABLE_GROUPS, kButton, NameOrId::Str(L"&Enable Groupboxes"), 0x50010003,
         5, 70, 80, 10},
        {"default group box", IDC_DEFAULT_GROUP, kButton,
         NameOrId::Str(L"Default-Painted Group Box"), 0x50000007, 5, 35, 175, 30},
        {"custom explanation", 0xFFFFFFFF, kStatic, NameOrId::Str(L"Our \"custom\" group box..."),
         0x50020000, 15, 20, 155, 8},
        {"default explanation", 0xFFFFFFFF, kStatic,
         NameOrId::Str(L"A \"default\", or standard-painted group box..."), 0x50020000, 15, 50, 160,
         8},
        {"Set Text Color button", IDC_SET_TEXT_COLOR, kButton, NameOrId::Str(L"&Set Text Color"),
         0x50010000, 5, 85, 50, 15},
        {"colour swatch", IDC_COLOR_SWATCH, kStatic, NameOrId::Str(L""), 0x50000112, 60, 85, 20,
         15},
    };
    ExpectControls(d, expected);
}

TEST_F(ExeResources, AboutBoxTemplate) {
    Bytes bytes = Get(RT_DIALOG, IDD_ABOUTBOX);
    ASSERT_FALSE(bytes.empty());
    DialogTemplate d = ParseDialog(bytes);
    EXPECT_TRUE(d.complete);
    EXPECT_FALSE(d.extended);
    EXPECT_EQ(d.style, 0x80C800C0u) << std::hex << d.style;
    EXPECT_EQ(d.exStyle, 0u);
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
    EXPECT_EQ(d.cx, 217);
    EXPECT_EQ(d.cy, 55);
    EXPECT_EQ(d.menu, NameOrId::Str(L""));
    EXPECT_EQ(d.cls, NameOrId::Str(L""));
    EXPECT_EQ(d.caption, L"About Velmora");
    EXPECT_EQ(d.pointSize, 8);
    EXPECT_EQ(d.face, L"MS Sans Serif");

    // A standard template stores the id in 16 bits: none is 0xFFFF.
    const std::vector<ExpectedControl> expected = {
        {"icon", 0xFFFF, kStatic, NameOrId::Ord(IDR_MAINFRAME), 0x50000003, 11, 17, 20, 20},
        {"version line", 0xFFFF, kStatic, NameOrId::Str(L"Custom Group Box Control Version 1.0"),
         0x50020081, 40, 10, 125, 8},
        {"credit line", 0xFFFF, kStatic, NameOrId::Str(kCredit), 0x50020001, 40, 25, 119, 8},
        {"OK button", IDOK, kButton, NameOrId::Str(L"OK"), 0x50030001, 178, 7, 32, 14},
    };
    ExpectControls(d, expected);
}

TEST_F(ExeResources, AboutBoxTextsFitTheirControls) {
    // Lay the About box out with its own font and check every text line fits on one line.
    Bytes bytes = Get(RT_DIALOG, IDD_ABOUTBOX);
    ASSERT_FALSE(bytes.empty());
    HWND dlg = CreateDialogIndirectParamA(
        GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
        [](HWND, UINT, WPARAM, LPARAM) CALLBACK -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dlg, nullptr);
    HWND child = GetWindow(dlg, GW_CHILD);
    int texts = 0;
    for (; child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[16] = {};
        GetClassNameA(child, cls, sizeof cls);
        if (lstrcmpiA(cls, "Static") != 0 ||
            (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            continue;
        char text[128] = {};
        GetWindowTextA(child, text, sizeof text);
        SCOPED_TRACE(text);
        RECT client;
        GetClientRect(child, &client);
        HDC dc = GetDC(child);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)));
        RECT need = {0, 0, 0, 0};
        UINT prefix = (GetWindowLongA(child, GWL_STYLE) & SS_NOPREFIX) ? DT_NOPREFIX : 0;
        DrawTextA(dc, text, -1, &need, DT_CALCRECT | DT_SINGLELINE | prefix);
        char face[LF_FACESIZE] = {};
        GetTextFaceA(dc, sizeof face, face);
        SelectObject(dc, old);
        ReleaseDC(child, dc);
        // Laid out for the raster MS Sans Serif (Wine's sserife.fon in the test prefix).
        EXPECT_LE(need.right, client.right) << "font " << face;
        EXPECT_LE(need.bottom, client.bottom) << "font " << face;
        ++texts;
    }
    EXPECT_EQ(texts, 2);
    DestroyWindow(dlg);
}

TEST_F(ExeResources, AboutMenuString) {
    // Strings live in blocks of 16: string 101 is entry 5 of block 7.
    Bytes block = Get(RT_STRING, IDS_ABOUTBOX / 16 + 1);
    ASSERT_FALSE(block.empty());
    Reader r(block);
    std::vector<std::wstring> entries;
    for (int i = 0; i < 16; ++i) {
        std::uint16_t length = r.Word();
        std::wstring s;
        for (int k = 0; k < length; ++k)
            s += static_cast<wchar_t>(r.Word());
        entries.push_back(s);
    }
    ASSERT_TRUE(r.Ok());
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i], i == IDS_ABOUTBOX % 16 ? L"&About Velmora..." : L"");
    }
    char loaded[64] = {};
    EXPECT_EQ(LoadStringA(s_module, IDS_ABOUTBOX, loaded, sizeof loaded), 17);
    EXPECT_STREQ(loaded, "&About Velmora...");
}

TEST_F(ExeResources, TileBitmapHeader) {
    Bytes dib = Get(RT_BITMAP, IDB_TILE);
    ASSERT_EQ(dib.size(), 6764u);
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.data(), sizeof h);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 75);
    EXPECT_EQ(h.biHeight, 75);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(h.biSizeImage, 5700u);
    EXPECT_EQ(h.biXPelsPerMeter, 0);
    EXPECT_EQ(h.biYPelsPerMeter, 0);
    EXPECT_EQ(h.biClrUsed, 0u);
    EXPECT_EQ(h.biClrImportant, 0u);
    EXPECT_EQ(40u + 256 * 4 + h.biSizeImage, dib.size());
}

TEST_F(ExeResources, TilePaletteKeepsTheStaticColoursAtBothEnds) {
    Bytes dib = Get(RT_BITMAP, IDB_TILE);
    ASSERT_EQ(dib.size(), 6764u);
    auto entry = [&](int i) { return &dib[40 + 4 * i]; };
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entry(i)[2], kStaticFirst[i][0]);
        EXPECT_EQ(entry(i)[1], kStaticFirst[i][1]);
        EXPECT_EQ(entry(i)[0], kStaticFirst[i][2]);
        EXPECT_EQ(entry(246 + i)[2], kStaticLast[i][0]);
        EXPECT_EQ(entry(246 + i)[1], kStaticLast[i][1]);
        EXPECT_EQ(entry(246 + i)[0], kStaticLast[i][2]);
    }
    int greys = 0;
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(entry(i)[3], 0) << "reserved byte of entry " << i;
        if (i >= 10 && i < 246 && entry(i)[0] == entry(i)[1] && entry(i)[1] == entry(i)[2])
            ++greys;
    }
    // Between the ends: a ramp of greys and a colour cube.
    std::set<std::uint32_t> distinct;
    for (int i = 10; i < 246; ++i)
        distinct.insert(Le32(dib, 40 + 4 * i));
    EXPECT_GE(greys, 10);
    EXPECT_LE(greys, 40);
    EXPECT_GE(distinct.size(), 216u);
}

// Distance from (x, y) to the segment from (ax, ay) to (bx, by), in top-down pixel rows.
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    double t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    double ex = ax + t * dx - x, ey = ay + t * dy - y;
    return std::sqrt(ex * ex + ey * ey);
}

TEST_F(ExeResources, TilePixelsLookLikeGroovedGranite) {
    Bytes dib = Get(RT_BITMAP, IDB_TILE);
    ASSERT_EQ(dib.size(), 6764u);
    const std::size_t bits = 40 + 1024;
    std::set<int> used;
    double brightness = 0;
    int midGreys = 0, coloured = 0, outline = 0, outlineOffGrooves = 0;
    int onRising = 0, onFalling = 0;
    for (int row = 0; row < 75; ++row) {
        const std::uint8_t* line = &dib[bits + 76 * row];
        EXPECT_EQ(line[75], 0) << "padding of stored row " << row;
        int y = 74 - row;  // rows are stored bottom first
        for (int x = 0; x < 75; ++x) {
            int index = line[x];
            used.insert(index);
            int b = dib[40 + 4 * index], g = dib[41 + 4 * index], r = dib[42 + 4 * index];
            double v = (r + g + b) / 3.0;
            brightness += v;
            bool grey = r == g && g == b;
            if (grey && v >= 77 && v <= 134)
                ++midGreys;
            if (!grey)
                ++coloured;
            // The black and light outlines belong to the grooves and nowhere else.
            if (grey && (v == 0 || v >= 165)) {
                ++outline;
                double rising = SegmentDistance(x, y, 37, 37, 74, 0);
                double falling = SegmentDistance(x, y, 0, 37, 37, 74);
                if (rising < 7)
                    ++onRising;
                if (falling < 7)
                    ++onFalling;
                if (rising >= 7 && falling >= 7)
                    ++outlineOffGrooves;
            }
        }
    }
    const double pixels = 75.0 * 75.0;
    EXPECT_EQ(used.size(), 40u);
    EXPECT_NEAR(brightness / pixels, 97, 8);
    EXPECT_GT(midGreys / pixels, 0.7);
    EXPECT_GT(coloured, 20);
    EXPECT_LT(coloured / pixels, 0.05);
    EXPECT_EQ(outlineOffGrooves, 0) << "of " << outline;
    EXPECT_GT(onRising, 40);
    EXPECT_GT(onFalling, 40);
}

TEST_F(ExeResources, TileBitmapIsTheGeneratorsOutput) {
    Bytes dib = Get(RT_BITMAP, IDB_TILE);
    EXPECT_TRUE(dib == TileImage::DibBytes());
}

TEST_F(ExeResources, IconGroupListsTwoSixteenColourImages) {
    Bytes group = Get(RT_GROUP_ICON, IDR_MAINFRAME);
    ASSERT_EQ(group.size(), 6u + 2 * 14);
    EXPECT_EQ(Le16(group, 0), 0);
    EXPECT_EQ(Le16(group, 2), 1);  // icons, not cursors
    EXPECT_EQ(Le16(group, 4), 2);
    const int sizes[2] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i]);
        std::size_t e = 6 + 14 * i;
        EXPECT_EQ(group[e], sizes[i]);
        EXPECT_EQ(group[e + 1], sizes[i]);
        EXPECT_EQ(group[e + 2], 16);  // colours
        EXPECT_EQ(group[e + 3], 0);
        EXPECT_EQ(Le16(group, e + 4), 1);  // planes
        EXPECT_EQ(Le16(group, e + 6), 4);  // bits per pixel
        std::uint16_t id = Le16(group, e + 12);
        EXPECT_EQ(id, i + 1);
        Bytes image = Get(RT_ICON, id);
        EXPECT_EQ(Le32(group, e + 8), image.size());
    }
}

TEST_F(ExeResources, IconImages) {
    struct Case {
        int size;
        std::vector<int> colours;  // VGA indices the picture must show
        int ground;                // its most frequent colour
    };
    const Case cases[] = {
        {32, {0, 6, 7}, 6},           // teal field, black and light grey etching
        {16, {0, 4, 12, 14, 15}, 4},  // black and white blocks, cyan, on dark blue and blue
    };
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.size);
        Bytes image = Get(RT_ICON, i + 1);
        const int n = c.size;
        const std::size_t xorStride = (n / 2 + 3) / 4 * 4, andStride = (n / 8 + 3) / 4 * 4;
        ASSERT_EQ(image.size(), 40 + 64 + (xorStride + andStride) * n);
        EXPECT_EQ(Le32(image, 0), 40u);
        EXPECT_EQ(static_cast<int>(Le32(image, 4)), n);
        EXPECT_EQ(static_cast<int>(Le32(image, 8)), 2 * n);
        EXPECT_EQ(Le16(image, 12), 1);
        EXPECT_EQ(Le16(image, 14), 4);
        EXPECT_EQ(Le32(image, 16), static_cast<std::uint32_t>(BI_RGB));
        for (int k = 0; k < 16; ++k) {
            const std::uint8_t* p = &image[40 + 4 * k];
            EXPECT_TRUE(p[2] == kVga[k][0] && p[1] == kVga[k][1] && p[0] == kVga[k][2] && p[3] == 0)
                << "palette entry " << k;
        }
        const std::size_t mask = 40 + 64 + xorStride * n;
        int masked = 0;
        for (std::size_t k = mask; k < image.size(); ++k)
            masked += image[k] != 0;
        EXPECT_EQ(masked, 0);
        int count[16] = {};
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                std::uint8_t b = image[104 + y * xorStride + x / 2];
                ++count[x % 2 ? b & 15 : b >> 4];
            }
        for (int colour : c.colours)
            EXPECT_GT(count[colour], 0) << "colour " << colour;
        for (int k = 0; k < 16; ++k)
            EXPECT_LE(count[k], count[c.ground]) << "colour " << k << " outnumbers the ground";
        EXPECT_TRUE(image == IconImage::ImageBytes(n));
        HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE,
                                              0x00030000, n, n, LR_DEFAULTCOLOR);
        EXPECT_NE(icon, nullptr);
        if (icon)
            DestroyIcon(icon);
    }
}

TEST_F(ExeResources, VersionBlockLayout) {
    Bytes bytes = Get(RT_VERSION, 1);
    ASSERT_FALSE(bytes.empty());
    VersionNode root;
    std::size_t end = 0;
    ASSERT_TRUE(ParseVersionNode(bytes, 0, root, end));
    EXPECT_EQ(end, bytes.size());
    EXPECT_EQ(root.key, L"VS_VERSION_INFO");
    ASSERT_EQ(root.value.size(), sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO f;
    std::memcpy(&f, root.value.data(), sizeof f);
    EXPECT_EQ(f.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(f.dwStrucVersion, 0x00010000u);
    EXPECT_EQ(f.dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(f.dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(f.dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(f.dwProductVersionLS, 0x00000001u);
    EXPECT_EQ(f.dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(f.dwFileFlags, 0u);
    EXPECT_EQ(f.dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(f.dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(f.dwFileSubtype, 0u);
    EXPECT_EQ(f.dwFileDateMS, 0u);
    EXPECT_EQ(f.dwFileDateLS, 0u);

    ASSERT_EQ(root.children.size(), 2u);
    const VersionNode* strings = Child(root, L"StringFileInfo");
    ASSERT_NE(strings, nullptr);
    ASSERT_EQ(strings->children.size(), 1u);
    const VersionNode& table = strings->children[0];
    EXPECT_EQ(table.key, L"040904b0");
    const std::pair<std::wstring, std::wstring> expected[] = {
        {L"Comments", kCredit},
        {L"CompanyName", kPublisher},
        {L"FileDescription", L"Velmora MFC Application"},
        {L"FileVersion", L"1, 0, 0, 1"},
        {L"InternalName", L"Velmora"},
        {L"LegalCopyright", L"Copyright (C) 2026 Velmora Works"},
        {L"OriginalFilename", L"Velmora.EXE"},
        {L"ProductName", L"Velmora Application"},
        {L"ProductVersion", L"1, 0, 0, 1"},
    };
    ASSERT_EQ(table.children.size(), sizeof expected / sizeof expected[0]);
    for (std::size_t i = 0; i < table.children.size(); ++i) {
        SCOPED_TRACE(Narrow(expected[i].first));
        EXPECT_EQ(table.children[i].key, expected[i].first);
        EXPECT_EQ(table.children[i].type, 1);
        EXPECT_EQ(table.children[i].text, expected[i].second);
    }

    const VersionNode* vars = Child(root, L"VarFileInfo");
    ASSERT_NE(vars, nullptr);
    ASSERT_EQ(vars->children.size(), 1u);
    EXPECT_EQ(vars->children[0].key, L"Translation");
    EXPECT_EQ(vars->children[0].value, (Bytes{0x09, 0x04, 0xB0, 0x04}));
}

TEST_F(ExeResources, VersionBlockAnswersVerQueryValue) {
    Bytes bytes = Get(RT_VERSION, 1);
    ASSERT_FALSE(bytes.empty());
    // VerQueryValue may write converted strings behind the block: give it room.
    std::vector<std::uint8_t> copy(bytes);
    copy.resize(bytes.size() * 3, 0);

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(copy.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001u);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(copy.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04B0);

    const std::pair<const char*, const char*> strings[] = {
        {"CompanyName", "Velmora Works"},
        {"FileDescription", "Velmora MFC Application"},
        {"ProductVersion", "1, 0, 0, 1"},
    };
    for (const auto& s : strings) {
        SCOPED_TRACE(s.first);
        char* value = nullptr;
        std::string path = std::string("\\StringFileInfo\\040904b0\\") + s.first;
        ASSERT_TRUE(
            VerQueryValueA(copy.data(), path.c_str(), reinterpret_cast<void**>(&value), &length));
        EXPECT_STREQ(value, s.second);
    }
}

// The committed files, embedded in this test program, against the generators.
Bytes OwnResource(int id) {
    return ResourceBytes(GetModuleHandleA(nullptr), RT_RCDATA, id, kEnglishUs);
}

TEST(CommittedFiles, TileBmpIsCurrent) {
    Bytes file = OwnResource(IDR_COMMITTED_TILE);
    ASSERT_EQ(file.size(), 14u + 6764);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Le32(file, 2), file.size());
    EXPECT_EQ(Le32(file, 6), 0u);
    EXPECT_EQ(Le32(file, 10), 14u + 40 + 1024);
    EXPECT_TRUE(file == TileImage::FileBytes()) << "regenerate res/tile.bmp";
    EXPECT_TRUE(Bytes(file.begin() + 14, file.end()) == TileImage::DibBytes());
}

TEST(CommittedFiles, IconIsCurrent) {
    Bytes file = OwnResource(IDR_COMMITTED_ICON);
    ASSERT_GE(file.size(), 6u + 2 * 16);
    EXPECT_EQ(Le16(file, 0), 0);
    EXPECT_EQ(Le16(file, 2), 1);
    ASSERT_EQ(Le16(file, 4), 2);
    const int sizes[2] = {32, 16};
    std::size_t expectedOffset = 6 + 2 * 16;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i]);
        std::size_t e = 6 + 16 * i;
        EXPECT_EQ(file[e], sizes[i]);
        EXPECT_EQ(file[e + 1], sizes[i]);
        EXPECT_EQ(file[e + 2], 16);
        EXPECT_EQ(Le16(file, e + 4), 1);
        EXPECT_EQ(Le16(file, e + 6), 4);
        std::uint32_t size = Le32(file, e + 8), offset = Le32(file, e + 12);
        EXPECT_EQ(offset, expectedOffset);
        ASSERT_LE(offset + size, file.size());
        EXPECT_TRUE(Bytes(file.begin() + offset, file.begin() + offset + size) ==
                    IconImage::ImageBytes(sizes[i]));
        expectedOffset += size;
    }
    EXPECT_EQ(expectedOffset, file.size());
    EXPECT_TRUE(file == IconImage::FileBytes()) << "regenerate res/Velmora.ico";
}

}  // namespace
