// Reads the resources back out of the built Velmora.exe and checks them field by field.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CommittedFiles.h"
#include "IconImage.h"
#include "TileImage.h"
#include "resource.h"
#include "support/ResourceFormats.h"

#ifndef VELMORA_EXE
#error "VELMORA_EXE must name the built Velmora.exe"
#endif

namespace {

// The language each resource is looked up in; the same resource stored under another language does
// not count.
const WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// The numbers a dialog template stores in place of the names of the predefined window classes.
// Check boxes and group boxes are of the button class as well and differ by style.
const std::uint16_t kButton = 0x0080;
const std::uint16_t kStatic = 0x0082;

// One row for each control, in the order of the template, which is also the order of the Tab key.
struct ExpectedControl {
    // Used in failure messages only; it is not compared with anything.
    const char* label;
    // A control without an id has -1, which is 0xFFFFFFFF in an extended template and 0xFFFF in a
    // standard one.
    std::uint32_t id;
    std::uint16_t cls;
    // A string, or a number when the control names a resource, as the About box's icon does.
    NameOrId text;
    std::uint32_t style;
    // Dialog units, which depend on the font, not pixels.
    int x, y, cx, cy;
};

// Compares position by position, so a swapped pair fails even if both controls are right. Besides
// the fields of a row, each control must have no extended style, help id or extra data.
void ExpectControls(const DialogTemplate& d, const std::vector<ExpectedControl>& expected) {
    // Must be an ASSERT: the loop indexes both lists with the same counter and would run past the
    // shorter one.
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

// What a dialog template's header must hold besides what every template here shares: placed
// at (0, 0), no help id, menu or class of its own, 8-point MS Sans Serif of normal weight.
struct ExpectedHeader {
    // True for an extended template, false for the standard form.
    bool extended;
    std::uint32_t exStyle;
    std::uint32_t style;
    int cx, cy;
    const wchar_t* caption;
    std::uint8_t charset;  // extended templates only; a standard one stores none
};

// Checks header fields only; the controls are left to ExpectControls. A standard template has no
// room for help id, weight, italic or character set, so for such a template the parsed fields have
// to be 0 to pass.
void ExpectHeader(const DialogTemplate& d, const ExpectedHeader& e) {
    EXPECT_TRUE(d.complete);
    EXPECT_EQ(d.extended, e.extended);
    EXPECT_EQ(d.helpId, 0u);
    EXPECT_EQ(d.exStyle, e.exStyle) << std::hex << d.exStyle;
    EXPECT_EQ(d.style, e.style) << std::hex << d.style;
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
    EXPECT_EQ(d.cx, e.cx);
    EXPECT_EQ(d.cy, e.cy);
    // An empty string is how an absent menu or class appears in the parsed template.
    EXPECT_EQ(d.menu, NameOrId::Str(L""));
    EXPECT_EQ(d.cls, NameOrId::Str(L""));
    EXPECT_EQ(d.caption, e.caption);
    EXPECT_EQ(d.pointSize, 8);
    EXPECT_EQ(d.weight, 0);
    EXPECT_EQ(d.italic, 0);
    EXPECT_EQ(d.charset, e.charset);
    EXPECT_EQ(d.face, L"MS Sans Serif");
}

// The fields an icon directory entry has in a group resource and in an .ico file alike:
// size x size, 16 colours, one plane of 4 bits per pixel.
void ExpectIconEntry(const Bytes& b, std::size_t at, int size) {
    // Width and height take one byte each in an entry, which is enough for the sizes 32 and 16
    // used here.
    EXPECT_EQ(b[at], size);
    EXPECT_EQ(b[at + 1], size);
    EXPECT_EQ(b[at + 2], 16);  // colours
    EXPECT_EQ(b[at + 3], 0);
    EXPECT_EQ(Le16(b, at + 4), 1);  // planes
    // Agrees with the colour count above: 4 bits give 2^4 = 16 colours.
    EXPECT_EQ(Le16(b, at + 6), 4);  // bits per pixel
}

// The 20 static colours of the Windows default palette, as red, green, blue.
const std::uint8_t kStaticFirst[10][3] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
// The last ten entries of a 256-colour palette: row 0 here is entry 246 and row 9 is entry 255.
const std::uint8_t kStaticLast[10][3] = {
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};

// The standard 16-colour VGA palette, as red, green, blue.
const std::uint8_t kVga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                  {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                  {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                  {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// Expected in two places, the About box's credit line and the version block's Comments, so the two
// cannot drift apart.
const std::wstring kCredit = L"By Mara Quill, Velmora Works";
const std::wstring kPublisher = L"Velmora Works";

// The tests share one module handle, opened once for the suite and released after its last test.
// They read from it and do not change it.
class ResourceExe : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Opened as data: the program's resources can be read, but none of its code runs.
        s_module = LoadLibraryExA(VELMORA_EXE, nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    }
    static void TearDownTestSuite() {
        // The handle is null if the load failed, and then there is nothing to free.
        if (s_module)
            FreeLibrary(s_module);
        s_module = nullptr;
    }
    // The load is checked here and not where it happens, so that each test reports the failure; a
    // fatal failure in SetUp keeps the test body from running on a null module.
    void SetUp() override { ASSERT_NE(s_module, nullptr) << "cannot open " << VELMORA_EXE; }

    static Bytes Get(LPCSTR type, int id) { return ResourceBytes(s_module, type, id, kEnglishUs); }

    // Static because the framework makes a new fixture object for each test, while the module must
    // outlive them all.
    static HMODULE s_module;
};

HMODULE ResourceExe::s_module = nullptr;

TEST_F(ResourceExe, MainDialogTemplateHeader) {
    Bytes bytes = Get(RT_DIALOG, IDD_MAIN_DIALOG);
    ASSERT_FALSE(bytes.empty());
    ExpectHeader(ParseDialog(bytes),
                 {true, WS_EX_APPWINDOW,
                  DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 185,
                  105, L"Custom GroupBox Painting Demo", DEFAULT_CHARSET});
}

TEST_F(ResourceExe, MainDialogControls) {
    // The list follows the template's own order, which is neither top to bottom nor by id: the
    // Exit button is first.
    DialogTemplate d = ParseDialog(Get(RT_DIALOG, IDD_MAIN_DIALOG));
    const std::vector<ExpectedControl> expected = {
        {"Exit button", IDCANCEL, kButton, NameOrId::Str(L"E&xit"),
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 130, 85, 50, 15},
        {"custom group box", IDC_CUSTOM_GROUP, kButton, NameOrId::Str(L"Custom-Painted Group Box"),
         WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 5, 5, 175, 30},
        {"check box", IDC_ENABLE_GROUPS, kButton, NameOrId::Str(L"&Enable Groupboxes"),
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 5, 70, 80, 10},
        {"default group box", IDC_DEFAULT_GROUP, kButton,
         NameOrId::Str(L"Default-Painted Group Box"), WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 5, 35,
         175, 30},
        {"custom explanation", 0xFFFFFFFF, kStatic, NameOrId::Str(L"Our \"custom\" group box..."),
         WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 15, 20, 155, 8},
        {"default explanation", 0xFFFFFFFF, kStatic,
         NameOrId::Str(L"A \"default\", or standard-painted group box..."),
         WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 15, 50, 160, 8},
        {"Set Text Color button", IDC_SET_TEXT_COLOR, kButton, NameOrId::Str(L"&Set Text Color"),
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 5, 85, 50, 15},
        {"colour swatch", IDC_COLOR_SWATCH, kStatic, NameOrId::Str(L""),
         WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_ETCHEDFRAME, 60, 85, 20, 15},
    };
    ExpectControls(d, expected);
}

TEST_F(ResourceExe, AboutBoxTemplate) {
    Bytes bytes = Get(RT_DIALOG, IDD_ABOUTBOX);
    ASSERT_FALSE(bytes.empty());
    DialogTemplate d = ParseDialog(bytes);
    // The last field is 0 because a standard template stores no character set.
    ExpectHeader(d, {false, 0, DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 217,
                     55, L"About Velmora", 0});

    // A standard template stores the id in 16 bits: none is 0xFFFF.
    const std::vector<ExpectedControl> expected = {
        {"icon", 0xFFFF, kStatic, NameOrId::Ord(IDR_MAINFRAME), WS_CHILD | WS_VISIBLE | SS_ICON, 11,
         17, 20, 20},
        {"version line", 0xFFFF, kStatic, NameOrId::Str(L"Custom Group Box Control Version 1.0"),
         WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER | SS_NOPREFIX, 40, 10, 125, 8},
        {"credit line", 0xFFFF, kStatic, NameOrId::Str(kCredit),
         WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER, 40, 25, 119, 8},
        {"OK button", IDOK, kButton, NameOrId::Str(L"OK"),
         WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 178, 7, 32, 14},
    };
    ExpectControls(d, expected);
}

TEST_F(ResourceExe, AboutBoxTextsFitTheirControls) {
    // Lay the About box out with its own font and check every text line fits on one line.
    Bytes bytes = Get(RT_DIALOG, IDD_ABOUTBOX);
    // Checked before use, since the bytes are handed to Windows as a template.
    ASSERT_FALSE(bytes.empty());
    // Built straight from the bytes of the program's resource, though it belongs to this test
    // process. The template lacks WS_VISIBLE, so the box is laid out without being shown.
    HWND dlg = CreateDialogIndirectParamA(
        GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
        [](HWND, UINT, WPARAM, LPARAM) CALLBACK -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dlg, nullptr);
    HWND child = GetWindow(dlg, GW_CHILD);
    // Counts the texts measured, so that a loop that finds nothing cannot pass.
    int texts = 0;
    for (; child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[16] = {};
        GetClassNameA(child, cls, sizeof cls);
        // Skips the OK button and the static that shows the icon, whose type is found by masking
        // the style; that leaves the two text lines.
        if (lstrcmpiA(cls, "Static") != 0 ||
            (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            continue;
        char text[128] = {};
        GetWindowTextA(child, text, sizeof text);
        SCOPED_TRACE(text);
        RECT client;
        GetClientRect(child, &client);
        HDC dc = GetDC(child);
        // Text is measured in the font selected into the device context, so the control's own font
        // has to be put there first.
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)));
        RECT need = {0, 0, 0, 0};
        // An ampersand takes no width when it marks an access key. Measuring follows the control's
        // style, so that the text is read the way the control reads it.
        UINT prefix = (GetWindowLongA(child, GWL_STYLE) & SS_NOPREFIX) ? DT_NOPREFIX : 0;
        // DT_CALCRECT draws nothing and sets need to the size of the text; DT_SINGLELINE keeps it
        // from wrapping, so need.right is the full width.
        DrawTextA(dc, text, -1, &need, DT_CALCRECT | DT_SINGLELINE | prefix);
        // The face the system really chose, read while the font is selected; it can differ from
        // the one asked for and explains a failure.
        char face[LF_FACESIZE] = {};
        GetTextFaceA(dc, sizeof face, face);
        // The old font goes back before the context is released; the dialog's font is not this
        // test's to delete.
        SelectObject(dc, old);
        ReleaseDC(child, dc);
        // Laid out for the raster MS Sans Serif (Wine's sserife.fon in the test prefix).
        EXPECT_LE(need.right, client.right) << "font " << face;
        EXPECT_LE(need.bottom, client.bottom) << "font " << face;
        ++texts;
    }
    // The version line and the credit line.
    EXPECT_EQ(texts, 2);
    DestroyWindow(dlg);
}

TEST_F(ResourceExe, AboutMenuString) {
    // Strings live in blocks of 16: string 101 is entry 5 of block 7.
    Bytes block = Get(RT_STRING, IDS_ABOUTBOX / 16 + 1);
    ASSERT_FALSE(block.empty());
    Reader r(block);
    std::vector<std::wstring> entries;
    for (int i = 0; i < 16; ++i) {
        // Each entry is a length followed by that many 16-bit characters, with no terminator, and
        // an empty entry is a single zero. Nothing tells where an entry starts, so all 16 are read
        // in turn.
        std::uint16_t length = r.Word();
        std::wstring s;
        for (int k = 0; k < length; ++k)
            s += static_cast<wchar_t>(r.Word());
        entries.push_back(s);
    }
    // Asked once, after all 16 entries, and before any of them is trusted.
    ASSERT_TRUE(r.Ok());
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        // The other 15 entries of the block must be empty, so a second string with a neighbouring
        // id would fail here.
        EXPECT_EQ(entries[i], i == IDS_ABOUTBOX % 16 ? L"&About Velmora..." : L"");
    }
    char loaded[64] = {};
    // The length without the terminator: ampersand 1, "About" 5, space 1, "Velmora" 7, dots 3,
    // together 17.
    EXPECT_EQ(LoadStringA(s_module, IDS_ABOUTBOX, loaded, sizeof loaded), 17);
    EXPECT_STREQ(loaded, "&About Velmora...");
}

TEST_F(ResourceExe, TileBitmapHeader) {
    Bytes dib = Get(RT_BITMAP, IDB_TILE);
    // 40 bytes of header, 256 x 4 = 1024 of palette and 5700 of pixels. A bitmap resource lacks
    // the 14-byte header that a .bmp file begins with.
    ASSERT_EQ(dib.size(), 6764u);
    BITMAPINFOHEADER h;
    // Copied out instead of read through a cast pointer, so the alignment of the bytes does not
    // matter.
    std::memcpy(&h, dib.data(), sizeof h);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 75);
    // A positive height means that the rows are stored from the bottom up.
    EXPECT_EQ(h.biHeight, 75);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
    // Rows are padded to a multiple of 4 bytes: 75 pixels take 76 bytes, and 76 x 75 = 5700.
    EXPECT_EQ(h.biSizeImage, 5700u);
    EXPECT_EQ(h.biXPelsPerMeter, 0);
    EXPECT_EQ(h.biYPelsPerMeter, 0);
    // Zero stands for the full palette of the bit depth, here 256 entries.
    EXPECT_EQ(h.biClrUsed, 0u);
    EXPECT_EQ(h.biClrImportant, 0u);
    EXPECT_EQ(40u + 256 * 4 + h.biSizeImage, dib.size());
}

TEST_F(ResourceExe, TilePaletteKeepsTheStaticColoursAtBothEnds) {
    Bytes dib = Get(RT_BITMAP, IDB_TILE);
    ASSERT_EQ(dib.size(), 6764u);
    // Entries are stored as blue, green, red and a reserved byte, so index 2 is compared with the
    // first value of a table row. Entry 246 starts at byte 40 + 4 x 246 = 1024.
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
    // Greys are counted among entries 10 to 245 only, because the static colours at both ends
    // contain greys too.
    int greys = 0;
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(entry(i)[3], 0) << "reserved byte of entry " << i;
        // Equal blue, green and red make a grey; the loop itself runs over all 256 entries for the
        // sake of the reserved byte.
        if (i >= 10 && i < 246 && entry(i)[0] == entry(i)[1] && entry(i)[1] == entry(i)[2])
            ++greys;
    }
    // Between the ends: a ramp of greys and a colour cube.
    std::set<std::uint32_t> distinct;
    for (int i = 10; i < 246; ++i)
        distinct.insert(Le32(dib, 40 + 4 * i));
    EXPECT_GE(greys, 10);
    EXPECT_LE(greys, 40);
    // 216 is the number of colours in a cube of six steps per channel. The range has 236 entries,
    // so at most 20 of them may be repeats.
    EXPECT_GE(distinct.size(), 216u);
}

