// The custom group box, read back from real controls on real tiled dialogs and compared
// with the tile decoded from the bitmap resource, the frame colours and the caption's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <velmora/ButtonDrawHold.h>
#include <velmora/CustomGroupBox.h>

#include "GroupBoxFixtures.h"
#include "controls/ButtonDrawHoldHooks.h"
#include "resource.h"
#include "outside/Image.h"
#include "outside/Window.h"
#include "support/Crashes.h"
#include "support/GdiCount.h"
#include "support/GroupBoxModel.h"
#include "support/Modal.h"
#include "support/Process.h"
#include "support/RenamedFont.h"
#include "support/WithoutResource.h"
#include "support/TestDialogs.h"

namespace {

constexpr int kIdGroup = 2601;
constexpr char kCaption[] = "Custom-Painted Group Box";
// Text colours that the stone never shows, so that a pixel of one of them is a letter.
constexpr COLORREF kLetters = RGB(255, 0, 255);
constexpr COLORREF kOtherLetters = RGB(0, 255, 64);

// A group box made at rc of the dialog's client area, as the dialog manager makes one, with
// the dialog's font unless told otherwise, and taken over by pBox; without one it stays the
// system's own.
HWND MakeGroupBox(HWND hDlg, const char* pszCaption, const RECT& rc, CWnd* pBox, bool bFont = true,
                  const char* pszClass = "BUTTON", DWORD dwMoreStyle = 0) {
    HWND hCtrl = ::CreateWindowExA(0, pszClass, pszCaption, WS_CHILD | BS_GROUPBOX | dwMoreStyle,
                                   rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hDlg,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdGroup)),
                                   ::GetModuleHandleA(nullptr), nullptr);
    if (hCtrl == nullptr || (pBox != nullptr && !pBox->SubclassWindow(hCtrl))) {
        return nullptr;
    }
    if (bFont) {
        ::SendMessageA(hCtrl, WM_SETFONT,
                       static_cast<WPARAM>(::SendMessageA(hDlg, WM_GETFONT, 0, 0)), FALSE);
    }
    ::ShowWindow(hCtrl, SW_SHOWNA);
    return hCtrl;
}

class CTestGroupBox : public CCustomGroupBox {
public:
    explicit CTestGroupBox(UINT nBitmapID = IDB_TILE) : CCustomGroupBox(nBitmapID) {}

    HWND Create(HWND hDlg, const char* pszCaption, const RECT& rc, bool bFont = true,
                const char* pszClass = "BUTTON", DWORD dwMoreStyle = 0) {
        return MakeGroupBox(hDlg, pszCaption, rc, this, bFont, pszClass, dwMoreStyle);
    }
};

// "MS Sans Serif" nHeight pixels high.
HFONT SansSerif(int nHeight) {
    return ::CreateFontA(-nHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                         "MS Sans Serif");
}

// The window's client area as it stands now: nothing pending is painted first.
Image ReadWithoutPainting(HWND hWnd) {
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    HDC hdc = ::GetDC(hWnd);
    Image img = CaptureDC(hdc, rc);
    ::ReleaseDC(hWnd, hdc);
    return img;
}