// Distance from (x, y) to the segment from (ax, ay) to (bx, by), in top-down pixel rows.
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    // How far along the segment the nearest point lies: 0 at a, 1 at b. The divisor is the squared
    // length, so the two ends must differ.
    double t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
    // Beyond an end, the distance is taken to that end. For the point (30, 37) and the segment
    // from (37, 37) to (74, 0), t is -259 / 2738, about -0.09; it becomes 0 and the distance is 7.
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    double ex = ax + t * dx - x, ey = ay + t * dy - y;
    return std::sqrt(ex * ex + ey * ey);
}

TEST_F(ResourceExe, TilePixelsLookLikeGroovedGranite) {
    Bytes dib = Get(RT_BITMAP, IDB_TILE);
    ASSERT_EQ(dib.size(), 6764u);
    // Pixels start behind the header and the palette, at byte 1064.
    const std::size_t bits = 40 + 1024;
    std::set<int> used;
    double brightness = 0;
    int midGreys = 0, coloured = 0, outline = 0, outlineOffGrooves = 0;
    int onRising = 0, onFalling = 0;
    for (int row = 0; row < 75; ++row) {
        // Steps by the padded row length of 76 bytes, not by 75 pixels; the one byte left over is
        // checked next.
        const std::uint8_t* line = &dib[bits + 76 * row];
        EXPECT_EQ(line[75], 0) << "padding of stored row " << row;
        int y = 74 - row;  // rows are stored bottom first
        for (int x = 0; x < 75; ++x) {
            int index = line[x];
            used.insert(index);
            // The pixel is an index into the palette, whose entries hold blue first.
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
                // One groove rises from the centre to the top right corner, the other falls from
                // the middle of the left edge to the middle of the bottom edge.
                double rising = SegmentDistance(x, y, 37, 37, 74, 0);
                // A pixel belongs to a groove if it lies less than 7 pixels from its line; one at
                // exactly 7 from both is off the grooves.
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
    // Of the palette's 256 entries, the picture uses exactly 40.
    EXPECT_EQ(used.size(), 40u);
    // The mean must lie between 89 and 105 on a scale of 0 to 255.
    EXPECT_NEAR(brightness / pixels, 97, 8);
    // Of 5625 pixels, at least 3938 must be mid greys.
    EXPECT_GT(midGreys / pixels, 0.7);
    EXPECT_GT(coloured, 20);
    // With the line above, this allows from 21 to 281 coloured pixels: some specks, but no tint.
    EXPECT_LT(coloured / pixels, 0.05);
    EXPECT_EQ(outlineOffGrooves, 0) << "of " << outline;
    // The grooves are counted separately, so a tile with just one of them fails.
    EXPECT_GT(onRising, 40);
    EXPECT_GT(onFalling, 40);
}

TEST_F(ResourceExe, TileBitmapIsTheGeneratorsOutput) {
    Bytes dib = Get(RT_BITMAP, IDB_TILE);
    // Compared inside EXPECT_TRUE, so a mismatch does not print thousands of bytes.
    EXPECT_TRUE(dib == TileImage::DibBytes());
}

TEST_F(ResourceExe, IconGroupListsTwoSixteenColourImages) {
    Bytes group = Get(RT_GROUP_ICON, IDR_MAINFRAME);
    // A header of 6 bytes and two entries of 14.
    ASSERT_EQ(group.size(), 6u + 2 * 14);
    EXPECT_EQ(Le16(group, 0), 0);
    EXPECT_EQ(Le16(group, 2), 1);  // icons, not cursors
    EXPECT_EQ(Le16(group, 4), 2);
    const int sizes[2] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i]);
        // The entries start at bytes 6 and 20.
        std::size_t e = 6 + 14 * i;
        ExpectIconEntry(group, e, sizes[i]);
        // A group entry ends in the 16-bit id of the image resource, where an .ico file has a
        // 32-bit offset; that is why entries here take 14 bytes and those of a file 16.
        std::uint16_t id = Le16(group, e + 12);
        EXPECT_EQ(id, i + 1);
        Bytes image = Get(RT_ICON, id);
        // The size recorded in the entry must be that of the image the id leads to.
        EXPECT_EQ(Le32(group, e + 8), image.size());
    }
}

TEST_F(ResourceExe, IconImages) {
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
        // Bytes per row, rounded up to a multiple of 4. The colour part has two pixels to a byte:
        // 16 bytes for size 32, 8 for size 16. The mask has eight to a byte: 4 bytes, and 2
        // rounded up to 4.
        const std::size_t xorStride = (n / 2 + 3) / 4 * 4, andStride = (n / 8 + 3) / 4 * 4;
        // Header, 16 palette entries, then both parts: 104 + 20 x 32 = 744 bytes for the large
        // image and 104 + 12 x 16 = 296 for the small one.
        ASSERT_EQ(image.size(), 40 + 64 + (xorStride + andStride) * n);
        EXPECT_EQ(Le32(image, 0), 40u);
        EXPECT_EQ(static_cast<int>(Le32(image, 4)), n);
        // Twice the picture's height, because an icon's header counts the colour rows and the mask
        // rows together.
        EXPECT_EQ(static_cast<int>(Le32(image, 8)), 2 * n);
        EXPECT_EQ(Le16(image, 12), 1);
        EXPECT_EQ(Le16(image, 14), 4);
        EXPECT_EQ(Le32(image, 16), static_cast<std::uint32_t>(BI_RGB));
        for (int k = 0; k < 16; ++k) {
            const std::uint8_t* p = &image[40 + 4 * k];
            EXPECT_TRUE(p[2] == kVga[k][0] && p[1] == kVga[k][1] && p[0] == kVga[k][2] && p[3] == 0)
                << "palette entry " << k;
        }
        // The mask follows the colour rows, at byte 616 in the large image and 232 in the small
        // one.
        const std::size_t mask = 40 + 64 + xorStride * n;
        int masked = 0;
        for (std::size_t k = mask; k < image.size(); ++k)
            masked += image[k] != 0;
        // A mask bit of 0 means that the picture's own pixel is shown, so the icon is opaque all
        // over.
        EXPECT_EQ(masked, 0);
        int count[16] = {};
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The left pixel of a pair is in the high four bits: x = 4 and x = 5 share byte 2,
                // high half and low half. Rows are stored bottom first, which does not matter for
                // counting.
                std::uint8_t b = image[104 + y * xorStride + x / 2];
                ++count[x % 2 ? b & 15 : b >> 4];
            }
        for (int colour : c.colours)
            EXPECT_GT(count[colour], 0) << "colour " << colour;
        for (int k = 0; k < 16; ++k)
            EXPECT_LE(count[k], count[c.ground]) << "colour " << k << " outnumbers the ground";
        EXPECT_TRUE(image == IconImage::ImageBytes(n));
        // Shows that Windows itself accepts the image, besides its matching the expected bytes. A
        // created icon belongs to the test and is destroyed below.
        HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE,
                                              0x00030000, n, n, LR_DEFAULTCOLOR);
        EXPECT_NE(icon, nullptr);
        if (icon)
            DestroyIcon(icon);
    }
}