// Paints the control now, as often as asked, without erasing anything.
void Repaint(HWND hCtrl, int nTimes = 1) {
    for (int i = 0; i < nTimes; ++i) {
        ::RedrawWindow(hCtrl, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

// Where a test puts its group box on the tiled test dialog, and how the box is made.
struct BoxPlace {
    RECT rc;  // in the dialog's client area
    const char* caption = kCaption;
    bool bLetters = true;  // the dialog answers with kLetters for the text, or its own colour
    bool bFont = true;     // the dialog's font, or none
    const char* pszClass = "BUTTON";
    DWORD dwStyle = 0;  // more of the button's styles
    UINT nTemplate = IDD_TEST_GROUPBOX;
    UINT nTile = IDB_TILE;  // of the dialog and the box
};

// What a test of the box on the tiled test dialog works with: the running dialog, the box
// made on it, and the screen with what the model expects there, looked at when asked.
struct OpenBox {
    CTestTiledDialog& dlg;
    HWND hDlg;
    CTestGroupBox& box;
    HWND hCtrl;
    ControlView View() const { return ViewControl(hDlg, hCtrl, dlg.m_clrText); }
};

// Runs the tiled test dialog with a group box made as the place says, and the test's body
// on them while the dialog runs.
void OnTiledDialog(const BoxPlace& place, const std::function<void(const OpenBox&)>& body) {
    CTestTiledDialog dlg(place.nTemplate, place.nTile);
    if (place.bLetters) {
        dlg.m_clrText = kLetters;
    }
    RunModal(dlg, [&](HWND hDlg) {
        CTestGroupBox box(place.nTile);
        HWND hCtrl =
            box.Create(hDlg, place.caption, place.rc, place.bFont, place.pszClass, place.dwStyle);
        ASSERT_NE(hCtrl, nullptr);
        body(OpenBox{dlg, hDlg, box, hCtrl});
    });
}

// The size of a bitmap; 0 by 0 for none.
SIZE BitmapSize(HBITMAP hbm) {
    BITMAP bm{};
    if (hbm == nullptr || ::GetObjectA(hbm, sizeof bm, &bm) != sizeof bm) {
        return SIZE{0, 0};
    }
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// The pixels of a tile the box holds (GetTile).
Image HeldTile(HBITMAP hbmTile) {
    const SIZE size = BitmapSize(hbmTile);
    HDC hdcScreen = ::GetDC(nullptr);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    HGDIOBJ hOld = ::SelectObject(hdc, hbmTile);
    Image img = CaptureDC(hdc, RECT{0, 0, size.cx, size.cy});
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    ::ReleaseDC(nullptr, hdcScreen);
    return img;
}

// The tile comes from the module that made the box's window, not from the framework's
// resource module (here the program built without the bitmap, as in a program whose resources
// the framework's entry never found): each box its own copy, and none before a window.
TEST(CustomGroupBox, LoadsItsTileFromTheModuleThatMadeItsWindow) {
    ASSERT_EQ(LoadedTile().cx, 75);
    ScopedResourceModule without(Missing::Tile);
    ASSERT_NE(without.Module(), nullptr);
    const struct {
        const char* label;
        HINSTANCE hModule;
        bool bTile;
    } cases[] = {
        {"made by the program", ::GetModuleHandleA(nullptr), true},
        {"made by a module without the bitmap", without.Module(), false},
        {"made with no module: the program's", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CTestGroupBox box;
        EXPECT_EQ(box.GetTile(), nullptr) << "nothing before a window";
        HWND hCtrl = ::CreateWindowExA(0, "BUTTON", kCaption, WS_POPUP | BS_GROUPBOX, 0, 0, 100, 40,
                                       nullptr, nullptr, c.hModule, nullptr);
        ASSERT_NE(hCtrl, nullptr);
        ASSERT_TRUE(box.SubclassWindow(hCtrl));
        if (c.bTile) {
            ASSERT_NE(box.GetTile(), nullptr);
            EXPECT_EQ(BitmapSize(box.GetTile()).cx, 75);
            EXPECT_EQ(BitmapSize(box.GetTile()).cy, 75);
            EXPECT_TRUE(HeldTile(box.GetTile()).px == LoadedTile().px)
                << "the pixels of bitmap 129";
        } else {
            EXPECT_EQ(box.GetTile(), nullptr);
        }
        CTestGroupBox other;
        HWND hOther = ::CreateWindowExA(0, "BUTTON", kCaption, WS_POPUP | BS_GROUPBOX, 0, 0, 100,
                                        40, nullptr, nullptr, c.hModule, nullptr);
        ASSERT_TRUE(other.SubclassWindow(hOther));
        if (c.bTile) {
            EXPECT_NE(other.GetTile(), box.GetTile()) << "a copy each";
        }
        ::DestroyWindow(hOther);
        ::DestroyWindow(hCtrl);
    }
}

// The tile is the one object the control holds between paints: the window's destruction
// releases it, and so does the object's when it was set but never had a window.
TEST(CustomGroupBox, HoldsOnlyItsTileAndReleasesIt) {
    // The first bitmap a process loads sets up what later loads share: not the control's.
    {
        CTestGroupBox warmUp;
        warmUp.SetTile(::GetModuleHandleA(nullptr), IDB_TILE);
    }
    int nBefore = CountCreatableGdiObjects();
    {
        CTestGroupBox box;
        EXPECT_EQ(CountCreatableGdiObjects(), nBefore) << "nothing before a window or a tile";
        ASSERT_TRUE(box.SetTile(::GetModuleHandleA(nullptr), IDB_TILE));
        EXPECT_EQ(CountCreatableGdiObjects(), nBefore - 1);
    }
    EXPECT_EQ(CountCreatableGdiObjects(), nBefore);

    OnTiledDialog({.rc = {20, 20, 220, 60}, .bLetters = false}, [&](const OpenBox& o) {
        HBITMAP hTile = o.box.GetTile();
        PaintNow(o.hDlg);
        EXPECT_EQ(::GetObjectType(hTile), static_cast<DWORD>(OBJ_BITMAP));
        ::DestroyWindow(o.hCtrl);
        EXPECT_EQ(o.box.m_hWnd, nullptr);
        EXPECT_EQ(o.box.GetTile(), nullptr);
        EXPECT_EQ(::GetObjectType(hTile), 0u) << "deleted with the window";
    });
}

struct OffsetCase {
    const char* label;
    int px;  // where the control stands in the dialog's client area
    int py;
};

class CustomGroupBoxCaptionBackground : public ::testing::TestWithParam<OffsetCase> {};

// Wherever no letter is drawn, the caption block shows exactly what the parent shows there:
// on the screen as far as it can be seen, and in the whole surface the parent is asked to
// colour (which is still all pattern then), for parts left of or above the parent too.
TEST_P(CustomGroupBoxCaptionBackground, ContinuesTheParentsPattern) {
    const OffsetCase& c = GetParam();
    ASSERT_FALSE(TileShows(kLetters));
    OnTiledDialog({.rc = {c.px, c.py, c.px + 200, c.py + 40}}, [&](const OpenBox& o) {
        o.dlg.m_log.bCapture = true;
        const ControlView v = o.View();
        const auto& [screen, s, e] = v;
        ASSERT_EQ(s.px, c.px);
        ASSERT_EQ(s.py, c.py);
        ASSERT_GT(e.w, 100);

        const CtlColorLog& log = o.dlg.m_log;
        ASSERT_GE(log.nRequests, 1);
        EXPECT_EQ(log.hFrom, o.hCtrl);
        EXPECT_EQ(log.nKind, static_cast<UINT>(CTLCOLOR_BTN));
        EXPECT_EQ(log.nDcType, static_cast<DWORD>(OBJ_MEMDC)) << "an off-screen surface";
        EXPECT_EQ(log.sizeBitmap.cx, e.w + 4);
        EXPECT_EQ(log.sizeBitmap.cy, e.h);
        std::string first;
        EXPECT_EQ(SurfaceDifferences(log.surface, s, &first), 0) << first;

        Differences d = CompareScreen(screen, s, e, 8);
        EXPECT_GT(d.checked, 1000);
        EXPECT_EQ(d.counts[kCaptionBackground], 0) << d.Describe();
        EXPECT_EQ(d.Total(), 0) << d.Describe();
    });
}

INSTANTIATE_TEST_SUITE_P(
    ParentOffsets, CustomGroupBoxCaptionBackground,
    ::testing::Values(OffsetCase{"WholeTileFirst", 65, 10},           // px + 10 = 75
                      OffsetCase{"FirstColumn70Wide", 70, 0},         // (px + 10) mod 75 = 5
                      OffsetCase{"RowSeamInsideTheCaption", 20, 70},  // first row 5 high
                      OffsetCase{"PastTheFirstTile", 160, 100},
                      OffsetCase{"CaptionAtTheParentsEdge", -10, 20},  // px + 10 = 0
                      OffsetCase{"LeftOfTheParent", -30, 20},
                      OffsetCase{"LeftByMoreThanATile", -100, 20},
                      OffsetCase{"AboveTheParent", 20, -5}, OffsetCase{"LeftAndAbove", -20, -8}),
    [](const auto& info) { return std::string(info.param.label); });

// The real main dialog, where the template puts the control.
TEST(CustomGroupBox, CaptionContinuesThePatternInTheMainDialog) {
    CTestMainDialog dlg;
    RunModal(dlg, [&](HWND hDlg) {
        HWND hCtrl = ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP);
        ASSERT_NE(hCtrl, nullptr);
        EXPECT_NE(dynamic_cast<CCustomGroupBox*>(CWnd::FromHandlePermanent(hCtrl)), nullptr)
            << "bound to the custom group box";
        dlg.m_log.bCapture = true;
        Repaint(hCtrl);
        const ControlView v = ViewControl(hDlg, hCtrl, dlg.m_clrText);
        const auto& [screen, s, e] = v;
        EXPECT_GT(s.px, 0);
        EXPECT_GT(s.py, 0);
        EXPECT_EQ(e.h, 13) << "the raster MS Sans Serif at 8 points";

        EXPECT_EQ(dlg.m_log.hFrom, hCtrl);
        std::string first;
        EXPECT_EQ(SurfaceDifferences(dlg.m_log.surface, s, &first), 0) << first;
        // Inside the frame stand the dialog's other controls.
        EXPECT_TRUE(MatchesModel(
            v, 0, [&](int, int y, Kind kind) { return kind != kElsewhere || y < e.half; }))
            << "at (" << s.px << ", " << s.py << ")";
    });
}

// --- The caption over the stone, in every direction, alignment and tile ---------------------

// Printed: into a DC laid out as the dialog is; after the layout, a print preview may also ask
// for MM_TEXT, which Wine's mirrored DC keeps in MM_ANISOTROPIC, mirrored all the same.
enum class Shown { OnScreen, Printed, PrintedMmTextAfterTheLayout };

struct StoneCase {
    const char* label;
    UINT nTemplate;  // left to right, or right to left (the box inherits the mirrored layout)
    DWORD dwAlign;
    UINT nTile;
    Shown shown;
};

// What the parent shows where the box stands, read back with the box hidden (on the screen)
// or printed without it (into a DC laid out as the dialog is); then the same with the box.
struct OverTheParent {
    Image parent;
    Image both;
};

OverTheParent ShowOverTheParent(const OpenBox& o, Shown shown, bool bMirrored) {
    OverTheParent r;
    if (shown == Shown::OnScreen) {
        // From the screen: a read-back through the window's own DC would come out mirrored.
        ::SetWindowPos(o.hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        RECT rcDlg;
        ::GetWindowRect(o.hDlg, &rcDlg);
        ::ShowWindow(o.hCtrl, SW_HIDE);
        RepaintNow(o.hDlg);
        r.parent = CaptureScreen(rcDlg);
        ::ShowWindow(o.hCtrl, SW_SHOWNA);
        RepaintNow(o.hDlg);
        r.both = CaptureScreen(rcDlg);
        return r;
    }
    RECT rcClient;
    ::GetClientRect(o.hDlg, &rcClient);
    POINT ptBox = {0, 0};  // in the dialog's logical client units, mirrored ones too
    ::MapWindowPoints(o.hCtrl, o.hDlg, &ptBox, 1);
    for (bool bBox : {false, true}) {
        DibSurface surface(rcClient.right, rcClient.bottom);
        HDC hdc = surface.Dc();
        if (bMirrored) {
            ::SetLayout(hdc, LAYOUT_RTL);
        }
        if (shown == Shown::PrintedMmTextAfterTheLayout) {
            ::SetMapMode(hdc, MM_TEXT);
        }
        ::SendMessageA(o.hDlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
        if (bBox) {
            // The viewport origin is in device units, counted from the right edge in a
            // mirrored DC (measured under Wine: a window origin there moves the other way).
            ::SetViewportOrgEx(hdc, ptBox.x, ptBox.y, nullptr);
            ::SendMessageA(o.hCtrl, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), PRF_CLIENT);
        }
        (bBox ? r.both : r.parent) = surface.Read();
    }
    return r;
}

class CustomGroupBoxCaptionOverTheStone : public ::testing::TestWithParam<StoneCase> {};

// The box over the parent's own pixels: its frames, and a caption block that shows exactly
// what the parent shows there, wherever the alignment puts it and wherever the parent's tiling
// starts (a mirrored parent tiles from its other edge); around the box, the parent unchanged.
TEST_P(CustomGroupBoxCaptionOverTheStone, ShowsWhatTheParentShows) {
    const StoneCase& c = GetParam();
    const bool bMirrored = c.nTemplate == IDD_TEST_GROUPBOX_RTL;
    const int cx = 230, cy = 50, px = 37, py = 23;
    const BoxPlace place = {.rc = {px, py, px + cx, py + cy},
                            .dwStyle = c.dwAlign,
                            .nTemplate = c.nTemplate,
                            .nTile = c.nTile};
    OnTiledDialog(place, [&](const OpenBox& o) {
        ASSERT_EQ((::GetWindowLongA(o.hCtrl, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0, bMirrored);
        const OverTheParent shown = ShowOverTheParent(o, c.shown, bMirrored);
        ASSERT_FALSE(shown.parent.Empty());
        Scene s = SceneOf(o.hCtrl, kLetters);
        s.pParent = &shown.parent;
        const Expected e = ExpectControl(s);
        EXPECT_GT(Count(LettersOnScreen(shown.both, s, e, kLetters)), 0);
        EXPECT_TRUE(MatchesModel(shown.both, s, e, 20))
            << "caption block from " << e.xBlock << " of " << cx << " on the device";
    });
}

std::vector<StoneCase> StoneCases() {
    std::vector<StoneCase> cases;
    struct Named {
        const char* name;
        UINT n;
    };
    static std::vector<std::string> s_labels;  // the labels outlive the test run
    for (const Named dir :
         {Named{"LeftToRight", IDD_TEST_GROUPBOX}, Named{"RightToLeft", IDD_TEST_GROUPBOX_RTL}}) {
        for (const Named align :
             {Named{"Left", BS_LEFT}, Named{"Center", BS_CENTER}, Named{"Right", BS_RIGHT}}) {
            for (const Named tile :
                 {Named{"StoneTile", IDB_TILE}, Named{"Tile64x40", IDB_TEST_TILE_64X40}}) {
                for (const Shown shown :
                     {Shown::OnScreen, Shown::Printed, Shown::PrintedMmTextAfterTheLayout}) {
                    if (shown == Shown::PrintedMmTextAfterTheLayout &&
                        (dir.n != IDD_TEST_GROUPBOX_RTL || tile.n != IDB_TILE)) {
                        continue;  // MM_TEXT after no layout changes nothing
                    }
                    s_labels.push_back(std::string(dir.name) + align.name + tile.name +
                                       (shown == Shown::OnScreen  ? "OnScreen"
                                        : shown == Shown::Printed ? "Printed"
                                                                  : "PrintedMmTextAfterTheLayout"));
                    cases.push_back({nullptr, dir.n, align.n, tile.n, shown});
                }
            }
        }
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        cases[i].label = s_labels[i].c_str();
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomGroupBoxCaptionOverTheStone,
                         ::testing::ValuesIn(StoneCases()),
                         [](const auto& info) { return std::string(info.param.label); });

struct FontCase {
    const char* label;
    int nHeight;  // of the control's font, in pixels; 0: the dialog's own
};

class CustomGroupBoxGeometry : public ::testing::TestWithParam<FontCase> {};

// A straight run of pixels that must all be one colour.
void ExpectRun(const Image& img, int x0, int y0, int dx, int dy, int n, COLORREF clr,
               const std::string& what) {
    int nWrong = 0;
    std::string first;
    for (int k = 0; k < n; ++k) {
        int x = x0 + k * dx, y = y0 + k * dy;
        if (img.At(x, y) != clr && nWrong++ == 0) {
            first = Where(x, y, img.At(x, y), clr);
        }
    }
    EXPECT_EQ(nWrong, 0) << what << ": first " << first;
}

TEST_P(CustomGroupBoxGeometry, FrameHalfACaptionDownAndOpenAcrossTheCaption) {
    const FontCase& c = GetParam();
    HFONT hFont = c.nHeight != 0 ? ::CreateFontA(-c.nHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                                 ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif")
                                 : nullptr;
    const int cx = 240, cy = 70, px = 20, py = 20;
    OnTiledDialog({.rc = {px, py, px + cx, py + cy}}, [&](const OpenBox& o) {
        if (hFont != nullptr) {
            ::SendMessageA(o.hCtrl, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
        }
        Image screen = CaptureClient(o.hDlg);
        Image img = CaptureClientRect(o.hDlg, {px, py, px + cx, py + cy});
        SIZE ext = Measure(FontOf(o.hCtrl), kCaption);
        const int w = ext.cx, h = ext.cy, half = h / 2;
        if (c.nHeight != 0) {
            EXPECT_GT(h, 13) << "a taller font";
        }

        const FrameColumn frames = EnabledFrames();
        for (int k = 0; k < 3; ++k) {
            const COLORREF c1 = frames.clr[k][0], c2 = frames.clr[k][1];
            const std::string line = "frame " + std::to_string(k) + " ";
            // The top line, left and right of the caption block.
            ExpectRun(img, k, half + k, 1, 0, kCaptionLeft - k, c1, line + "top, left part");
            ExpectRun(img, kCaptionLeft + w + 4, half + k, 1, 0,
                      cx - 1 - k - (kCaptionLeft + w + 4), c1, line + "top, right part");
            ExpectRun(img, cx - 1 - k, half + k, 0, 1, cy - 2 * k - half, c2, line + "right");
            ExpectRun(img, k, half + k, 0, 1, cy - 1 - 2 * k - half, c1, line + "left");
            ExpectRun(img, k, cy - 1 - k, 1, 0, cx - 2 * k, c2, line + "bottom");
        }

        // Across the caption block the top lines are open: the block shows there, the
        // stone and the letters.
        Scene s = SceneOf(o.hCtrl, kLetters);
        Expected e = ExpectControl(s);
        ASSERT_EQ(e.h, h);
        int nOpen = 0;
        for (int y = half; y < half + 3; ++y) {
            for (int x = kCaptionLeft; x < kCaptionLeft + w + 4; ++x) {
                ASSERT_NE(e.KindAt(x, y), kFrame);
                nOpen += img.At(x, y) == e.img.At(x, y);
            }
        }
        EXPECT_EQ(nOpen, 3 * (w + 4));
        // Above the frame, outside the block, the parent shows.
        ExpectRun(img, 0, half - 1, 1, 0, 1, ParentPixel(px, py + half - 1, true),
                  "above the frame");

        EXPECT_TRUE(MatchesModel(screen, s, e));
    });
    if (hFont != nullptr) {
        ::DeleteObject(hFont);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, CustomGroupBoxGeometry,
                         ::testing::Values(FontCase{"DialogFont", 0}, FontCase{"LargerFont", 20}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CustomGroupBox, EmptyCaptionLeavesTheTopLinesUnbroken) {
    const int cx = 150, cy = 50, px = 30, py = 30;
    const BoxPlace place = {.rc = {px, py, px + cx, py + cy}, .caption = "", .bLetters = false};
    OnTiledDialog(place, [&](const OpenBox& o) {
        Image screen = CaptureClient(o.hDlg);
        Image img = CaptureClientRect(o.hDlg, {px, py, px + cx, py + cy});
        const int half = Measure(FontOf(o.hCtrl), "A").cy / 2;
        EXPECT_EQ(half, 6);
        const FrameColumn frames = EnabledFrames();
        for (int k = 0; k < 3; ++k) {
            // Built by appending: i686 GCC 12 warns falsely (-Wrestrict) on "literal" + string.
            std::string label = "top line ";
            label += std::to_string(k);
            ExpectRun(img, k, half + k, 1, 0, cx - 1 - 2 * k, frames.clr[k][0], label);
        }
        const Scene s = SceneOf(o.hCtrl, o.dlg.m_clrText);
        EXPECT_TRUE(MatchesModel(screen, s, ExpectControl(s)));
    });
}

TEST(CustomGroupBox, CaptionWiderThanTheControlIsCutOffAtItsEdge) {
    ASSERT_FALSE(TileShows(kLetters));
    const int cx = 70, cy = 40, px = 30, py = 30;
    OnTiledDialog({.rc = {px, py, px + cx, py + cy}}, [&](const OpenBox& o) {
        const ControlView v = o.View();
        const auto& [screen, s, e] = v;
        ASSERT_GT(kCaptionLeft + e.w + 4, cx + 40) << "the caption reaches well past the edge";

        int nLetters = 0;
        for (int x = px + kCaptionLeft; x < px + cx; ++x) {
            for (int y = py; y < py + e.h; ++y) {
                nLetters += screen.At(x, y) == kLetters;
            }
        }
        EXPECT_GT(nLetters, 30) << "text over the pattern up to the edge";
        // Right of the control, on the caption's rows, the parent shows: nothing spills over.
        Differences d = CompareScreen(screen, s, e, 60);
        EXPECT_EQ(d.counts[kKinds], 0) << d.Describe();
        EXPECT_EQ(d.Total(), 0) << d.Describe();
    });
}

// A caption of many letters, longer than any the demo has, shows whole: every letter, up to the
// last, over the stone, the block as wide as its whole extent.
TEST(CustomGroupBox, CaptionOfManyLettersShowsWhole) {
    ASSERT_FALSE(TileShows(kLetters));
    std::string caption;
    while (caption.size() < 150) {
        caption += "il.";
    }
    const int cx = 460, cy = 40, px = 10, py = 30;
    OnTiledDialog({.rc = {px, py, px + cx, py + cy}, .caption = caption.c_str()},
                  [&](const OpenBox& o) {
                      const ControlView v = o.View();
                      ASSERT_EQ(v.s.caption, caption);
                      ASSERT_LT(kCaptionLeft + v.e.w + 4, cx) << "the whole caption fits";
                      EXPECT_GT(Count(LettersOnScreen(v.screen, v.s, v.e, kLetters)), 0);
                      EXPECT_TRUE(MatchesModel(v));
                  });
}

// Disabled, the frames take system colours and the caption is grey, embossed, and deaf to
// the dialog's text colour; every change of state repaints the whole control.
// The system's grey text colour set apart from the button shadow's (under the classic colours
// both are 128, 128, 128) for as long as the object lives.
class CDistinctGrayText {
public:
    static constexpr COLORREF kGray = RGB(96, 96, 112);
    CDistinctGrayText() : m_clrOld(::GetSysColor(COLOR_GRAYTEXT)) { Set(kGray); }
    ~CDistinctGrayText() { Set(m_clrOld); }
    CDistinctGrayText(const CDistinctGrayText&) = delete;
    CDistinctGrayText& operator=(const CDistinctGrayText&) = delete;

private:
    static void Set(COLORREF clr) {
        const INT nElement = COLOR_GRAYTEXT;
        ::SetSysColors(1, &nElement, &clr);
    }
    COLORREF m_clrOld;
};

TEST(CustomGroupBox, DisabledLookAndTogglingTheState) {
    ASSERT_FALSE(TileShows(kLetters));
    ASSERT_FALSE(TileShows(CDistinctGrayText::kGray));
    const CDistinctGrayText grayText;
    ASSERT_NE(::GetSysColor(COLOR_GRAYTEXT), ::GetSysColor(COLOR_BTNSHADOW));
    const int cx = 220, cy = 50, px = 25, py = 25;
    OnTiledDialog({.rc = {px, py, px + cx, py + cy}}, [&](const OpenBox& o) {
        PaintNow(o.hDlg);
        for (BOOL bEnable : {FALSE, TRUE, FALSE}) {
            SCOPED_TRACE(bEnable ? "enabled again" : "disabled");
            ::EnableWindow(o.hCtrl, bEnable);
            // The control asks for its whole repaint itself.
            RECT rcUpdate{};
            EXPECT_TRUE(::GetUpdateRect(o.hCtrl, &rcUpdate, FALSE));
            EXPECT_TRUE(CRect(rcUpdate) == CRect(0, 0, cx, cy));

            const ControlView v = o.View();
            const auto& [screen, s, e] = v;
            ASSERT_EQ(s.bEnabled, bEnable != FALSE);
            EXPECT_TRUE(MatchesModel(v));

            int nTextColour = 0;
            for (int y = py; y < py + cy; ++y) {
                for (int x = px; x < px + cx; ++x) {
                    nTextColour += screen.At(x, y) == kLetters;
                }
            }
            if (bEnable) {
                EXPECT_GT(nTextColour, 50);
            } else {
                EXPECT_EQ(nTextColour, 0) << "the dialog's text colour has no effect";
                // Grey letters, and a highlight copy one pixel right and down.
                const COLORREF clrGrey = ::GetSysColor(COLOR_GRAYTEXT);
                const std::vector<bool> greyOnScreen = LettersOnScreen(screen, s, e, clrGrey);
                std::vector<bool> grey = greyOnScreen;
                std::vector<bool> light =
                    LettersOnScreen(screen, s, e, ::GetSysColor(COLOR_BTNHIGHLIGHT));
                std::vector<bool> shape = TextMask(s.hFont, s.caption, e.w + 4, e.h, 0, 0);
                int cxBlock = e.w + 4;
                // Where the stone has that grey itself (the classic grey is one of its
                // colours), a pixel cannot tell a letter: left out of both.
                for (int j = 0; j < e.h; ++j) {
                    for (int i = 0; i < cxBlock; ++i) {
                        if (Stone(s.px + kCaptionLeft + i, s.py + j) == clrGrey) {
                            grey[static_cast<size_t>(j) * cxBlock + i] = false;
                            shape[static_cast<size_t>(j) * cxBlock + i] = false;
                        }
                    }
                }
                EXPECT_EQ(grey, shape);
                EXPECT_GT(Count(grey), 50);
                int nShadowed =
                    0;  // grey pixels with a highlight one right and down, or another grey
                int nGrey = 0;
                for (int j = 0; j + 1 < e.h; ++j) {
                    for (int i = 0; i + 1 < cxBlock; ++i) {
                        if (grey[static_cast<size_t>(j) * cxBlock + i]) {
                            ++nGrey;
                            size_t below = static_cast<size_t>(j + 1) * cxBlock + i + 1;
                            nShadowed += light[below] || greyOnScreen[below];
                        }
                    }
                }
                EXPECT_EQ(nShadowed, nGrey);
                EXPECT_GT(Count(light), 20);
            }
        }
    });
}

// The caption takes the colour the parent's answer sets, read anew at every paint.
TEST(CustomGroupBox, CaptionIsDrawnInTheColourTheParentSets) {
    ASSERT_FALSE(TileShows(kLetters));
    ASSERT_FALSE(TileShows(kOtherLetters));
    OnTiledDialog({.rc = {30, 30, 250, 80}}, [&](const OpenBox& o) {
        for (COLORREF clr : {kLetters, kOtherLetters, kLetters}) {
            SCOPED_TRACE(ColorName(clr));
            o.dlg.m_clrText = clr;
            ::InvalidateRect(o.hDlg, nullptr, TRUE);
            const ControlView v = o.View();
            const auto& [screen, s, e] = v;
            std::vector<bool> letters = LettersOnScreen(screen, s, e, clr);
            EXPECT_EQ(letters, TextMask(s.hFont, s.caption, e.w + 4, e.h, 0, 0));
            EXPECT_GT(Count(letters), 100);
            EXPECT_TRUE(MatchesModel(v));
        }
    });
}

struct PrefixCase {
    const char* label;
    const char* caption;
    const char* shown;  // the letters drawn, with no prefix processing
    bool bUnderline;    // whether the first letter is underlined
};

class CustomGroupBoxPrefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(CustomGroupBoxPrefix, AmpersandsAreNotDrawn) {
    const PrefixCase& c = GetParam();
    ASSERT_FALSE(TileShows(kLetters));
    OnTiledDialog({.rc = {30, 30, 230, 80}, .caption = c.caption}, [&](const OpenBox& o) {
        const ControlView v = o.View();
        const auto& [screen, s, e] = v;
        SIZE shown = Measure(s.hFont, c.shown, DT_NOPREFIX);
        EXPECT_EQ(e.w, shown.cx) << "measured without the ampersand";

        const int cxBlock = e.w + 4;
        std::vector<bool> letters = LettersOnScreen(screen, s, e, kLetters);
        std::vector<bool> plain =
            TextMask(s.hFont, c.shown, cxBlock, e.h, 0, 0, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        int nMissing = 0, nExtra = 0, yUnderline = -1, xMin = cxBlock, xMax = -1;
        bool bOneRow = true;
        for (int j = 0; j < e.h; ++j) {
            for (int i = 0; i < cxBlock; ++i) {
                size_t n = static_cast<size_t>(j) * cxBlock + i;
                nMissing += plain[n] && !letters[n];
                if (letters[n] && !plain[n]) {
                    ++nExtra;
                    bOneRow = bOneRow && (yUnderline < 0 || yUnderline == j);
                    yUnderline = j;
                    xMin = std::min(xMin, i);
                    xMax = std::max(xMax, i);
                }
            }
        }
        EXPECT_EQ(nMissing, 0) << "every letter of \"" << c.shown << "\" is drawn";
        if (c.bUnderline) {
            // Under the first letter, which starts 2 pixels into the block.
            const int cxFirst = Measure(s.hFont, std::string(1, c.shown[0]), DT_NOPREFIX).cx;
            EXPECT_GT(nExtra, 2);
            EXPECT_TRUE(bOneRow) << "the underline is one row";
            EXPECT_GE(xMin, 2);
            EXPECT_LE(xMax, 2 + cxFirst);
        } else {
            EXPECT_EQ(nExtra, 0) << "nothing but \"" << c.shown << "\"";
        }
        EXPECT_TRUE(MatchesModel(v));
    });
}

INSTANTIATE_TEST_SUITE_P(Captions, CustomGroupBoxPrefix,
                         ::testing::Values(PrefixCase{"UnderlinesTheNextLetter", "&Group", "Group",
                                                      true},
                                           PrefixCase{"DoubleDrawsOne", "A&&B", "A&B", false},
                                           PrefixCase{"DoubleFirst", "&&Group", "&Group", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// A control without a font measures and draws with the system's default GUI font.
TEST(CustomGroupBox, WithoutAFontUsesTheDefaultGuiFont) {
    OnTiledDialog({.rc = {30, 30, 250, 80}, .bFont = false}, [&](const OpenBox& o) {
        ASSERT_EQ(FontOf(o.hCtrl), nullptr);
        Image screen = CaptureClient(o.hDlg);
        Scene s = SceneOf(o.hCtrl, kLetters);
        s.hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        Expected e = ExpectControl(s);
        EXPECT_GT(e.h, 0);
        EXPECT_GT(Count(LettersOnScreen(screen, s, e, kLetters)), 100);
        EXPECT_TRUE(MatchesModel(screen, s, e));
    });
}

// Without the tile the caption block takes the dialog's own colour, like the dialog, and
// the frames and the caption are drawn as ever.
TEST(CustomGroupBox, WithoutTheTileTheCaptionStandsOnTheDialogColour) {
    ScopedResourceModule module(Missing::Tile);
    ASSERT_NE(module.Module(), nullptr);
    CTestMainDialog dlg;
    INT_PTR nResult = RunModal(dlg, [&](HWND hDlg) {
        ::SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        HWND hCtrl = ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP);
        ASSERT_NE(hCtrl, nullptr);
        dlg.m_clrText = kLetters;
        ::InvalidateRect(hDlg, nullptr, TRUE);
        const ControlView v = ViewControl(hDlg, hCtrl, kLetters, false);
        const auto& [screen, s, e] = v;
        EXPECT_GT(Count(LettersOnScreen(screen, s, e, kLetters)), 100);
        EXPECT_TRUE(MatchesModel(
            v, 0, [&](int, int y, Kind kind) { return kind != kElsewhere || y < e.half; }));
        ::SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(nResult, IDCANCEL);
}

// Every paint gives back all it made: after many, the process holds as many objects as
// before, whichever way the control looks.
TEST(CustomGroupBox, PaintsLeaveNoGdiObjectBehind) {
    OnTiledDialog({.rc = {30, 30, 250, 80}, .bLetters = false}, [&](const OpenBox& o) {
        Repaint(o.hCtrl, 3);
        ::EnableWindow(o.hCtrl, FALSE);
        Repaint(o.hCtrl, 3);
        ::EnableWindow(o.hCtrl, TRUE);
        PaintNow(o.hDlg);

        int nBefore = CountCreatableGdiObjects();
        int nRequests = o.dlg.m_log.nRequests;
        Repaint(o.hCtrl, 200);
        ::EnableWindow(o.hCtrl, FALSE);
        Repaint(o.hCtrl, 200);
        ::EnableWindow(o.hCtrl, TRUE);
        ::SetWindowTextA(o.hCtrl, "");
        Repaint(o.hCtrl, 100);
        PaintNow(o.hDlg);
        EXPECT_GE(o.dlg.m_log.nRequests - nRequests, 500) << "every paint asked for the colour";
        EXPECT_EQ(CountCreatableGdiObjects(), nBefore);
    });
}

// With a device context of its own the control gets the same one at every paint: what
// the paint found selected in it is selected in it afterwards.
TEST(CustomGroupBox, PaintLeavesThePaintDcAsItFoundIt) {
    WNDCLASSA wc{};
    ASSERT_TRUE(::GetClassInfoA(nullptr, "BUTTON", &wc));
    wc.style = (wc.style & ~static_cast<UINT>(CS_PARENTDC)) | CS_OWNDC;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "VelmoraOwnDcButton";
    ::RegisterClassA(&wc);

    const BoxPlace place = {
        .rc = {30, 30, 250, 80}, .bLetters = false, .pszClass = wc.lpszClassName};
    OnTiledDialog(place, [&](const OpenBox& o) {
        HGDIOBJ hFont = ::GetStockObject(ANSI_FIXED_FONT);
        // Frames are filled with the DC's own brush: neither the brush nor its colour may stay.
        HGDIOBJ hBrush = ::GetStockObject(GRAY_BRUSH);
        int nRequests = o.dlg.m_log.nRequests;
        for (BOOL bEnable : {TRUE, FALSE}) {
            // The button's own handling of the change draws into the context as well.
            ::EnableWindow(o.hCtrl, bEnable);
            PaintNow(o.hDlg);
            HDC hdc = ::GetDC(o.hCtrl);
            ::SelectObject(hdc, hFont);
            ::SetTextColor(hdc, RGB(1, 2, 3));
            ::SetBkColor(hdc, RGB(4, 5, 6));
            ::SetBkMode(hdc, OPAQUE);
            ::SelectObject(hdc, hBrush);
            ::SetDCBrushColor(hdc, RGB(7, 8, 9));
            ::ReleaseDC(o.hCtrl, hdc);

            Repaint(o.hCtrl);
            HDC hdcAfter = ::GetDC(o.hCtrl);
            EXPECT_EQ(hdcAfter, hdc) << "its own context";
            EXPECT_EQ(::GetCurrentObject(hdcAfter, OBJ_FONT), hFont);
            EXPECT_EQ(::GetTextColor(hdcAfter), RGB(1, 2, 3));
            EXPECT_EQ(::GetBkColor(hdcAfter), RGB(4, 5, 6));
            EXPECT_EQ(::GetBkMode(hdcAfter), OPAQUE);
            EXPECT_EQ(::GetMapMode(hdcAfter), MM_TEXT);
            EXPECT_EQ(::GetCurrentObject(hdcAfter, OBJ_BRUSH), hBrush);
            EXPECT_EQ(::GetDCBrushColor(hdcAfter), RGB(7, 8, 9));
            ::ReleaseDC(o.hCtrl, hdcAfter);
        }
        EXPECT_GE(o.dlg.m_log.nRequests - nRequests, 2) << "the control painted";
        ::DestroyWindow(o.hCtrl);
    });
    ::UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

// --- Messages the button handles itself -------------------------------------------------------

// Something a program reusing the control does to it, and the button state it must leave.
struct MessageCase {
    const char* label;
    std::function<void(HWND hCtrl, HWND hDlg)> send;
    LRESULT stateMask = 0;  // bits of BM_GETSTATE to check afterwards
    LRESULT state = 0;
    bool bModel = true;  // false: what the model does not draw (a frame of the window's own
                         // around the client area; a mirrored box on a parent that is not, whose
                         // stone the box takes as a mirrored parent's); the fresh paint still holds
};

void Post(HWND hCtrl, std::initializer_list<std::tuple<UINT, WPARAM, LPARAM>> msgs) {
    for (const auto& [nMsg, wParam, lParam] : msgs) {
        ::PostMessageA(hCtrl, nMsg, wParam, lParam);
    }
    PumpMessages();
}

// Adds style bits that draw a frame of the window's own, and tells the system the frame changed.
void AddToFrame(HWND hCtrl, int nIndex, LONG bits) {
    ::SetWindowLongA(hCtrl, nIndex, ::GetWindowLongA(hCtrl, nIndex) | bits);
    ::SetWindowPos(hCtrl, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

const MessageCase kMessageCases[] = {
    // The button's own handling of these draws on the control at once.
    {"BM_SETSTATE pushed", [](HWND h, HWND) { ::SendMessageA(h, BM_SETSTATE, TRUE, 0); },
     BST_PUSHED, BST_PUSHED},
    {"BM_SETSTATE pushed and released",
     [](HWND h, HWND) {
         ::SendMessageA(h, BM_SETSTATE, TRUE, 0);
         ::SendMessageA(h, BM_SETSTATE, FALSE, 0);
     },
     BST_PUSHED, 0},
    {"WM_SETFOCUS", [](HWND h, HWND) { ::SendMessageA(h, WM_SETFOCUS, 0, 0); }, BST_FOCUS,
     BST_FOCUS},
    {"WM_SETFOCUS then WM_KILLFOCUS",
     [](HWND h, HWND) {
         ::SendMessageA(h, WM_SETFOCUS, 0, 0);
         ::SendMessageA(h, WM_KILLFOCUS, 0, 0);
     },
     BST_FOCUS, 0},
    {"WM_KILLFOCUS", [](HWND h, HWND) { ::SendMessageA(h, WM_KILLFOCUS, 0, 0); }, BST_FOCUS, 0},
    {"the real focus, given and taken",
     [](HWND h, HWND) {
         ::SetFocus(h);
         ::SetFocus(nullptr);  // the dialog itself would hand it back
     },
     BST_FOCUS, 0},
    {"WM_ACTIVATE", [](HWND h, HWND) { ::SendMessageA(h, WM_ACTIVATE, WA_ACTIVE, 0); }},
    {"WM_ENABLE of the state it has",
     [](HWND h, HWND) { ::SendMessageA(h, WM_ENABLE, ::IsWindowEnabled(h), 0); }},
    {"BM_CLICK", [](HWND h, HWND) { ::SendMessageA(h, BM_CLICK, 0, 0); }, BST_PUSHED, 0},
    {"posted mouse storm",
     [](HWND h, HWND) {
         Post(h, {{WM_MOUSEMOVE, 0, MAKELPARAM(20, 20)},
                  {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20)},
                  {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(500, 500)},
                  {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 15)},
                  {WM_LBUTTONUP, 0, MAKELPARAM(30, 15)},
                  {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 20)},
                  {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 25)}});
     }},
    {"posted keyboard storm",
     [](HWND h, HWND) {
         Post(h, {{WM_KEYDOWN, VK_SPACE, 0x00390001},
                  {WM_KEYDOWN, VK_SPACE, 0x40390001},
                  {WM_KEYUP, VK_SPACE, 0xC0390001},
                  {WM_KEYDOWN, VK_SPACE, 0x00390001},
                  {WM_CHAR, ' ', 0x00390001},
                  {WM_KEYDOWN, VK_TAB, 0x000F0001},
                  {WM_KEYUP, VK_TAB, 0xC00F0001}});
     }},
    {"pressed, then the capture taken away",
     [](HWND h, HWND) {
         ::SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
         ::ReleaseCapture();
     },
     BST_PUSHED, 0},
    {"a shorter caption", [](HWND h, HWND) { ::SetWindowTextA(h, "Short"); }},
    {"a long then a short caption",
     [](HWND h, HWND hDlg) {
         ::SetWindowTextA(h, "A caption much longer than the control is wide");
         PaintNow(hDlg);
         ::SetWindowTextA(h, "Short");
     }},
    {"a larger then a smaller font, with redraw",
     [](HWND h, HWND hDlg) {
         // Kept for the process: the control uses them after the case.
         static const HFONT hLarger = SansSerif(30);
         static const HFONT hSmaller = SansSerif(11);
         ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(hLarger), TRUE);
         PaintNow(hDlg);
         ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(hSmaller), TRUE);
     }},
    // Moves and sizes in the parent, as another program may make them.
    {"moved by 3 pixels",
     [](HWND h, HWND hDlg) {
         const RECT rc = RectInParent(hDlg, h);
         ::MoveWindow(h, rc.left + 3, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
     }},
    {"moved and resized, then back",
     [](HWND h, HWND hDlg) {
         const RECT rc = RectInParent(hDlg, h);
         ::MoveWindow(h, rc.left + 3, rc.top + 7, rc.right - rc.left - 13, rc.bottom - rc.top - 9,
                      TRUE);
         PaintNow(hDlg);
         ::MoveWindow(h, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
     }},
    // The client area moves inside the window, which stays where it is.
    {"a border added, frame changed", [](HWND h, HWND) { AddToFrame(h, GWL_STYLE, WS_BORDER); }, 0,
     0, false},
    {"a client edge added, frame changed",
     [](HWND h, HWND) { AddToFrame(h, GWL_EXSTYLE, WS_EX_CLIENTEDGE); }, 0, 0, false},
    // Grown in place: the old right and bottom frame lines lie inside the new box, where only
    // the parent's repaint takes them away. Shrunk, Wine repaints the parent where the box
    // uncovers it itself, so a shrinking resize cannot show whether the box asks for it.
    {"grown, not moved",
     [](HWND h, HWND hDlg) {
         const RECT rc = RectInParent(hDlg, h);
         ::SetWindowPos(h, nullptr, 0, 0, rc.right - rc.left + 20, rc.bottom - rc.top + 10,
                        SWP_NOMOVE | SWP_NOZORDER);
     }},
    // Harmless ones: they must stay so.
    {"BM_SETCHECK", [](HWND h, HWND) { ::SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0); }},
    {"BM_SETSTYLE with redraw",
     [](HWND h, HWND) { ::SendMessageA(h, BM_SETSTYLE, BS_GROUPBOX, TRUE); }},
    {"WM_SETFONT, same font, with redraw",
     [](HWND h, HWND) {
         ::SendMessageA(h, WM_SETFONT, ::SendMessageA(h, WM_GETFONT, 0, 0), TRUE);
     }},
    {"WM_UPDATEUISTATE",
     [](HWND h, HWND) {
         ::SendMessageA(h, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS),
                        0);
     }},
    // Changes the box is not asked to show: the program then repaints the box alone.
    {"alignment changed to the right, then the box invalidated",
     [](HWND h, HWND) {
         ::SetWindowLongA(h, GWL_STYLE, ::GetWindowLongA(h, GWL_STYLE) | BS_RIGHT);
         ::InvalidateRect(h, nullptr, TRUE);
     }},
    {"alignment changed from the right to the centre, then the box invalidated",
     [](HWND h, HWND hDlg) {
         ::SetWindowLongA(h, GWL_STYLE, ::GetWindowLongA(h, GWL_STYLE) | BS_RIGHT);
         ::InvalidateRect(h, nullptr, TRUE);
         PaintNow(hDlg);
         ::SetWindowLongA(h, GWL_STYLE, ::GetWindowLongA(h, GWL_STYLE) | BS_CENTER);
         ::InvalidateRect(h, nullptr, TRUE);
     }},
    {"laid out right to left, then the box invalidated",
     [](HWND h, HWND) {
         ::SetWindowLongA(h, GWL_EXSTYLE, ::GetWindowLongA(h, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
         ::InvalidateRect(h, nullptr, TRUE);
     },
     0, 0, false},
    // Under a redraw lock the box cannot paint: nothing may wipe its look meanwhile.
    {"redraw locked, the font set without redraw, the dialog painted, the lock lifted",
     [](HWND h, HWND hDlg) {
         ::SendMessageA(h, WM_SETREDRAW, FALSE, 0);
         ::SendMessageA(h, WM_SETFONT, ::SendMessageA(h, WM_GETFONT, 0, 0), FALSE);
         PaintNow(hDlg);
         ::SendMessageA(h, WM_SETREDRAW, TRUE, 0);
     }},
    {"a smaller font without redraw, then the box invalidated",
     [](HWND h, HWND hDlg) {
         static const HFONT hLarger = SansSerif(30);  // kept: the control uses it afterwards
         ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(hLarger), TRUE);
         PaintNow(hDlg);
         ::SendMessageA(h, WM_SETFONT, ::SendMessageA(hDlg, WM_GETFONT, 0, 0), FALSE);
         ::InvalidateRect(h, nullptr, TRUE);
     }},
    {"the same caption", [](HWND h, HWND) { ::SetWindowTextA(h, kCaption); }},
    {"WM_SYSCOLORCHANGE", [](HWND h, HWND) { ::SendMessageA(h, WM_SYSCOLORCHANGE, 0, 0); }},
};

class CustomGroupBoxMessages : public ::testing::TestWithParam<std::tuple<MessageCase, bool>> {};

// After each case the screen shows exactly what a fresh paint of the custom box shows, in and
// around the control, and the button's own state has changed as the button changes it.
TEST_P(CustomGroupBoxMessages, LeaveTheCustomLook) {
    const auto& [c, bEnabled] = GetParam();
    ASSERT_FALSE(TileShows(kLetters));
    const int cx = 230, cy = 50, px = 27, py = 31;
    OnTiledDialog({.rc = {px, py, px + cx, py + cy}}, [&](const OpenBox& o) {
        ::EnableWindow(o.hCtrl, bEnabled);
        PaintNow(o.hDlg);

        c.send(o.hCtrl, o.hDlg);
        ASSERT_TRUE(::IsWindow(o.hCtrl));
        EXPECT_EQ(ButtonDrawHoldHooks(), 0) << "every hook of the hold removed";
        PaintNow(o.hDlg);
        const ControlView v = o.View();
        const auto& [screen, s, e] = v;
        ASSERT_EQ(s.bEnabled, bEnabled);
        if (c.bModel) {
            EXPECT_TRUE(MatchesModel(v));
        }
        RepaintNow(o.hDlg);
        const Image fresh = CaptureClient(o.hDlg);
        int nStale = 0;
        for (size_t i = 0; i < fresh.px.size(); ++i) {
            nStale += fresh.px[i] != screen.px[i];
        }
        EXPECT_EQ(nStale, 0) << "pixels differ from a fresh paint";
        if (c.stateMask != 0) {
            EXPECT_EQ(::SendMessageA(o.hCtrl, BM_GETSTATE, 0, 0) & c.stateMask, c.state);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomGroupBoxMessages,
                         ::testing::Combine(::testing::ValuesIn(kMessageCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<MessageCase, bool>>& info) {
                             std::string name = std::get<0>(info.param).label;
                             for (char& ch : name) {
                                 if (!isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name + (std::get<1>(info.param) ? "_enabled" : "_disabled");
                         });

// Printing gives exactly the pixels a paint shows, into the given DC at its origin, and
// leaves every other pixel of it alone.
TEST(CustomGroupBox, PrintsWhatItPaints) {
    ASSERT_FALSE(TileShows(kLetters));
    constexpr COLORREF kUntouched = RGB(1, 2, 3);
    ASSERT_FALSE(TileShows(kUntouched));
    const int cx = 230, cy = 50, px = 27, py = 31;
    OnTiledDialog({.rc = {px, py, px + cx, py + cy}}, [&](const OpenBox& o) {
        struct {
            const char* label;
            UINT nMsg;
            LPARAM lParam;
            POINT origin;
        } const prints[] = {
            {"WM_PRINTCLIENT", WM_PRINTCLIENT, PRF_CLIENT, {0, 0}},
            {"WM_PRINTCLIENT, origin moved", WM_PRINTCLIENT, PRF_CLIENT, {13, 7}},
            {"WM_PRINT", WM_PRINT, PRF_CLIENT, {0, 0}},
            {"WM_PRINT, erase too", WM_PRINT, PRF_CLIENT | PRF_ERASEBKGND | PRF_NONCLIENT, {0, 0}},
        };
        for (BOOL bEnable : {TRUE, FALSE}) {
            ::EnableWindow(o.hCtrl, bEnable);
            for (const auto& p : prints) {
                SCOPED_TRACE(std::string(p.label) + (bEnable ? ", enabled" : ", disabled"));
                const int ox = p.origin.x, oy = p.origin.y;
                DibSurface surface(cx + 2 * ox, cy + 2 * oy);
                RECT rcAll = {0, 0, cx + 2 * ox, cy + 2 * oy};
                HBRUSH hbr = ::CreateSolidBrush(kUntouched);
                ::FillRect(surface.Dc(), &rcAll, hbr);
                ::DeleteObject(hbr);
                ::SetViewportOrgEx(surface.Dc(), ox, oy, nullptr);
                ::SendMessageA(o.hCtrl, p.nMsg, reinterpret_cast<WPARAM>(surface.Dc()), p.lParam);
                ::GdiFlush();
                Image printed = surface.Read();

                const ControlView v = o.View();
                const auto& [screen, s, e] = v;
                int nWrong = 0, nPainted = 0;
                std::string first;
                for (int y = 0; y < printed.cy; ++y) {
                    for (int x = 0; x < printed.cx; ++x) {
                        int xc = x - ox, yc = y - oy;
                        bool painted = e.img.Contains(xc, yc) && e.KindAt(xc, yc) != kElsewhere;
                        COLORREF expected = painted ? screen.At(px + xc, py + yc) : kUntouched;
                        nPainted += painted;
                        if (painted && screen.At(px + xc, py + yc) != e.img.At(xc, yc)) {
                            ADD_FAILURE() << "the screen itself is wrong at " << xc << ", " << yc;
                            return;
                        }
                        if (printed.At(x, y) != expected && nWrong++ == 0) {
                            first = Where(xc, yc, printed.At(x, y), expected);
                        }
                    }
                }
                EXPECT_GT(nPainted, 1000);
                EXPECT_EQ(nWrong, 0) << first;
            }
        }
    });
}

// Messages whose default processing the box holds off the screen end with the whole control,
// and the parent's background under it, to be repainted. Under Wine the button draws nothing
// on WM_UPDATEUISTATE (Windows' button redraws at once), so only the repaint shows the hold.
TEST(CustomGroupBox, HeldMessagesRepaintTheControlAndTheParentUnderIt) {
    struct HeldCase {
        const char* label;
        UINT nMsg;
        WPARAM wParam;
        LPARAM lParam;
    };
    const int cx = 230, cy = 50, px = 27, py = 31;
    OnTiledDialog({.rc = {px, py, px + cx, py + cy}, .bLetters = false}, [&](const OpenBox& o) {
        const WPARAM font = static_cast<WPARAM>(::SendMessageA(o.hCtrl, WM_GETFONT, 0, 0));
        const HeldCase cases[] = {
            {"WM_UPDATEUISTATE", WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0},
            {"WM_SETFONT with redraw", WM_SETFONT, font, TRUE},
            {"WM_SETTEXT", WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Another caption")},
            {"WM_ENABLE", WM_ENABLE, TRUE, 0},
        };
        for (const HeldCase& c : cases) {
            SCOPED_TRACE(c.label);
            PaintNow(o.hDlg);
            ASSERT_FALSE(::GetUpdateRect(o.hDlg, nullptr, FALSE));
            ::SendMessageA(o.hCtrl, c.nMsg, c.wParam, c.lParam);
            RECT rcUpdate{};
            EXPECT_TRUE(::GetUpdateRect(o.hCtrl, &rcUpdate, FALSE));
            EXPECT_TRUE(CRect(rcUpdate) == CRect(0, 0, cx, cy)) << "the whole control";
            HRGN hrgnParent = ::CreateRectRgn(0, 0, 0, 0);
            HRGN hrgnLeft = ::CreateRectRgn(px, py, px + cx, py + cy);
            ::GetUpdateRgn(o.hDlg, hrgnParent, FALSE);
            EXPECT_EQ(::CombineRgn(hrgnLeft, hrgnLeft, hrgnParent, RGN_DIFF), NULLREGION)
                << "the parent repaints all under the control";
            ::DeleteObject(hrgnLeft);
            ::DeleteObject(hrgnParent);
        }
    });
}

// The window's keyboard cues as a Windows dialog keeps them, answered by a subclass over the
// box: Wine keeps no UI state (WM_QUERYUISTATE answers 0, and the access keys show).
class CAnsweredUiState {
public:
    explicit CAnsweredUiState(HWND hCtrl) : m_hCtrl(hCtrl) {
        s_pfnBox = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
            hCtrl, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CAnsweredUiState::Proc)));
    }
    ~CAnsweredUiState() {
        ::SetWindowLongPtrA(m_hCtrl, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_pfnBox));
    }
    CAnsweredUiState(const CAnsweredUiState&) = delete;
    CAnsweredUiState& operator=(const CAnsweredUiState&) = delete;
    static LRESULT s_state;

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept {
        if (nMsg == WM_QUERYUISTATE) {
            return s_state;
        }
        return ::CallWindowProcA(s_pfnBox, hWnd, nMsg, wParam, lParam);
    }
    static WNDPROC s_pfnBox;
    HWND m_hCtrl;
};
LRESULT CAnsweredUiState::s_state = 0;
WNDPROC CAnsweredUiState::s_pfnBox = nullptr;

// The access key's underline shows while the window's state shows keyboard cues, and goes when
// the state hides them: the change itself (WM_UPDATEUISTATE) repaints the box.
TEST(CustomGroupBox, AccessKeyUnderlineFollowsTheKeyboardCues) {
    ASSERT_FALSE(TileShows(kLetters));
    OnTiledDialog({.rc = {30, 30, 230, 80}, .caption = "&Group && Co"}, [&](const OpenBox& o) {
        CAnsweredUiState answered(o.hCtrl);
        const struct {
            const char* label;
            WORD wAction;
            LRESULT state;
        } steps[] = {
            {"cues shown", UIS_CLEAR, 0},
            {"cues hidden", UIS_SET, UISF_HIDEACCEL},
            {"cues shown again", UIS_CLEAR, 0},
            {"focus cues hidden only", UIS_SET, UISF_HIDEFOCUS},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.label);
            PaintNow(o.hDlg);
            CAnsweredUiState::s_state = step.state;
            ::SendMessageA(o.hCtrl, WM_UPDATEUISTATE, MAKEWPARAM(step.wAction, step.state), 0);
            PaintNow(o.hDlg);
            const ControlView v = o.View();
            const auto& [screen, s, e] = v;
            // Hidden, the letters without the underline; "&&" is still one "&". (Wine's
            // DrawText ignores DT_HIDEPREFIX: the model draws the letters without prefixes.)
            const std::vector<bool> underlined = TextMask(s.hFont, s.caption, e.w + 4, e.h, 0, 0);
            const std::vector<bool> plain = TextMask(s.hFont, "Group & Co", e.w + 4, e.h, 0, 0,
                                                     DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
            ASSERT_GT(Count(underlined), Count(plain));
            const bool bHidden = (step.state & UISF_HIDEACCEL) != 0;
            EXPECT_EQ(LettersOnScreen(screen, s, e, kLetters), bHidden ? plain : underlined);
        }
    });
}

// Held, the button's own look never reaches the screen: right after the message returns, before
// anything is painted, the screen shows the box as it was, and the repaint is still to come.
TEST(CustomGroupBox, HeldMessagesShowNothingOfTheButtonBeforeTheRepaint) {
    struct HeldCase {
        const char* label;
        std::function<void(HWND)> send;
    };
    const HeldCase cases[] = {
        {"WM_ENABLE", [](HWND h) { ::EnableWindow(h, FALSE); }},
        {"BM_SETSTATE", [](HWND h) { ::SendMessageA(h, BM_SETSTATE, TRUE, 0); }},
        {"WM_SETFOCUS", [](HWND h) { ::SendMessageA(h, WM_SETFOCUS, 0, 0); }},
    };
    const int cx = 230, cy = 50, px = 27, py = 31;
    OnTiledDialog({.rc = {px, py, px + cx, py + cy}}, [&](const OpenBox& o) {
        for (const HeldCase& c : cases) {
            SCOPED_TRACE(c.label);
            PaintNow(o.hDlg);
            const Image before = ReadWithoutPainting(o.hDlg);
            c.send(o.hCtrl);
            const Image after = ReadWithoutPainting(o.hDlg);
            EXPECT_TRUE(::GetUpdateRect(o.hCtrl, nullptr, FALSE)) << "the repaint is to come";
            ASSERT_EQ(after.px.size(), before.px.size());
            int nChanged = 0;
            for (size_t i = 0; i < before.px.size(); ++i) {
                nChanged += after.px[i] != before.px[i];
            }
            EXPECT_EQ(nChanged, 0) << "pixels changed before any paint";
        }
    });
}

// A parent whose answer sets only the text colour leaves the DC opaque, with a background colour
// of its own: the caption block shows nothing but the stone and the letters all the same.
TEST(CustomGroupBox, CaptionStaysTransparentWhateverTheParentLeavesInTheDc) {
    constexpr COLORREF kBackground = RGB(0, 0, 255);
    ASSERT_FALSE(TileShows(kLetters));
    ASSERT_FALSE(TileShows(kBackground));
    OnTiledDialog({.rc = {30, 30, 250, 80}}, [&](const OpenBox& o) {
        o.dlg.m_clrOwnBackground = kBackground;
        ::InvalidateRect(o.hDlg, nullptr, TRUE);
        const ControlView v = o.View();
        EXPECT_EQ(std::count(v.screen.px.begin(), v.screen.px.end(), kBackground), 0);
        EXPECT_GT(Count(LettersOnScreen(v.screen, v.s, v.e, kLetters)), 100);
        EXPECT_TRUE(MatchesModel(v));
    });
}

// A caller that moves the box without redraw repaints as it sees fit: nothing is invalidated.
TEST(CustomGroupBox, MoveWithoutRedrawInvalidatesNothing) {
    struct MoveCase {
        const char* label;
        int dx, dy, dcx, dcy;
        UINT flags;
    };
    const MoveCase cases[] = {
        {"moved", 3, 2, 0, 0, SWP_NOSIZE},
        {"resized", 0, 0, 20, 10, SWP_NOMOVE},
        {"moved and resized", -3, -2, -20, -10, 0},
        {"frame changed", 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED},
    };
    OnTiledDialog({.rc = {30, 30, 250, 80}}, [&](const OpenBox& o) {
        for (const MoveCase& c : cases) {
            SCOPED_TRACE(c.label);
            PaintNow(o.hDlg);
            ASSERT_FALSE(::GetUpdateRect(o.hDlg, nullptr, FALSE));
            const RECT rc = RectInParent(o.hDlg, o.hCtrl);
            ::SetWindowPos(o.hCtrl, nullptr, rc.left + c.dx, rc.top + c.dy,
                           rc.right - rc.left + c.dcx, rc.bottom - rc.top + c.dcy,
                           c.flags | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
            EXPECT_FALSE(::GetUpdateRect(o.hDlg, nullptr, FALSE)) << "the dialog";
            EXPECT_FALSE(::GetUpdateRect(o.hCtrl, nullptr, FALSE)) << "the box";
        }
    });
}

// A box with no parent repaints itself: after a shorter caption and the paint, it shows what a
// fresh paint shows.
TEST(CustomGroupBox, WithoutAParentAShorterCaptionRepaintsTheBox) {
    HWND hCtrl = ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "BUTTON", kCaption,
                                   WS_POPUP | BS_GROUPBOX, 600, 500, 230, 50, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hCtrl, nullptr);
    CTestGroupBox box;
    ASSERT_TRUE(box.SubclassWindow(hCtrl));
    ::ShowWindow(hCtrl, SW_SHOWNA);
    PaintNow(hCtrl);
    const Image before = CaptureClient(hCtrl);
    ::SetWindowTextA(hCtrl, "Short");
    PaintNow(hCtrl);
    const Image after = CaptureClient(hCtrl);
    ::RedrawWindow(hCtrl, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const Image fresh = CaptureClient(hCtrl);
    ASSERT_EQ(after.px.size(), fresh.px.size());
    EXPECT_NE(fresh.px, before.px) << "the caption changed";
    int nStale = 0;
    for (size_t i = 0; i < fresh.px.size(); ++i) {
        nStale += after.px[i] != fresh.px[i];
    }
    EXPECT_EQ(nStale, 0) << "pixels differ from a fresh paint";
    ::DestroyWindow(hCtrl);
}

// --- The window or the object going while the button's own handling runs ----------------------

// A box whose freed memory stays poisoned until the test looks at it: a write into it after
// its destructor shows there, and a pointer read from it faults. Destructors are counted.
// The poison is a word that tests may set to a window's handle: a handle read from a freed box
// is then that window's, and what is done to it shows there.
class CLifecycleBox : public CTestGroupBox {
public:
    static UINT_PTR s_uPoison;
    struct Freed {
        unsigned char* p;
        size_t n;
    };
    static std::vector<Freed> s_freed;
    static int s_nDestroyed;

    static void* operator new(size_t n) { return ::operator new(n); }
    static void operator delete(void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            static_cast<unsigned char*>(p)[i] = PoisonByte(i);
        }
        s_freed.push_back({static_cast<unsigned char*>(p), n});
    }
    // Bytes of freed boxes that are no longer the poison; gives the blocks back.
    static int TouchedAfterFree() {
        int n = 0;
        for (const Freed& f : s_freed) {
            for (size_t i = 0; i < f.n; ++i) {
                n += f.p[i] != PoisonByte(i);
            }
            ::operator delete(f.p);
        }
        s_freed.clear();
        return n;
    }

    ~CLifecycleBox() override { ++s_nDestroyed; }

    bool m_bDeleteWhenGone = false;   // PostNcDestroy deletes the object
    UINT m_nDestroyAfterDefault = 0;  // a message whose default processing ends the window

protected:
    LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
        HWND hWnd = m_hWnd;
        bool bDestroy = nMsg == m_nDestroyAfterDefault;
        LRESULT result = CTestGroupBox::DefWindowProc(nMsg, wParam, lParam);
        if (bDestroy && CWnd::IsAttached(this, hWnd)) {
            ::DestroyWindow(hWnd);  // the object may be gone after this
        }
        return result;
    }
    void PostNcDestroy() override {
        if (m_bDeleteWhenGone) {
            delete this;
        }
    }

private:
    static unsigned char PoisonByte(size_t i) {
        return static_cast<unsigned char>(s_uPoison >> (8 * (i % sizeof s_uPoison)));
    }
};
UINT_PTR CLifecycleBox::s_uPoison = 0;
std::vector<CLifecycleBox::Freed> CLifecycleBox::s_freed;
int CLifecycleBox::s_nDestroyed = 0;

// For its life, a hook of the program's refuses the window's destruction (WH_CBT): an object
// deleted meanwhile lets go of a window that lives on.
class CKeptWindow {
public:
    explicit CKeptWindow(HWND hWnd)
        : m_hook(::SetWindowsHookExA(WH_CBT, &Refuse, nullptr, ::GetCurrentThreadId())) {
        s_hKept = hWnd;
    }
    ~CKeptWindow() {
        ::UnhookWindowsHookEx(m_hook);
        s_hKept = nullptr;
    }
    CKeptWindow(const CKeptWindow&) = delete;
    CKeptWindow& operator=(const CKeptWindow&) = delete;

private:
    static LRESULT CALLBACK Refuse(int nCode, WPARAM wParam, LPARAM lParam) {
        if (nCode == HCBT_DESTROYWND && reinterpret_cast<HWND>(wParam) == s_hKept) {
            return 1;
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static HWND s_hKept;
    HHOOK m_hook;
};
HWND CKeptWindow::s_hKept = nullptr;

// A tiled dialog that runs an action when its group box loses the focus (BN_KILLFOCUS).
class CKillFocusDialog : public CTestTiledDialog {
public:
    CKillFocusDialog() : CTestTiledDialog(IDD_TEST_GROUPBOX) {}
    std::function<void(HWND hCtrl)> m_onKillFocus;
    int m_nKillFocus = 0;
    BOOL m_bVisibleThen = FALSE;  // what IsWindowVisible gave the box as BN_KILLFOCUS came
    int m_nHooksThen = 0;         // and the hooks of the hold on this thread then

    BOOL OnCmdMsg(UINT nID, UINT nCode, WPARAM wParam, LPARAM lParam) override {
        if (nID == kIdGroup && nCode == BN_KILLFOCUS) {
            ++m_nKillFocus;
            m_bVisibleThen = ::IsWindowVisible(reinterpret_cast<HWND>(lParam));
            m_nHooksThen = ButtonDrawHoldHooks();
            if (m_onKillFocus) {
                m_onKillFocus(reinterpret_cast<HWND>(lParam));
            }
            return TRUE;
        }
        return CTestTiledDialog::OnCmdMsg(nID, nCode, wParam, lParam);
    }
};

enum class End { Visible, Hidden, RedrawLocked, Destroyed, LetGo };

// The box at rc of the dialog ends as the parent left it: shown with the custom look; under the
// parent's redraw lock, with the custom look once the parent lets go and repaints (and settle
// says the repaint is over); hidden or gone, with the parent's stone where it stood; let go of
// by its object, a window of the system's that nobody holds.
void ExpectEnd(
    End end, HWND hDlg, HWND hCtrl, const RECT& rc, const std::function<void()>& settle = [] {}) {
    const LONG style = ::IsWindow(hCtrl) ? ::GetWindowLongA(hCtrl, GWL_STYLE) : 0;
    switch (end) {
        case End::Visible:
            EXPECT_NE(style & WS_VISIBLE, 0);
            EXPECT_TRUE(MatchesModel(ViewControl(hDlg, hCtrl, kLetters)));
            return;
        case End::RedrawLocked:
            EXPECT_EQ(style & WS_VISIBLE, 0) << "the parent's lock holds";
            ::SendMessageA(hCtrl, WM_SETREDRAW, TRUE, 0);
            ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            settle();
            EXPECT_TRUE(MatchesModel(ViewControl(hDlg, hCtrl, kLetters)));
            return;
        case End::Hidden:
            EXPECT_TRUE(::IsWindow(hCtrl));
            EXPECT_EQ(style & WS_VISIBLE, 0) << "hidden, as the parent left it";
            break;
        case End::Destroyed:
            EXPECT_FALSE(::IsWindow(hCtrl));
            break;
        case End::LetGo:
            EXPECT_TRUE(::IsWindow(hCtrl));
            EXPECT_EQ(CWnd::FromHandlePermanent(hCtrl), nullptr);
            return;
    }
    Image screen = CaptureClient(hDlg);
    int nWrong = 0;
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left; x < rc.right; ++x) {
            nWrong += screen.At(x, y) != Stone(x, y);
        }
    }
    EXPECT_EQ(nWrong, 0) << "pixels not the stone where the box stood";
}

struct LifecycleCase {
    const char* label;
    std::function<void(HWND hCtrl, CLifecycleBox*& pBox)> onKillFocus;  // null: no focus change
    bool bDeleteWhenGone;
    UINT nDestroyAfterDefault;
    End end;
};

const LifecycleCase kLifecycleCases[] = {
    {"NothingDone", [](HWND, CLifecycleBox*&) {}, false, 0, End::Visible},
    {"Hidden", [](HWND h, CLifecycleBox*&) { ::ShowWindow(h, SW_HIDE); }, false, 0, End::Hidden},
    {"RedrawLocked", [](HWND h, CLifecycleBox*&) { ::SendMessageA(h, WM_SETREDRAW, FALSE, 0); },
     false, 0, End::RedrawLocked},
    {"DestroyedAndDeletesItself", [](HWND h, CLifecycleBox*&) { ::DestroyWindow(h); }, true, 0,
     End::Destroyed},
    {"ObjectDeleted",
     [](HWND, CLifecycleBox*& pBox) {
         delete pBox;
         pBox = nullptr;
     },
     false, 0, End::Destroyed},
    {"HiddenAndShownAgain",
     [](HWND h, CLifecycleBox*&) {
         ::ShowWindow(h, SW_HIDE);
         ::ShowWindow(h, SW_SHOWNA);
     },
     false, 0, End::Visible},
    // The object goes and the window stays (a hook refuses its destruction): nothing of the
    // freed object is read, and so nothing is invalidated through a handle read from it.
    {"ObjectDeletedWindowKept",
     [](HWND h, CLifecycleBox*& pBox) {
         const CKeptWindow kept(h);
         delete pBox;
         pBox = nullptr;
     },
     false, 0, End::LetGo},
    // The window ends inside the default processing of WM_ENABLE, before OnEnable goes on.
    {"DestroyedByItsOwnEnable", nullptr, false, WM_ENABLE, End::Destroyed},
    {"DestroyedByItsOwnEnableAndDeletesItself", nullptr, true, WM_ENABLE, End::Destroyed},
};

class CustomGroupBoxLifecycle : public ::testing::TestWithParam<LifecycleCase> {};

// Whatever the parent does to the box while the button's handling runs, nothing touches the
// freed object, no other window is invalidated, and the box ends as the parent left it.
TEST_P(CustomGroupBoxLifecycle, EndsAsTheParentLeftIt) {
    const LifecycleCase& c = GetParam();
    ASSERT_FALSE(TileShows(kLetters));
    CrashCounter crashes;
    CLifecycleBox::s_nDestroyed = 0;
    // A window of its own elsewhere on the screen: nothing here may invalidate it.
    HWND hBystander =
        ::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 700, 600, 40, 30,
                          nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hBystander, nullptr);
    CLifecycleBox::s_uPoison = reinterpret_cast<UINT_PTR>(hBystander);
    CKillFocusDialog dlg;
    dlg.m_clrText = kLetters;
    bool bRanToTheEnd = false;
    RunModal(dlg, [&](HWND hDlg) {
        const int cx = 230, cy = 50, px = 27, py = 31;
        auto* pBox = new CLifecycleBox;
        pBox->m_bDeleteWhenGone = c.bDeleteWhenGone;
        HWND hCtrl =
            pBox->Create(hDlg, kCaption, {px, py, px + cx, py + cy}, true, "BUTTON", BS_NOTIFY);
        ASSERT_NE(hCtrl, nullptr);
        if (c.onKillFocus) {
            dlg.m_onKillFocus = [&](HWND h) { c.onKillFocus(h, pBox); };
            ::SetFocus(hCtrl);
        }
        PaintNow(hDlg);
        PaintNow(hBystander);
        ASSERT_FALSE(::GetUpdateRect(hBystander, nullptr, FALSE));
        if (c.onKillFocus) {
            ::SetFocus(nullptr);
            EXPECT_EQ(dlg.m_nKillFocus, 1);
            EXPECT_TRUE(dlg.m_bVisibleThen) << "the parent's handler finds the box visible";
            EXPECT_EQ(dlg.m_nHooksThen, 2) << "inside the held focus change";
        } else {
            pBox->m_nDestroyAfterDefault = c.nDestroyAfterDefault;
            ::EnableWindow(hCtrl, FALSE);
        }
        dlg.m_onKillFocus = nullptr;
        EXPECT_EQ(ButtonDrawHoldHooks(), 0) << "every hook of the hold removed";
        EXPECT_FALSE(::GetUpdateRect(hBystander, nullptr, FALSE)) << "no other window";
        EXPECT_EQ(crashes.Count(), 0);

        if (c.end == End::Destroyed || c.end == End::LetGo) {
            EXPECT_EQ(CLifecycleBox::s_nDestroyed, pBox == nullptr || c.bDeleteWhenGone);
        }
        ExpectEnd(c.end, hDlg, hCtrl, {px, py, px + cx, py + cy});
        if ((c.bDeleteWhenGone || c.end == End::LetGo) && ::IsWindow(hCtrl)) {
            ::DestroyWindow(hCtrl);
        }
        if (pBox != nullptr && !c.bDeleteWhenGone) {
            delete pBox;
        }
        bRanToTheEnd = true;
    });
    EXPECT_TRUE(bRanToTheEnd);
    EXPECT_EQ(CLifecycleBox::TouchedAfterFree(), 0) << "bytes written into freed boxes";
    EXPECT_EQ(crashes.Count(), 0);
    ::DestroyWindow(hBystander);
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomGroupBoxLifecycle, ::testing::ValuesIn(kLifecycleCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A held message of the box inside the parent's handler of another one: once it has returned,
// the outer hold still stands, its hooks installed, and the box ends with its own look.
TEST(CustomGroupBox, HeldMessageInsideAnotherKeepsTheOuterHold) {
    ASSERT_FALSE(TileShows(kLetters));
    CKillFocusDialog dlg;
    dlg.m_clrText = kLetters;
    RunModal(dlg, [&](HWND hDlg) {
        const int cx = 230, cy = 50, px = 27, py = 31;
        CTestGroupBox box;
        HWND hCtrl =
            box.Create(hDlg, kCaption, {px, py, px + cx, py + cy}, true, "BUTTON", BS_NOTIFY);
        ASSERT_NE(hCtrl, nullptr);
        int nHooksAfter = -1;
        BOOL bVisibleAfter = FALSE;
        dlg.m_onKillFocus = [&](HWND h) {
            ::SendMessageA(h, BM_SETSTATE, TRUE, 0);
            nHooksAfter = ButtonDrawHoldHooks();
            bVisibleAfter = ::IsWindowVisible(h);
        };
        ::SetFocus(hCtrl);
        PaintNow(hDlg);
        ::SetFocus(nullptr);
        dlg.m_onKillFocus = nullptr;
        EXPECT_EQ(dlg.m_nKillFocus, 1);
        EXPECT_TRUE(dlg.m_bVisibleThen);
        EXPECT_EQ(dlg.m_nHooksThen, 2);
        EXPECT_EQ(nHooksAfter, 2) << "the outer hold's hooks, after the inner hold ended";
        EXPECT_TRUE(bVisibleAfter);
        EXPECT_EQ(ButtonDrawHoldHooks(), 0) << "every hook of the hold removed";
        ExpectEnd(End::Visible, hDlg, hCtrl, {px, py, px + cx, py + cy});
    });
}

// --- A parent on another thread -----------------------------------------------------------------

// A group box on a thread of its own, a child of a dialog on the test's thread: the thread
// makes it, dispatches its messages, and destroys it when told to end. While the test's thread
// waits for it, it dispatches its own messages, as the box's sends to its parent need.
class CBoxThread {
public:
    // The custom box, or the system's own group box to compare with.
    CBoxThread(HWND hDlg, const RECT& rc, bool bCustom)
        : m_thread([this, hDlg, rc, bCustom] { Loop(hDlg, rc, bCustom); }) {
        WaitFor([&] { return m_hCtrl != nullptr || m_bEnded; });
    }
    ~CBoxThread() {
        WaitFor([&] { return m_idThread != 0; });
        ::PostThreadMessageA(m_idThread, WM_QUIT, 0, 0);
        WaitFor([&] { return m_bEnded.load(); });
        m_thread.join();
    }
    HWND Ctrl() const { return m_hCtrl; }

    // Waits until the custom box's thread is out of the box's messages and nothing of the
    // dialog waits to be painted: the screen is as the two threads leave it.
    void Settle(HWND hDlg) const {
        WaitFor([&] { return m_box.m_nInside == 0 && !NeedsPaint(hDlg); });
    }

    // Runs fn on the box's thread, between two of its messages, and waits for it.
    void Run(const std::function<void()>& fn) {
        std::atomic<bool> bDone = false;
        const std::function<void()> job = [&] {
            fn();
            bDone = true;
        };
        ::PostThreadMessageA(m_idThread, kRunJob, 0, reinterpret_cast<LPARAM>(&job));
        WaitFor([&] { return bDone.load(); });
    }

private:
    // Counts the messages its window procedure is inside.
    class CCountingBox : public CTestGroupBox {
    public:
        std::atomic<int> m_nInside = 0;

    protected:
        LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
            ++m_nInside;
            const LRESULT result = CTestGroupBox::WindowProc(nMsg, wParam, lParam);
            --m_nInside;
            return result;
        }
    };

    static constexpr UINT kRunJob = WM_APP + 7;

    void Loop(HWND hDlg, const RECT& rc, bool bCustom) {
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
        m_idThread = ::GetCurrentThreadId();
        HWND hCtrl =
            MakeGroupBox(hDlg, kCaption, rc, bCustom ? &m_box : nullptr, true, "BUTTON", BS_NOTIFY);
        m_hCtrl = hCtrl;
        while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
            if (msg.hwnd == nullptr && msg.message == kRunJob) {
                (*reinterpret_cast<const std::function<void()>*>(msg.lParam))();
                continue;
            }
            ::DispatchMessageA(&msg);
        }
        ::DestroyWindow(hCtrl);
        m_bEnded = true;
    }

    CCountingBox m_box;
    std::atomic<HWND> m_hCtrl = nullptr;
    std::atomic<DWORD> m_idThread = 0;
    std::atomic<bool> m_bEnded = false;
    std::thread m_thread;  // last: it starts once the rest is made
};

struct OtherThreadCase {
    const char* label;
    std::function<void(HWND hCtrl)> onKillFocus;  // null: the parent does nothing
    End end;
};

const OtherThreadCase kOtherThreadCases[] = {
    {"NothingDone", nullptr, End::Visible},
    {"Hidden", [](HWND h) { ::ShowWindow(h, SW_HIDE); }, End::Hidden},
    {"RedrawLocked", [](HWND h) { ::SendMessageA(h, WM_SETREDRAW, FALSE, 0); }, End::RedrawLocked},
};

class CustomGroupBoxParentOnAnotherThread : public ::testing::TestWithParam<OtherThreadCase> {};

// The parent's BN_KILLFOCUS handler, on its own thread, reads the box as it reads the system's
// group box, and the box ends as the handler left it, showing what a fresh paint shows.
TEST_P(CustomGroupBoxParentOnAnotherThread, EndsAsTheParentLeftIt) {
    const OtherThreadCase& c = GetParam();
    ASSERT_FALSE(TileShows(kLetters));
    const int cx = 230, cy = 50, px = 27, py = 31;
    BOOL abVisibleThen[2] = {};  // the system's group box, then the custom box
    for (bool bCustom : {false, true}) {
        SCOPED_TRACE(bCustom ? "custom box" : "system's group box");
        CKillFocusDialog dlg;
        dlg.m_clrText = kLetters;
        RunModal(dlg, [&](HWND hDlg) {
            CBoxThread thread(hDlg, {px, py, px + cx, py + cy}, bCustom);
            const HWND hCtrl = thread.Ctrl();
            ASSERT_NE(hCtrl, nullptr);
            ::SetFocus(hCtrl);
            ASSERT_EQ(::GetFocus(), hCtrl);
            PaintNow(hDlg);
            dlg.m_onKillFocus = c.onKillFocus;
            ::SetFocus(nullptr);
            thread.Settle(hDlg);
            dlg.m_onKillFocus = nullptr;
            EXPECT_EQ(dlg.m_nKillFocus, 1);
            abVisibleThen[bCustom] = dlg.m_bVisibleThen;
            if (bCustom) {
                ExpectEnd(c.end, hDlg, hCtrl, {px, py, px + cx, py + cy},
                          [&] { thread.Settle(hDlg); });
            }
        });
    }
    EXPECT_EQ(abVisibleThen[1], abVisibleThen[0]) << "IsWindowVisible in the parent's handler";
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomGroupBoxParentOnAnotherThread,
                         ::testing::ValuesIn(kOtherThreadCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Not held, the button draws; the box has the parent repaint under it, and itself, before the
// message returns: read on the box's thread right then, the screen is a fresh paint.
TEST(CustomGroupBox, ParentOnAnotherThreadSeesAFreshPaintAsTheMessageReturns) {
    ASSERT_FALSE(TileShows(kLetters));
    struct DrawCase {
        const char* label;
        std::function<void(HWND)> send;
    };
    const DrawCase cases[] = {
        {"BM_SETSTATE", [](HWND h) { ::SendMessageA(h, BM_SETSTATE, TRUE, 0); }},
        {"WM_ENABLE", [](HWND h) { ::EnableWindow(h, FALSE); }},
    };
    const int cx = 230, cy = 50, px = 27, py = 31;
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.label);
        CTestTiledDialog dlg(IDD_TEST_GROUPBOX);
        dlg.m_clrText = kLetters;
        RunModal(dlg, [&](HWND hDlg) {
            CBoxThread thread(hDlg, {px, py, px + cx, py + cy}, true);
            const HWND hCtrl = thread.Ctrl();
            ASSERT_NE(hCtrl, nullptr);
            PaintNow(hDlg);
            thread.Settle(hDlg);
            Image atReturn;
            thread.Run([&] {
                c.send(hCtrl);
                atReturn = ReadWithoutPainting(hDlg);
            });
            RepaintNow(hDlg);
            thread.Settle(hDlg);
            const Image fresh = CaptureClient(hDlg);
            ASSERT_EQ(atReturn.px.size(), fresh.px.size());
            int nStale = 0;
            for (size_t i = 0; i < fresh.px.size(); ++i) {
                nStale += atReturn.px[i] != fresh.px[i];
            }
            EXPECT_EQ(nStale, 0) << "pixels differ from a fresh paint";
        });
    }
}

// --- Printing -----------------------------------------------------------------------------------

constexpr COLORREF kUntouched = RGB(1, 2, 3);

struct PrintCase {
    const char* label;
    int cx;  // of the control, 40 high
    UINT nMsg;
    LPARAM lParam;
    bool bHidden;
    bool bPrints;  // false: the DC is left untouched
};

class CustomGroupBoxPrinting : public ::testing::TestWithParam<PrintCase> {};

// Printed into a DC larger than the control, the box draws exactly what its model shows where
// it paints, and nothing anywhere else: not past its edges, not when it must not print at all.
TEST_P(CustomGroupBoxPrinting, DrawsOnlyInsideTheControl) {
    const PrintCase& c = GetParam();
    ASSERT_FALSE(TileShows(kLetters));
    ASSERT_FALSE(TileShows(kUntouched));
    const int cy = 40, px = 30, py = 30, margin = 60;
    OnTiledDialog({.rc = {px, py, px + c.cx, py + cy}}, [&](const OpenBox& o) {
        if (c.bHidden) {
            ::ShowWindow(o.hCtrl, SW_HIDE);
        }
        const Expected e = ExpectControl(SceneOf(o.hCtrl, kLetters));

        DibSurface surface(c.cx + 2 * margin, cy + 2 * margin);
        const RECT rcAll = {0, 0, c.cx + 2 * margin, cy + 2 * margin};
        HBRUSH hbr = ::CreateSolidBrush(kUntouched);
        ::FillRect(surface.Dc(), &rcAll, hbr);
        ::DeleteObject(hbr);
        ::SetViewportOrgEx(surface.Dc(), margin, margin, nullptr);
        ::SendMessageA(o.hCtrl, c.nMsg, reinterpret_cast<WPARAM>(surface.Dc()), c.lParam);
        const Image printed = surface.Read();
        HRGN hrgn = ::CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(::GetClipRgn(surface.Dc(), hrgn), 0)
            << "the caller's DC has no clip region again";
        ::DeleteObject(hrgn);

        int nWrong = 0, nOutside = 0, nPainted = 0;
        std::string first;
        for (int y = 0; y < printed.cy; ++y) {
            for (int x = 0; x < printed.cx; ++x) {
                const int xc = x - margin, yc = y - margin;
                const bool inside = e.img.Contains(xc, yc);
                const bool painted = c.bPrints && inside && e.KindAt(xc, yc) != kElsewhere;
                const COLORREF expected = painted ? e.img.At(xc, yc) : kUntouched;
                nPainted += painted;
                if (printed.At(x, y) != expected) {
                    nOutside += !inside;
                    if (nWrong++ == 0) {
                        first = Where(xc, yc, printed.At(x, y), expected);
                    }
                }
            }
        }
        EXPECT_EQ(nWrong, 0) << nOutside << " of them outside the control; first " << first;
        EXPECT_EQ(nPainted > 0, c.bPrints);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CustomGroupBoxPrinting,
    ::testing::Values(
        PrintCase{"NarrowerThanItsCaption", 70, WM_PRINTCLIENT, PRF_CLIENT, false, true},
        PrintCase{"NarrowerThanItsCaptionByWmPrint", 70, WM_PRINT, PRF_CLIENT, false, true},
        PrintCase{"HiddenButNotAskedToCheck", 230, WM_PRINTCLIENT, PRF_CLIENT, true, true},
        PrintCase{"HiddenAndAskedToCheck", 230, WM_PRINTCLIENT, PRF_CLIENT | PRF_CHECKVISIBLE, true,
                  false},
        PrintCase{"VisibleAndAskedToCheck", 230, WM_PRINTCLIENT, PRF_CLIENT | PRF_CHECKVISIBLE,
                  false, true},
        PrintCase{"WithoutTheClientFlag", 230, WM_PRINTCLIENT,
                  PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CHILDREN, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

// How a DC to print into maps, as a print preview may set it up.
struct MappingCase {
    const char* label;
    int nScale;                  // device pixels per logical unit
    int nFlip;                   // 0: none; 1: x runs right to left; 2: y runs up
    bool bWorld;                 // the scale given by a world transform (GM_ADVANCED) instead
    bool bWindowExtent = false;  // the axis turned round by the window extent, not the viewport's
    bool bMmText = false;        // the world transform on a DC left in MM_TEXT
};

class CustomGroupBoxPrintedMapped : public ::testing::TestWithParam<MappingCase> {};

// Printed with its parent into a mapped DC: the parent's background first, then the box with
// the origin moved to where it stands. The caption block continues the parent's printed stone,
// device pixel for device pixel, its letters upright and at the DC's scale, and nothing outside
// the control's mapped rectangle changes.
TEST_P(CustomGroupBoxPrintedMapped, ContinuesThePrintedParent) {
    const MappingCase& c = GetParam();
    ASSERT_FALSE(TileShows(kLetters));
    const int cx = 200, cy = 40, px = 22, py = 17;
    OnTiledDialog({.rc = {px, py, px + cx, py + cy}}, [&](const OpenBox& o) {
        const int cxAll = c.nScale * (px + cx + 20), cyAll = c.nScale * (py + cy + 20);
        // The mapping; an axis turned round starts at the surface's other edge.
        auto map = [&](HDC hdc) {
            if (c.bWorld) {
                ::SetGraphicsMode(hdc, GM_ADVANCED);
                const XFORM xf = {static_cast<FLOAT>(c.nScale), 0, 0,
                                  static_cast<FLOAT>(c.nScale), 0, 0};
                ::SetWorldTransform(hdc, &xf);
            }
            if (c.bMmText) {
                return;
            }
            const int nUnit = c.bWorld ? 1 : c.nScale;
            const int nSignX = c.nFlip == 1 ? -1 : 1, nSignY = c.nFlip == 2 ? -1 : 1;
            ::SetMapMode(hdc, MM_ANISOTROPIC);
            if (c.bWindowExtent) {
                ::SetWindowExtEx(hdc, nSignX, nSignY, nullptr);
                ::SetViewportExtEx(hdc, nUnit, nUnit, nullptr);
            } else {
                ::SetWindowExtEx(hdc, 1, 1, nullptr);
                ::SetViewportExtEx(hdc, nSignX * nUnit, nSignY * nUnit, nullptr);
            }
            ::SetViewportOrgEx(hdc, c.nFlip == 1 ? cxAll : 0, c.nFlip == 2 ? cyAll : 0, nullptr);
        };
        auto deviceRect = [&](RECT rc) {
            DibSurface measure(cxAll, cyAll);
            map(measure.Dc());
            ::LPtoDP(measure.Dc(), reinterpret_cast<POINT*>(&rc), 2);
            return RECT{std::min(rc.left, rc.right), std::min(rc.top, rc.bottom),
                        std::max(rc.left, rc.right), std::max(rc.top, rc.bottom)};
        };
        auto print = [&](bool bBox) {
            DibSurface surface(cxAll, cyAll);
            HDC hdc = surface.Dc();
            map(hdc);
            ::SendMessageA(o.hDlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
            if (bBox) {
                // Moved in logical units: a world transform comes before the window origin.
                if (c.bWorld) {
                    const XFORM xfMove = {
                        1, 0, 0, 1, static_cast<FLOAT>(px), static_cast<FLOAT>(py)};
                    ::ModifyWorldTransform(hdc, &xfMove, MWT_LEFTMULTIPLY);
                } else {
                    ::SetWindowOrgEx(hdc, -px, -py, nullptr);
                }
                ::SendMessageA(o.hCtrl, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), PRF_CLIENT);
            }
            return surface.Read();
        };
        const Image parent = print(false);
        const Image both = print(true);

        // The caption as the mapped DC measures it, in logical units of either sign.
        SIZE ext{};
        {
            DibSurface measure(1, 1);
            map(measure.Dc());
            HGDIOBJ hOld = ::SelectObject(measure.Dc(), FontOf(o.hCtrl));
            RECT rc = {0, 0, 0, 0};
            ::DrawTextA(measure.Dc(), kCaption, -1, &rc, DT_CALCRECT | DT_SINGLELINE);
            ::SelectObject(measure.Dc(), hOld);
            ext = SIZE{std::abs(rc.right), std::abs(rc.bottom)};
        }
        const RECT rcBlock =
            deviceRect({px + kCaptionLeft, py, px + kCaptionLeft + ext.cx + 4, py + ext.cy});
        const RECT rcCtrl = deviceRect({px, py, px + cx, py + cy});
        int nOutside = 0, nBlockWrong = 0, nLetters = 0;
        std::string first;
        for (int y = 0; y < cyAll; ++y) {
            for (int x = 0; x < cxAll; ++x) {
                const POINT pt = {x, y};
                const COLORREF is = both.At(x, y);
                if (!::PtInRect(&rcCtrl, pt)) {
                    if (is != parent.At(x, y) && nOutside++ == 0) {
                        first = Where(x, y, is, parent.At(x, y));
                    }
                } else if (::PtInRect(&rcBlock, pt)) {
                    nLetters += is == kLetters;
                    if (is != kLetters && is != parent.At(x, y) && nBlockWrong++ == 0) {
                        first = Where(x, y, is, parent.At(x, y));
                    }
                }
            }
        }
        EXPECT_EQ(nOutside, 0) << "outside the control; " << first;
        EXPECT_EQ(nBlockWrong, 0) << "in the caption block; " << first;
        // Left and right of the block the frame's top lines run unbroken: the opening is as
        // wide as the caption the mapped DC measures. Each part's end pixels are left out: where
        // an axis is turned round, a fill lands a pixel beside the clip and the block's copy.
        // Where a fill of a logical rectangle lands: the pixels it turns from black to white.
        auto filled = [&](const RECT& rc) {
            DibSurface surface(cxAll, cyAll);
            map(surface.Dc());
            const HGDIOBJ hOld = ::SelectObject(surface.Dc(), ::GetStockObject(WHITE_BRUSH));
            ::PatBlt(surface.Dc(), rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                     PATCOPY);
            ::SelectObject(surface.Dc(), hOld);
            return surface.Read();
        };
        const FrameColumn frames = EnabledFrames();
        const int yTop = py + ext.cy / 2;
        int nFrameWrong = 0, nFrame = 0;
        for (int k = 0; k < 3; ++k) {
            for (const RECT& rcLine :
                 {RECT{px + k + 1, yTop + k, px + kCaptionLeft - 1, yTop + k + 1},
                  RECT{px + kCaptionLeft + ext.cx + 5, yTop + k, px + cx - 2 - k, yTop + k + 1}}) {
                const Image line = filled(rcLine);
                for (int y = 0; y < cyAll; ++y) {
                    for (int x = 0; x < cxAll; ++x) {
                        if (line.At(x, y) != RGB(255, 255, 255)) {
                            continue;
                        }
                        ++nFrame;
                        if (both.At(x, y) != frames.clr[k][0] && nFrameWrong++ == 0) {
                            first = Where(x, y, both.At(x, y), frames.clr[k][0]);
                        }
                    }
                }
            }
        }
        EXPECT_GT(nFrame, 2 * (cx - ext.cx));
        EXPECT_EQ(nFrameWrong, 0) << "in the frame's top lines; " << first;
        // The letters of one unscaled caption; at twice the scale, the larger raster face's.
        const SIZE extUnscaled = Measure(FontOf(o.hCtrl), kCaption);
        const int nUnscaled =
            Count(TextMask(FontOf(o.hCtrl), kCaption, extUnscaled.cx + 4, extUnscaled.cy, 0, 0));
        if (c.nScale == 1) {
            EXPECT_EQ(nLetters, nUnscaled);
        } else {
            EXPECT_GT(nLetters, nUnscaled * 5 / 4) << "of " << nUnscaled << " unscaled";
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Mappings, CustomGroupBoxPrintedMapped,
    ::testing::Values(MappingCase{"Doubled", 2, 0, false},
                      MappingCase{"DoubledByAWorldTransform", 2, 0, true},
                      MappingCase{"DoubledByAWorldTransformInMmText", 2, 0, true, false, true},
                      MappingCase{"XRunsRightToLeft", 1, 1, false},
                      MappingCase{"XRunsRightToLeftByTheWindowExtent", 1, 1, false, true},
                      MappingCase{"YRunsUp", 1, 2, false}),
    [](const auto& info) { return std::string(info.param.label); });

// The tile goes with each window and comes back with the next, the object's own: one object
// given a second window paints as it did in its first, with the demo's tile or another.
TEST(CustomGroupBox, SecondWindowOfTheObjectShowsItsStoneAgain) {
    ASSERT_FALSE(TileShows(kLetters));
    struct {
        UINT nTile;
        int cx, cy;
    } const tiles[] = {{IDB_TILE, 75, 75}, {IDB_TEST_TILE_64X40, 64, 40}};
    for (const auto& t : tiles) {
        CTestGroupBox box(t.nTile);
        for (int nRun = 1; nRun <= 2; ++nRun) {
            SCOPED_TRACE(std::to_string(t.cx) +
                         (nRun == 1 ? " wide, first window" : " wide, second window"));
            CTestTiledDialog dlg(IDD_TEST_GROUPBOX, t.nTile);
            dlg.m_clrText = kLetters;
            RunModal(dlg, [&](HWND hDlg) {
                HWND hCtrl = box.Create(hDlg, kCaption, {30, 30, 250, 80});
                ASSERT_NE(hCtrl, nullptr);
                EXPECT_EQ(BitmapSize(box.GetTile()).cx, t.cx);
                EXPECT_EQ(BitmapSize(box.GetTile()).cy, t.cy);
                const OverTheParent shown =
                    ShowOverTheParent(OpenBox{dlg, hDlg, box, hCtrl}, Shown::OnScreen, false);
                Scene s = SceneOf(hCtrl, kLetters);
                s.pParent = &shown.parent;
                EXPECT_TRUE(MatchesModel(shown.both, s, ExpectControl(s)));
            });
            EXPECT_EQ(box.m_hWnd, nullptr) << "gone with the dialog";
            EXPECT_EQ(box.GetTile(), nullptr) << "the tile went with the window";
        }
    }
}

// A tile set at run time is the box's own copy of the bitmap, of the module given or of the
// one that made the window, and the box continues the parent's stone with it at once and in
// the object's next window; one that cannot be loaded leaves the tile the box has.
TEST(CustomGroupBox, SetTileTakesAnotherBitmapAtRunTime) {
    ASSERT_FALSE(TileShows(kLetters));
    const HINSTANCE hProgram = ::GetModuleHandleA(nullptr);
    HMODULE hWithout =
        ::LoadLibraryExA(ProgramWithout(Missing::Tile).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(hWithout, nullptr);
    CTestGroupBox box;
    EXPECT_FALSE(box.SetTile(nullptr, IDB_TEST_TILE_64X40)) << "no module and no window";
    for (int nRun = 1; nRun <= 2; ++nRun) {
        SCOPED_TRACE(nRun == 1 ? "first window" : "second window");
        CTestTiledDialog dlg(IDD_TEST_GROUPBOX, IDB_TEST_TILE_64X40);
        dlg.m_clrText = kLetters;
        RunModal(dlg, [&](HWND hDlg) {
            HWND hCtrl = box.Create(hDlg, kCaption, {30, 30, 250, 80});
            ASSERT_NE(hCtrl, nullptr);
            if (nRun == 1) {
                EXPECT_EQ(BitmapSize(box.GetTile()).cx, 75) << "the constructor's bitmap";
                EXPECT_FALSE(box.SetTile(hWithout, IDB_TILE));
                EXPECT_FALSE(box.SetTile(hProgram, 4242)) << "no such bitmap";
                EXPECT_EQ(BitmapSize(box.GetTile()).cx, 75) << "kept";
                ASSERT_TRUE(box.SetTile(hProgram, IDB_TILE));
                const HBITMAP hOld = box.GetTile();
                PaintNow(hDlg);
                ASSERT_TRUE(box.SetTile(nullptr, IDB_TEST_TILE_64X40)) << "the window's module";
                EXPECT_EQ(::GetObjectType(hOld), 0u) << "the old tile released";
                EXPECT_TRUE(::GetUpdateRect(hCtrl, nullptr, FALSE)) << "a repaint asked for";
            }
            EXPECT_EQ(BitmapSize(box.GetTile()).cx, 64);
            EXPECT_EQ(BitmapSize(box.GetTile()).cy, 40);
            const OverTheParent shown =
                ShowOverTheParent(OpenBox{dlg, hDlg, box, hCtrl}, Shown::OnScreen, false);
            Scene s = SceneOf(hCtrl, kLetters);
            s.pParent = &shown.parent;
            EXPECT_TRUE(MatchesModel(shown.both, s, ExpectControl(s)));
        });
    }
    ::FreeLibrary(hWithout);
}

// A tile given with its module stays the object's: its next window, made by a module without
// that bitmap, paints with it all the same.
TEST(CustomGroupBox, TileOfAGivenModuleStaysForTheNextWindow) {
    ASSERT_FALSE(TileShows(kLetters));
    HMODULE hWithout =
        ::LoadLibraryExA(ProgramWithout(Missing::Tile).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(hWithout, nullptr);
    CTestGroupBox box;
    const RECT rc = {30, 30, 250, 80};
    for (const HINSTANCE hMaker : {::GetModuleHandleA(nullptr), static_cast<HINSTANCE>(hWithout)}) {
        SCOPED_TRACE(hMaker == hWithout ? "second window, of a module without the bitmap"
                                        : "first window");
        CTestTiledDialog dlg(IDD_TEST_GROUPBOX, IDB_TEST_TILE_64X40);
        dlg.m_clrText = kLetters;
        RunModal(dlg, [&](HWND hDlg) {
            HWND hCtrl = ::CreateWindowExA(0, "BUTTON", kCaption, WS_CHILD | BS_GROUPBOX, rc.left,
                                           rc.top, rc.right - rc.left, rc.bottom - rc.top, hDlg,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdGroup)),
                                           hMaker, nullptr);
            ASSERT_NE(hCtrl, nullptr);
            ASSERT_TRUE(box.SubclassWindow(hCtrl));
            ::SendMessageA(hCtrl, WM_SETFONT, ::SendMessageA(hDlg, WM_GETFONT, 0, 0), FALSE);
            ::ShowWindow(hCtrl, SW_SHOWNA);
            if (hMaker != hWithout) {
                ASSERT_TRUE(box.SetTile(::GetModuleHandleA(nullptr), IDB_TEST_TILE_64X40));
            }
            EXPECT_EQ(BitmapSize(box.GetTile()).cx, 64);
            EXPECT_EQ(BitmapSize(box.GetTile()).cy, 40);
            const OverTheParent shown =
                ShowOverTheParent(OpenBox{dlg, hDlg, box, hCtrl}, Shown::OnScreen, false);
            Scene s = SceneOf(hCtrl, kLetters);
            s.pParent = &shown.parent;
            EXPECT_TRUE(MatchesModel(shown.both, s, ExpectControl(s)));
        });
    }
    ::FreeLibrary(hWithout);
}

// --- Other scripts and fonts, against the system's own group box -------------------------------

// A face nHeight pixels high, not smoothed: every pixel of a letter is the text colour.
HFONT UnsmoothedFont(const wchar_t* pszFace, int nHeight, bool bItalic = false) {
    return ::CreateFontW(-nHeight, 0, 0, 0, FW_NORMAL, bItalic, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                         DEFAULT_PITCH, pszFace);
}

// A group box made by a program built for Unicode, at rc of the parent's client area.
HWND MakeUnicodeGroupBox(HWND hParent, const wchar_t* pszCaption, const RECT& rc, int nId) {
    return ::CreateWindowExW(0, L"BUTTON", pszCaption, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, rc.left,
                             rc.top, rc.right - rc.left, rc.bottom - rc.top, hParent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)),
                             ::GetModuleHandleA(nullptr), nullptr);
}

std::wstring WindowTextW(HWND hWnd) {
    WCHAR szText[256] = {};
    ::GetWindowTextW(hWnd, szText, ARRAYSIZE(szText));
    return szText;
}

// How the program made its Unicode windows.
enum class MadeBy { CreateWindowExW, TemplateW };

struct ScriptCase {
    const char* label;
    const wchar_t* caption;
    const wchar_t* changed;  // the caption set afterwards with SetWindowTextW
    const wchar_t* face;     // a face that has the script's letters
};

// Wine's Tahoma has no Greek or Cyrillic; DejaVu Sans has them.
const ScriptCase kScripts[] = {
    // "Ρυθμίσεις ομάδας", then "Άλλη λεζάντα"
    {"Greek",
     L"\u03a1\u03c5\u03b8\u03bc\u03af\u03c3\u03b5\u03b9\u03c2 \u03bf\u03bc\u03ac\u03b4\u03b1\u03c2",
     L"\u0386\u03bb\u03bb\u03b7 \u03bb\u03b5\u03b6\u03ac\u03bd\u03c4\u03b1", L"DejaVu Sans"},
    // "Настройки группы", then "Другая подпись"
    {"Cyrillic",
     L"\u041d\u0430\u0441\u0442\u0440\u043e\u0439\u043a\u0438 \u0433\u0440\u0443\u043f\u043f\u044b",
     L"\u0414\u0440\u0443\u0433\u0430\u044f \u043f\u043e\u0434\u043f\u0438\u0441\u044c",
     L"DejaVu Sans"},
    // "Réglages du côté", then "Çà et là: ñ, ü, ø"
    {"AccentedLatin", L"R\u00e9glages du c\u00f4t\u00e9",
     L"\u00c7\u00e0 et l\u00e0: \u00f1, \u00fc, \u00f8", L"Tahoma"},
    // DejaVu Sans Mono under a face name of letters outside every ANSI code page, "Δοκιμή
    // Тест": an ANSI copy of the font would ask for "?????? ????", and get another font.
    {"FaceNameOutsideTheCodePage",
     L"\u03a1\u03c5\u03b8\u03bc\u03af\u03c3\u03b5\u03b9\u03c2 \u03bf\u03bc\u03ac\u03b4\u03b1\u03c2",
     L"\u0414\u0440\u0443\u0433\u0430\u044f \u043f\u043e\u0434\u043f\u0438\u0441\u044c",
     L"\u0394\u03bf\u03ba\u03b9\u03bc\u03ae \u0422\u0435\u0441\u0442"},
};

// A dialog of a program of someone else's, built for Unicode: colours its controls' text and
// nothing else.
INT_PTR CALLBACK UnicodeDialogProc(HWND, UINT nMsg, WPARAM wParam, LPARAM) noexcept {
    if (nMsg == WM_CTLCOLORSTATIC || nMsg == WM_CTLCOLORBTN) {
        ::SetTextColor(reinterpret_cast<HDC>(wParam), kLetters);
        ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<INT_PTR>(::GetStockObject(HOLLOW_BRUSH));
    }
    return nMsg == WM_INITDIALOG;
}

class CustomGroupBoxUnicode : public ::testing::TestWithParam<std::tuple<ScriptCase, MadeBy>> {
protected:
    // DejaVu Sans Mono renamed for the suite, as the last case names it.
    static void SetUpTestSuite() {
        s_pRenamed = new CMemoryFont(
            RenamedFont(FileBytes(VELMORA_DEJAVU_SANS_MONO), std::end(kScripts)[-1].face));
    }
    static void TearDownTestSuite() {
        delete s_pRenamed;
        s_pRenamed = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_pRenamed->Added()) << VELMORA_DEJAVU_SANS_MONO; }

    static inline CMemoryFont* s_pRenamed = nullptr;
};

// The box of a Unicode window stays Unicode, keeps its text as it was set, before it was
// attached and after, and shows it letter for letter as the system's group box does.
TEST_P(CustomGroupBoxUnicode, ShowsTheCaptionAsTheSystemsBoxDoes) {
    const auto& [c, madeBy] = GetParam();
    ASSERT_FALSE(TileShows(kLetters));
    const HFONT hFont = UnsmoothedFont(c.face, 16);
    const RECT rcTheirs = {20, 10, 300, 60}, rcOurs = {20, 80, 300, 130};
    const auto check = [&](HWND hParent, HWND hTheirs, HWND hOurs, CTestGroupBox& box) {
        ASSERT_NE(hTheirs, nullptr);
        ASSERT_NE(hOurs, nullptr);
        ASSERT_TRUE(::IsWindowUnicode(hOurs));
        ASSERT_TRUE(box.SubclassWindow(hOurs));
        EXPECT_TRUE(::IsWindowUnicode(hOurs)) << "still Unicode once attached";
        EXPECT_EQ(WindowTextW(hOurs), c.caption) << "the text set before attaching";
        for (HWND h : {hTheirs, hOurs}) {
            ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
        }
        for (const wchar_t* pszCaption : {c.caption, c.changed}) {
            SCOPED_TRACE(pszCaption == c.caption ? "as made" : "after SetWindowTextW");
            if (pszCaption != c.caption) {
                for (HWND h : {hTheirs, hOurs}) {
                    ASSERT_TRUE(::SetWindowTextW(h, pszCaption));
                }
                EXPECT_EQ(WindowTextW(hOurs), pszCaption);
            }
            RepaintNow(hParent);
            const LetterComparison letters =
                CompareLetters(CaptureClient(hParent), ClientRectInParent(hParent, hTheirs),
                               ClientRectInParent(hParent, hOurs), kLetters);
            EXPECT_GT(letters.nTheirs, 100);
            EXPECT_EQ(letters.Differing(), 0) << letters;
        }
    };
    if (madeBy == MadeBy::CreateWindowExW) {
        CTestTiledDialog dlg(IDD_TEST_GROUPBOX);
        dlg.m_clrText = kLetters;
        RunModal(dlg, [&](HWND hDlg) {
            ::SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            CTestGroupBox box;
            check(hDlg, MakeUnicodeGroupBox(hDlg, c.caption, rcTheirs, kIdGroup + 1),
                  MakeUnicodeGroupBox(hDlg, c.caption, rcOurs, kIdGroup + 2), box);
        });
    } else {
        // The template's group box, given its caption before the box is attached.
        CTestGroupBox box;
        HWND hDlg =
            ::CreateDialogParamW(::GetModuleHandleA(nullptr), MAKEINTRESOURCEW(IDD_TEST_OWN_DIALOG),
                                 nullptr, &UnicodeDialogProc, 0);
        ASSERT_NE(hDlg, nullptr);
        ::SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 400, 300, SWP_NOMOVE);
        HWND hOurs = ::GetDlgItem(hDlg, IDC_TEST_OWN_GROUP);
        ::MoveWindow(hOurs, rcOurs.left, rcOurs.top, rcOurs.right - rcOurs.left,
                     rcOurs.bottom - rcOurs.top, TRUE);
        ::SetWindowTextW(hOurs, c.caption);
        check(hDlg, MakeUnicodeGroupBox(hDlg, c.caption, rcTheirs, kIdGroup + 1), hOurs, box);
        ::DestroyWindow(hDlg);
    }
    ::DeleteObject(hFont);
}

INSTANTIATE_TEST_SUITE_P(Scripts, CustomGroupBoxUnicode,
                         ::testing::Combine(::testing::ValuesIn(kScripts),
                                            ::testing::Values(MadeBy::CreateWindowExW,
                                                              MadeBy::TemplateW)),
                         [](const ::testing::TestParamInfo<std::tuple<ScriptCase, MadeBy>>& info) {
                             return std::string(std::get<0>(info.param).label) +
                                    (std::get<1>(info.param) == MadeBy::CreateWindowExW
                                         ? "ByCreateWindowExW"
                                         : "FromATemplate");
                         });

struct ItalicCase {
    const char* label;
    const wchar_t* face;
    bool bItalic;
    const char* caption;
    UINT nTemplate = IDD_TEST_GROUPBOX;  // or a dialog laid out right to left
};

class CustomGroupBoxItalic : public ::testing::TestWithParam<ItalicCase> {};

// Letters that lean past the caption's extent show whole, as on the system's group box, on a
// block widened by what they cover, the stone continued under the extra pixels; upright letters
// keep the block their extent gives.
TEST_P(CustomGroupBoxItalic, LettersShowWholeOnTheStone) {
    const ItalicCase& c = GetParam();
    ASSERT_FALSE(TileShows(kLetters));
    const HFONT hFont = UnsmoothedFont(c.face, 24, c.bItalic);
    const RECT rcOurs = {20, 20, 460, 90}, rcTheirs = {20, 110, 460, 180};
    OnTiledDialog(
        {.rc = rcOurs, .caption = c.caption, .nTemplate = c.nTemplate}, [&](const OpenBox& o) {
            HWND hTheirs = MakeGroupBox(o.hDlg, c.caption, rcTheirs, nullptr);
            ASSERT_NE(hTheirs, nullptr);
            for (HWND h : {o.hCtrl, hTheirs}) {
                ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
            }
            ::SetWindowPos(o.hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            RepaintNow(o.hDlg);
            // A mirrored dialog is read from the screen, where it shows as the user sees it (its
            // own DC reads back mirrored), over the stone read back without the box (a mirrored
            // parent tiles from its other edge); the boxes' places are taken on the device there.
            const bool bMirrored = c.nTemplate == IDD_TEST_GROUPBOX_RTL;
            RECT rcDlg;
            ::GetWindowRect(o.hDlg, &rcDlg);
            ControlView v = o.View();
            OverTheParent shown;
            if (bMirrored) {
                shown = ShowOverTheParent(o, Shown::OnScreen, true);
                v.screen = shown.both;
                v.s.pParent = &shown.parent;
                v.e = ExpectControl(v.s);
            }
            const auto onDevice = [&](HWND h) {
                if (!bMirrored) {
                    return ClientRectInParent(o.hDlg, h);
                }
                RECT rc;
                ::GetWindowRect(h, &rc);
                ::OffsetRect(&rc, -rcDlg.left, -rcDlg.top);
                return rc;
            };
            ASSERT_EQ(v.s.bMirrored, bMirrored);
            const LetterReach ink = InkOfLetters(hFont, c.caption);
            SCOPED_TRACE("reach " + std::to_string(v.e.reach.before) + " and " +
                         std::to_string(v.e.reach.after) + ", ink " + std::to_string(ink.before) +
                         " and " + std::to_string(ink.after));
            EXPECT_LE(ink.before, v.e.reach.before);
            EXPECT_LE(ink.after, v.e.reach.after);
            if (c.bItalic) {
                EXPECT_GT(ink.before + ink.after, 0) << "the letters reach past the block";
            } else {
                EXPECT_EQ(v.e.reach.before + v.e.reach.after, 0) << "upright";
            }
            EXPECT_TRUE(MatchesModel(v));
            const LetterComparison letters =
                CompareLetters(v.screen, onDevice(hTheirs), onDevice(o.hCtrl), kLetters);
            EXPECT_GT(letters.nTheirs, 500);
            EXPECT_EQ(letters.Missing(), 0) << letters;
            EXPECT_EQ(letters.Differing(), 0) << letters;
        });
    ::DeleteObject(hFont);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, CustomGroupBoxItalic,
    ::testing::Values(ItalicCase{"Tahoma24Italic", L"Tahoma", true, "Group Label"},
                      ItalicCase{"Tahoma24ItalicF", L"Tahoma", true, "Group Shelf"},
                      ItalicCase{"DejaVuSerif24ItalicF", L"DejaVu Serif", true, "Group Shelf"},
                      // A first letter that reaches back before the text, a last one past it.
                      ItalicCase{"DejaVuSerif24ItalicJAndF", L"DejaVu Serif", true, "Jaunty Shelf"},
                      // The first letter shown follows the access key's "&".
                      ItalicCase{"DejaVuSerif24ItalicAccessKeyJ", L"DejaVu Serif", true,
                                 "&Jaunty Shelf"},
                      // Mirrored, the letters lean as ever: the block widens on the device.
                      ItalicCase{"Tahoma24ItalicFRightToLeft", L"Tahoma", true, "Group Shelf",
                                 IDD_TEST_GROUPBOX_RTL},
                      ItalicCase{"DejaVuSerif24ItalicJAndFRightToLeft", L"DejaVu Serif", true,
                                 "Jaunty Shelf", IDD_TEST_GROUPBOX_RTL},
                      ItalicCase{"Tahoma24Upright", L"Tahoma", false, "Group Label"}),
    [](const auto& info) { return std::string(info.param.label); });

struct ItalicPrintCase {
    const char* label;
    const wchar_t* face;
    const char* caption;
    int nScale;   // device pixels per logical unit
    bool bWorld;  // the scale given by a world transform (GM_ADVANCED) instead of the mapping
};

class CustomGroupBoxItalicPrinted : public ::testing::TestWithParam<ItalicPrintCase> {};

// Printed into a scaled DC, italic letters show whole at the DC's scale, as GDI draws the caption
// there unclipped, and the frame's top line opens no further than they reach: the block's
// widening is the letters', at every scale.
TEST_P(CustomGroupBoxItalicPrinted, LettersShowWholeAndTheFrameOpensNoFurther) {
    const ItalicPrintCase& c = GetParam();
    ASSERT_FALSE(TileShows(kLetters));
    const HFONT hFont = UnsmoothedFont(c.face, 24, true);
    const int cx = 440, cy = 70, px = 20, py = 20, n = c.nScale;
    OnTiledDialog({.rc = {px, py, px + cx, py + cy}, .caption = c.caption}, [&](const OpenBox& o) {
        ::SendMessageA(o.hCtrl, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        const int cxAll = n * (px + cx + 20), cyAll = n * (py + cy + 20);
        const auto map = [&](HDC hdc) {
            if (c.bWorld) {
                ::SetGraphicsMode(hdc, GM_ADVANCED);
                const XFORM xf = {static_cast<FLOAT>(n), 0, 0, static_cast<FLOAT>(n), 0, 0};
                ::SetWorldTransform(hdc, &xf);
            } else {
                ::SetMapMode(hdc, MM_ANISOTROPIC);
                ::SetWindowExtEx(hdc, 1, 1, nullptr);
                ::SetViewportExtEx(hdc, n, n, nullptr);
            }
        };
        // The parent, then the box printed where it stands.
        const auto print = [&] {
            DibSurface surface(cxAll, cyAll);
            map(surface.Dc());
            ::SendMessageA(o.hDlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(surface.Dc()), 0);
            ::SetViewportOrgEx(surface.Dc(), n * px, n * py, nullptr);
            ::SendMessageA(o.hCtrl, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.Dc()),
                           PRF_CLIENT);
            return surface.Read();
        };
        const Image both = print();

        // The caption as GDI draws it in the same mapping, centred in the block and unclipped.
        DibSurface reference(cxAll, cyAll);
        map(reference.Dc());
        const HGDIOBJ hOld = ::SelectObject(reference.Dc(), hFont);
        RECT rcExtent = {0, 0, 0, 0};
        ::DrawTextA(reference.Dc(), c.caption, -1, &rcExtent, DT_CALCRECT | DT_SINGLELINE);
        const SIZE ext = {std::abs(rcExtent.right), std::abs(rcExtent.bottom)};
        RECT rcBlock = {px + kCaptionLeft, py, px + kCaptionLeft + ext.cx + 4, py + ext.cy};
        ::SetBkMode(reference.Dc(), TRANSPARENT);
        ::SetTextColor(reference.Dc(), kLetters);
        RECT rcText = rcBlock;
        ::DrawTextA(reference.Dc(), c.caption, -1, &rcText, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
        ::SelectObject(reference.Dc(), hOld);
        ::LPtoDP(reference.Dc(), reinterpret_cast<POINT*>(&rcBlock), 2);
        const Image drawn = reference.Read();
        // Where the letter pixels lie across, and how many there are: at twice the scale the
        // letters' device height is one row more than the block's, whose height is the logical
        // extent's.
        struct Ink {
            RECT rc = {INT_MAX, INT_MAX, -1, -1};
            int n = 0;
        };
        const auto inkOf = [&](const Image& img) {
            Ink ink;
            for (int y = 0; y < cyAll; ++y) {
                for (int x = 0; x < cxAll; ++x) {
                    if (img.At(x, y) == kLetters) {
                        ++ink.n;
                        ink.rc = {std::min<LONG>(ink.rc.left, x), std::min<LONG>(ink.rc.top, y),
                                  std::max<LONG>(ink.rc.right, x + 1),
                                  std::max<LONG>(ink.rc.bottom, y + 1)};
                    }
                }
            }
            return ink;
        };
        const Ink inkDrawn = inkOf(drawn), inkShown = inkOf(both);
        EXPECT_GT(inkDrawn.n, 500);
        EXPECT_NEAR(inkShown.n, inkDrawn.n, inkDrawn.n / 100) << "letter pixels";
        EXPECT_EQ(inkShown.rc.left, inkDrawn.rc.left) << "the first letter's reach before";
        EXPECT_EQ(inkShown.rc.right, inkDrawn.rc.right) << "the last letter's lean";
        const int xInkRight = inkDrawn.rc.right - 1;

        // On the frame's outer top line, right of the letters: the first pixel in the frame's
        // colour, and from there the line runs unbroken to the box's right part.
        const int yLine = n * (py + ext.cy / 2);
        const int xOpenEnd = std::max<int>(rcBlock.right, xInkRight + 1);
        int xFrame = xOpenEnd;
        while (xFrame < n * (px + cx) && both.At(xFrame, yLine) != RGB(255, 255, 255)) {
            ++xFrame;
        }
        SCOPED_TRACE("block ends at " + std::to_string(rcBlock.right) + ", letters at " +
                     std::to_string(xInkRight + 1));
        EXPECT_LE(xFrame - xOpenEnd, 1) << "the frame opens past the block and the letters";
        int nBroken = 0;
        for (int x = xFrame; x < n * (px + cx - 10); ++x) {
            nBroken += both.At(x, yLine) != RGB(255, 255, 255);
        }
        EXPECT_EQ(nBroken, 0) << "the frame's top line runs on";
    });
    ::DeleteObject(hFont);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, CustomGroupBoxItalicPrinted,
    ::testing::Values(
        ItalicPrintCase{"DejaVuSerifJAndFUnscaled", L"DejaVu Serif", "Jaunty Shelf", 1, false},
        ItalicPrintCase{"DejaVuSerifJAndFDoubled", L"DejaVu Serif", "Jaunty Shelf", 2, false},
        ItalicPrintCase{"TahomaFDoubled", L"Tahoma", "Group Shelf", 2, false},
        ItalicPrintCase{"DejaVuSerifJAndFDoubledByAWorldTransform", L"DejaVu Serif", "Jaunty Shelf",
                        2, true}),
    [](const auto& info) { return std::string(info.param.label); });

// The real program, its box moved by another program: afterwards the screen shows what a
// fresh paint of the whole dialog shows, the explanatory text inside the box included.
TEST(CustomGroupBoxRealProgram, MovedFromOutsideShowsWhatAFreshPaintShows) {
    ProgramRun run;
    HWND hWnd = run.Window();
    ASSERT_NE(hWnd, nullptr);
    ::SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND hBox = ::GetDlgItem(hWnd, IDC_CUSTOM_GROUP);
    ASSERT_NE(hBox, nullptr);
    const RECT rc = RectInParent(hWnd, hBox);
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    // Nothing left to paint, and the screen the same twice in a row: the other process has
    // validated a window once it begins to paint it, not once it is done.
    auto settled = [&] {
        Image last;
        for (int nTry = 0; nTry < 40; ++nTry) {
            if (!WaitFor([&] { return !NeedsPaint(hWnd); })) {
                break;
            }
            ::Sleep(50);
            Image now = CaptureClient(hWnd);
            if (!last.px.empty() && now.px == last.px) {
                return now;
            }
            last = std::move(now);
        }
        return Image{};
    };
    struct Move {
        const char* label;
        RECT to;  // left, top, width, height
    } const moves[] = {
        {"moved by 3 pixels", {rc.left + 3, rc.top, cx, cy}},
        {"moved and resized", {rc.left + 6, rc.top + 7, cx - 13, cy - 9}},
        {"and back", {rc.left, rc.top, cx, cy}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.label);
        settled();
        ::MoveWindow(hBox, m.to.left, m.to.top, m.to.right, m.to.bottom, TRUE);
        const Image after = settled();
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        const Image fresh = settled();
        ASSERT_EQ(after.px.size(), fresh.px.size());
        ASSERT_FALSE(fresh.px.empty());
        int nWrong = 0;
        for (size_t i = 0; i < fresh.px.size(); ++i) {
            nWrong += after.px[i] != fresh.px[i];
        }
        EXPECT_EQ(nWrong, 0) << "of " << fresh.px.size() << " pixels differ from a fresh paint";
    }
    ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(run.WaitForExit(), 0u);
}

}  // namespace