TEST_F(ResourceExe, VersionBlockLayout) {
    Bytes bytes = Get(RT_VERSION, 1);
    ASSERT_FALSE(bytes.empty());
    VersionNode root;
    std::size_t end = 0;
    ASSERT_TRUE(ParseVersionNode(bytes, 0, root, end));
    // The root's length must cover the whole resource, with nothing left behind it.
    EXPECT_EQ(end, bytes.size());
    EXPECT_EQ(root.key, L"VS_VERSION_INFO");
    // Checked before the copy, which reads exactly that many bytes.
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
    // The table's name is its language and code page in hexadecimal: 0409 is US English, 04b0 is
    // 1200, Unicode.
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
    // Checked first because the loop indexes both lists; the order of the strings counts as well.
    ASSERT_EQ(table.children.size(), sizeof expected / sizeof expected[0]);
    for (std::size_t i = 0; i < table.children.size(); ++i) {
        SCOPED_TRACE(Narrow(expected[i].first));
        EXPECT_EQ(table.children[i].key, expected[i].first);
        // Type 1 marks a value stored as text, 0 one stored as binary data.
        EXPECT_EQ(table.children[i].type, 1);
        EXPECT_EQ(table.children[i].text, expected[i].second);
    }

    const VersionNode* vars = Child(root, L"VarFileInfo");
    ASSERT_NE(vars, nullptr);
    ASSERT_EQ(vars->children.size(), 1u);
    EXPECT_EQ(vars->children[0].key, L"Translation");
    // The words 0x0409 and 0x04B0 with the low byte first: the same pair as the string table's
    // name, by which programs find that table.
    EXPECT_EQ(vars->children[0].value, (Bytes{0x09, 0x04, 0xB0, 0x04}));
}

TEST_F(ResourceExe, VersionBlockAnswersVerQueryValue) {
    Bytes bytes = Get(RT_VERSION, 1);
    ASSERT_FALSE(bytes.empty());
    // VerQueryValue may write converted strings behind the block: give it room.
    std::vector<std::uint8_t> copy(bytes);
    copy.resize(bytes.size() * 3, 0);

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The pointers returned lead into the copy, so the copy must live, and must not be resized,
    // until the last check.
    ASSERT_TRUE(VerQueryValueW(copy.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001u);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(copy.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // One language and code page pair, two words of 2 bytes.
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
        // The path names the table by the pair just read from Translation. These queries use the
        // ANSI form, so the stored Unicode text comes back converted.
        std::string path = std::string("\\StringFileInfo\\040904b0\\") + s.first;
        ASSERT_TRUE(
            VerQueryValueA(copy.data(), path.c_str(), reinterpret_cast<void**>(&value), &length));
        EXPECT_STREQ(value, s.second);
    }
}

// The manifest that Windows and Wine read when they create the process: the awareness that has
// the dialog laid out at the screen's density instead of stretched, the Windows versions it
// is made for, the identity of its version block, and no Common Controls 6.
TEST_F(ResourceExe, ManifestDeclaresTheDensityAndTheWindowsVersions) {
    Bytes bytes = Get(RT_MANIFEST, 1);  // the one a process is created with
    ASSERT_FALSE(bytes.empty());
    const std::string xml(bytes.begin(), bytes.end());
    // A plain text search, not an XML parser: quotes, spacing and the order of attributes must
    // match the manifest to the letter.
    auto has = [&](const std::string& part) { return xml.find(part) != std::string::npos; };
    EXPECT_TRUE(
        has("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
            "true</dpiAware>"));
    EXPECT_TRUE(
        has("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
            "system</dpiAwareness>"));
    EXPECT_FALSE(has("PerMonitor")) << "no per-monitor awareness: WM_DPICHANGED is not handled";
    EXPECT_FALSE(has("Common-Controls"));
    const char* const windows[] = {
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
    };
    for (const char* id : windows) {
        EXPECT_TRUE(has(std::string("<supportedOS Id=\"") + id + "\"/>")) << id;
    }

    // Its name and version are the version block's.
    Bytes version = Get(RT_VERSION, 1);
    ASSERT_FALSE(version.empty());
    std::vector<std::uint8_t> copy(version);
    copy.resize(version.size() * 3, 0);
    VS_FIXEDFILEINFO* fixed = nullptr;
    char* name = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(copy.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // The name is taken from the version block and not written out here, so a rename in one place
    // alone makes the test fail.
    ASSERT_TRUE(VerQueryValueA(copy.data(), "\\StringFileInfo\\040904b0\\InternalName",
                               reinterpret_cast<void**>(&name), &length));
    const std::string identity = std::string("type=\"win32\" name=\"") + name + "\" version=\"" +
                                 std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                 std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                 std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
                                 std::to_string(LOWORD(fixed->dwFileVersionLS)) + "\"";
    EXPECT_TRUE(has(identity)) << identity;
}

// The committed files, embedded in this test program, against the generators.
Bytes OwnResource(int id) {
    // Reads from the running test program, not from Velmora.exe, so these tests need no fixture.
    return ResourceBytes(GetModuleHandleA(nullptr), RT_RCDATA, id, kEnglishUs);
}

TEST(ResourceCommittedFiles, TileBmpIsCurrent) {
    Bytes file = OwnResource(IDR_COMMITTED_TILE);
    // The .bmp file is the 6764 bytes of the bitmap resource behind a file header of 14.
    ASSERT_EQ(file.size(), 14u + 6764);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Le32(file, 2), file.size());
    EXPECT_EQ(Le32(file, 6), 0u);
    // The offset of the pixels from the start of the file: 1078.
    EXPECT_EQ(Le32(file, 10), 14u + 40 + 1024);
    EXPECT_TRUE(file == TileImage::FileBytes()) << "regenerate res/tile.bmp";
    // Without its file header, the file must equal what the generator makes for the resource, so
    // both forms hold one picture.
    EXPECT_TRUE(Bytes(file.begin() + 14, file.end()) == TileImage::DibBytes());
}

TEST(ResourceCommittedFiles, IconIsCurrent) {
    Bytes file = OwnResource(IDR_COMMITTED_ICON);
    // Room for the header and two entries of 16 bytes, so the fields read below exist.
    ASSERT_GE(file.size(), 6u + 2 * 16);
    EXPECT_EQ(Le16(file, 0), 0);
    EXPECT_EQ(Le16(file, 2), 1);
    ASSERT_EQ(Le16(file, 4), 2);
    const int sizes[2] = {32, 16};
    // The first image must begin right behind the entries, at byte 38. With images of 744 and 296
    // bytes, the second begins at 782 and the file ends at 1078.
    std::size_t expectedOffset = 6 + 2 * 16;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i]);
        std::size_t e = 6 + 16 * i;
        ExpectIconEntry(file, e, sizes[i]);
        std::uint32_t size = Le32(file, e + 8), offset = Le32(file, e + 12);
        EXPECT_EQ(offset, expectedOffset);
        // Must hold before the copy below, whose iterators would otherwise leave the file.
        ASSERT_LE(offset + size, file.size());
        EXPECT_TRUE(Bytes(file.begin() + offset, file.begin() + offset + size) ==
                    IconImage::ImageBytes(sizes[i]));
        expectedOffset += size;
    }
    // After both images are added up, nothing may be left at the end of the file.
    EXPECT_EQ(expectedOffset, file.size());
    EXPECT_TRUE(file == IconImage::FileBytes()) << "regenerate res/Velmora.ico";
}

}  // namespace
