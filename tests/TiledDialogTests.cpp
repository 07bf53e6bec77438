// The tiled background and the colour answer, read back from real dialogs.
#include <gtest/gtest.h>

#include <velmora/TiledDialog.h>

#include "DialogFixtures.h"
#include "GroupBoxFixtures.h"
#include "resource.h"
#include "support/WithoutResource.h"
#include "support/GdiCount.h"
#include "support/GroupBoxModel.h"
#include "support/Modal.h"
#include "outside/Image.h"
#include "outside/Window.h"
#include "support/TestDialogs.h"

namespace {

// Marks pixels that nothing painted. The checks tell painted from untouched by this value alone,
// so no tile pixel may have the same colour.
constexpr COLORREF kSentinel = RGB(1, 254, 3);

// Sizes the window so that its client area comes out as cx by cy: AdjustWindowRectEx adds the
// frame that the window's current styles call for, with FALSE for no menu. Topmost keeps other
// ordinary windows from covering what a test later reads from the screen.
void SetClientSize(HWND hWnd, int cx, int cy) {
    RECT rc = {0, 0, cx, cy};
    ::AdjustWindowRectEx(&rc, static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_EXSTYLE)));
    ::SetWindowPos(hWnd, HWND_TOPMOST, 20, 20, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOACTIVATE);
}

// A memory DC with a 32-bit surface of cx x cy, filled with the sentinel colour.
class SentinelSurface : public DibSurface {
public:
    SentinelSurface(int cx, int cy) : DibSurface(cx, cy) {
        // The brush is passed to FillRect and never selected into the DC, so it can be deleted
        // straight after the fill.
        HBRUSH hbr = ::CreateSolidBrush(kSentinel);
        RECT rc = {0, 0, cx, cy};
        ::FillRect(Dc(), &rc, hbr);
        ::DeleteObject(hbr);
    }
};

// One client size and the area the erase must cover for it. The covered sides are the client sides
// rounded up to whole tiles of 75 pixels, and both are zero as soon as either client side is zero.
struct TilingCase {
    const char* label;
    int cx;
    int cy;
    int cxCovered;  // how far whole-tile copies reach
    int cyCovered;
};

class TiledDialogTiling : public ::testing::TestWithParam<TilingCase> {};

// The erase copies whole tiles from the client origin: into a DC without clipping, the
// copies show exactly how many there were and where.
TEST_P(TiledDialogTiling, WholeTilesFromTheClientOrigin) {
    const TilingCase& c = GetParam();
    CTestTiledDialog dlg(IDD_TEST_BARE);
    RunModal(dlg, [&](HWND hDlg) {
        SetClientSize(hDlg, c.cx, c.cy);
        RECT rc;
        ::GetClientRect(hDlg, &rc);
        // A failed ASSERT leaves only this lambda, not the test body around RunModal. The size is
        // checked first because every expected extent below is derived from it.
        ASSERT_EQ(rc.right, c.cx);
        ASSERT_EQ(rc.bottom, c.cy);

        // Larger than the widest expected cover of 225, so a surplus column or row of tiles would
        // start inside the surface and be seen as a mismatch.
        SentinelSurface surface(240, 240);
        // The message is sent directly with a memory DC, so no update region or window edge cuts
        // the copies off. What reaches past the client area stays readable.
        LRESULT erased =
            ::SendMessageA(hDlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(surface.Dc()), 0);
        EXPECT_EQ(erased, TRUE);
        Image img = surface.Read();
        int mismatches = 0;
        for (int y = 0; y < img.cy; ++y) {
            for (int x = 0; x < img.cx; ++x) {
                bool covered = x < c.cxCovered && y < c.cyCovered;
                COLORREF expected = covered ? Stone(x, y) : kSentinel;
                // Every wrong pixel is counted, but only the first three are printed, so that a
                // shifted pattern doesn't flood the log with thousands of lines.
                if (img.At(x, y) != expected && ++mismatches <= 3) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is "
                                  << ColorName(img.At(x, y)) << ", expected "
                                  << ColorName(expected);
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    });
}

// The sizes sit on both sides of a tile boundary. A width of 150 is exactly two tiles and must not
// start a third, while 151 needs three, giving 225; a height of 76 needs two rows, giving 150. The
// label becomes part of the test's name, so it may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(ClientSizes, TiledDialogTiling,
                         ::testing::Values(TilingCase{"ZeroWide", 0, 100, 0, 0},
                                           TilingCase{"ZeroHigh", 100, 0, 0, 0},
                                           TilingCase{"SmallerThanATile", 40, 30, 75, 75},
                                           TilingCase{"TwoColumns", 150, 80, 150, 150},
                                           TilingCase{"ThreeColumns", 151, 76, 225, 150}),
                         [](const auto& info) { return std::string(info.param.label); });

// The tiles start at the DC's logical origin wherever that lies on the device.
TEST(TiledDialog, TilesFromTheLogicalOriginOfAMovedViewport) {
    CTestTiledDialog dlg(IDD_TEST_BARE);
    RunModal(dlg, [&](HWND hDlg) {
        // Smaller than one tile each way, so exactly one 75 x 75 copy is expected.
        SetClientSize(hDlg, 40, 30);
        SentinelSurface surface(120, 120);
        ::SetViewportOrgEx(surface.Dc(), 10, 20, nullptr);
        ::SetBrushOrgEx(surface.Dc(), 3, 4, nullptr);
        ::SendMessageA(hDlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(surface.Dc()), 0);
        // The brush origin was set to (3, 4) before the erase. Reading it back shows that the
        // erase leaves no changed origin behind in a DC it doesn't own.
        POINT ptBrush{};
        ::GetBrushOrgEx(surface.Dc(), &ptBrush);
        EXPECT_EQ(ptBrush.x, 3) << "the caller's brush origin, as it was";
        EXPECT_EQ(ptBrush.y, 4);
        ::SetViewportOrgEx(surface.Dc(), 0, 0, nullptr);
        Image img = surface.Read();
        int mismatches = 0;
        for (int y = 0; y < img.cy; ++y) {
            for (int x = 0; x < img.cx; ++x) {
                // The single tile starts at device (10, 20) and ends before 10 + 75 = 85 and 20 +
                // 75 = 95. Taking the same offsets from x and y gives the tile's own pixel.
                bool covered = x >= 10 && x < 85 && y >= 20 && y < 95;
                COLORREF expected = covered ? LoadedTile().At(x - 10, y - 20) : kSentinel;
                if (img.At(x, y) != expected && ++mismatches <= 3) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is "
                                  << ColorName(img.At(x, y)) << ", expected "
                                  << ColorName(expected);
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    });
}

// The tile's size is its bitmap's: whole tiles of a 64 x 40 bitmap cover a client area of
// 100 x 50 as 128 x 80, each a copy of the bitmap.
TEST(TiledDialog, TakesTheTileSizeFromTheBitmap) {
    const Image tile = LoadBitmapImage(::GetModuleHandleA(nullptr), IDB_TEST_TILE_64X40);
    ASSERT_EQ(tile.cx, 64);
    ASSERT_EQ(tile.cy, 40);
    CTestTiledDialog dlg(IDD_TEST_BARE, IDB_TEST_TILE_64X40);
    RunModal(dlg, [&](HWND hDlg) {
        SetClientSize(hDlg, 100, 50);
        SentinelSurface surface(160, 100);
        ::SendMessageA(hDlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(surface.Dc()), 0);
        Image img = surface.Read();
        int mismatches = 0;
        for (int y = 0; y < img.cy; ++y) {
            for (int x = 0; x < img.cx; ++x) {
                const bool covered = x < 128 && y < 80;
                const COLORREF expected = covered ? tile.At(x % 64, y % 40) : kSentinel;
                if (img.At(x, y) != expected && ++mismatches <= 3) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is "
                                  << ColorName(img.At(x, y)) << ", expected "
                                  << ColorName(expected);
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    });
}

TEST(TiledDialog, ScreenShowsTheTilePatternAnchoredAtTheClientOrigin) {
    CTestTiledDialog dlg(IDD_TEST_BARE);
    RunModal(dlg, [&](HWND hDlg) {
        // Two whole tiles and part of a third each way, so the seams at 75 and 150 are compared
        // too.
        SetClientSize(hDlg, 200, 180);
        Image img = CaptureClient(hDlg);
        ASSERT_EQ(img.cx, 200);
        int mismatches = 0;
        for (int y = 0; y < img.cy; ++y) {
            for (int x = 0; x < img.cx; ++x) {
                mismatches += img.At(x, y) != Stone(x, y);
            }
        }
        EXPECT_EQ(mismatches, 0);
    });
}

// Repainting a small part of the window keeps the pattern where it was: the erase always
// tiles from the client origin and only the clipping limits it.
// Laid out right to left, the dialog's DC puts the client origin on its last device column:
// the tile's column 0 stands there and the tiles run on unmirrored, leftwards from it (read
// back from the screen; the window's own DC would read back mirrored).
TEST(TiledDialog, MirroredTilesFromItsRightEdge) {
    CTestTiledDialog dlg(IDD_TEST_GROUPBOX_RTL);
    RunModal(dlg, [&](HWND hDlg) {
        ::SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        RepaintNow(hDlg);
        RECT rc;
        ::GetWindowRect(hDlg, &rc);  // no frame: the client area
        const Image img = CaptureScreen(rc);
        // More than two tile widths, so the comparison crosses seams between tiles and not just
        // one copy.
        ASSERT_GT(img.cx, 2 * LoadedTile().cx);
        int mismatches = 0;
        for (int y = 0; y < img.cy; ++y) {
            for (int x = 0; x < img.cx; ++x) {
                // The last column gives 0, tile column 0. The one to its left gives -1, which has
                // to wrap round to tile column 74, so Stone is asked for negative positions here.
                mismatches += img.At(x, y) != Stone(x - (img.cx - 1), y);
            }
        }
        EXPECT_EQ(mismatches, 0);
    });
}

// Covers the whole client area with the sentinel, then invalidates a small rectangle. Only that
// rectangle may turn back to stone, and with the same pixels a full repaint would put there.
TEST(TiledDialog, PartialUpdateStaysAnchored) {
    CTestTiledDialog dlg(IDD_TEST_BARE);
    RunModal(dlg, [&](HWND hDlg) {
        SetClientSize(hDlg, 200, 200);
        // Painting that is still due has to be done before the sentinel goes on, or a late full
        // erase would wipe it away.
        PaintNow(hDlg);
        HDC hdc = ::GetDC(hDlg);
        HBRUSH hbr = ::CreateSolidBrush(kSentinel);
        RECT rcAll = {0, 0, 200, 200};
        ::FillRect(hdc, &rcAll, hbr);
        ::DeleteObject(hbr);
        ::ReleaseDC(hDlg, hdc);

        // Chosen to start off the tile grid, at 78 - 75 = 3 and 155 - 150 = 5. Tiling from the
        // rectangle's own corner would show tile pixel (2, 5) at (80, 160) instead of (5, 10).
        RECT rcPart = {78, 155, 90, 170};
        ::InvalidateRect(hDlg, &rcPart, TRUE);
        Image img = CaptureClient(hDlg);
        EXPECT_EQ(img.At(80, 160), LoadedTile().At(5, 10));
        // The last pixel inside, because the right and bottom edges of a RECT are exclusive. For
        // the same reason row 170 below must still be sentinel.
        EXPECT_EQ(img.At(89, 169), LoadedTile().At(14, 19));
        EXPECT_EQ(img.At(77, 160), kSentinel) << "outside the update region";
        EXPECT_EQ(img.At(80, 170), kSentinel) << "outside the update region";
    });
}

struct CtlColorCase {
    const char* label;
    UINT nMsg;
    int nIDCtrl;  // 0: the dialog itself
    // True: the dialog answers itself, with the null brush, transparent mode and its text colour.
    // False: the answer must be the one DefDlgProc gives.
    bool bTransparent;
};

class TiledDialogColorAnswer : public ::testing::TestWithParam<CtlColorCase> {};

TEST_P(TiledDialogColorAnswer, ForEachKindOfRequest) {
    const CtlColorCase& c = GetParam();
    CTestTiledDialog dlg(IDD_TEST_CONTROLS);
    RunModal(dlg, [&](HWND hDlg) {
        const COLORREF clrText = RGB(200, 30, 60);
        dlg.m_clrText = clrText;
        HWND hFrom = c.nIDCtrl != 0 ? ::GetDlgItem(hDlg, c.nIDCtrl) : hDlg;
        SentinelSurface ours(4, 4);
        // A second DC for the default answer, since handling the message changes the DC it is
        // given. With one shared DC the two results couldn't be compared.
        SentinelSurface usual(4, 4);
        ::SetBkMode(ours.Dc(), OPAQUE);
        LRESULT brush = ::SendMessageA(hDlg, c.nMsg, reinterpret_cast<WPARAM>(ours.Dc()),
                                       reinterpret_cast<LPARAM>(hFrom));
        if (c.bTransparent) {
            EXPECT_EQ(brush, reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH)));
            EXPECT_EQ(::GetBkMode(ours.Dc()), TRANSPARENT);
            EXPECT_EQ(::GetTextColor(ours.Dc()), clrText);
        } else {
            // What the dialog manager answers on its own, on a DC of its own.
            LRESULT expected = ::DefDlgProcA(hDlg, c.nMsg, reinterpret_cast<WPARAM>(usual.Dc()),
                                             reinterpret_cast<LPARAM>(hFrom));
            EXPECT_EQ(brush, expected);
            EXPECT_NE(brush, reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH)));
            EXPECT_EQ(::GetBkMode(ours.Dc()), OPAQUE);
            EXPECT_EQ(::GetTextColor(ours.Dc()), ::GetTextColor(usual.Dc()));
            // Without this, a default text colour that happened to equal the dialog's would let
            // the comparison above pass while proving nothing.
            EXPECT_NE(::GetTextColor(ours.Dc()), clrText);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TiledDialogColorAnswer,
    ::testing::Values(CtlColorCase{"MsgBox", WM_CTLCOLORMSGBOX, 0, true},
                      CtlColorCase{"Edit", WM_CTLCOLOREDIT, IDC_TEST_EDIT, false},
                      CtlColorCase{"ListBox", WM_CTLCOLORLISTBOX, IDC_TEST_LIST, false},
                      CtlColorCase{"Button", WM_CTLCOLORBTN, IDC_TEST_BUTTON, true},
                      CtlColorCase{"Dialog", WM_CTLCOLORDLG, 0, true},
                      CtlColorCase{"ScrollBar", WM_CTLCOLORSCROLLBAR, IDC_TEST_SCROLL, true},
                      CtlColorCase{"Static", WM_CTLCOLORSTATIC, IDC_TEST_STATIC, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(TiledDialog, NextRequestGetsTheChangedTextColour) {
    CTestTiledDialog dlg(IDD_TEST_CONTROLS);
    EXPECT_EQ(dlg.m_clrText, ::GetSysColor(COLOR_WINDOWTEXT)) << "a fresh object";
    RunModal(dlg, [&](HWND hDlg) {
        HWND hStatic = ::GetDlgItem(hDlg, IDC_TEST_STATIC);
        SentinelSurface surface(4, 4);
        // Two colours in turn on one open window: a colour remembered from creation or from the
        // first request would fail on the second.
        for (COLORREF clr : {RGB(10, 200, 30), RGB(250, 250, 0)}) {
            dlg.m_clrText = clr;
            ::SendMessageA(hDlg, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(surface.Dc()),
                           reinterpret_cast<LPARAM>(hStatic));
            EXPECT_EQ(::GetTextColor(surface.Dc()), clr);
        }
    });
}

// The static's own text comes out in the dialog's colour, with the stone behind its letters.
TEST(TiledDialog, StaticTextIsDrawnInTheTextColourOverTheStone) {
    CTestTiledDialog dlg(IDD_TEST_CONTROLS);
    // Set before the window exists, so even its first paint uses it.
    dlg.m_clrText = RGB(255, 255, 0);
    RunModal(dlg, [&](HWND hDlg) {
        HWND hStatic = ::GetDlgItem(hDlg, IDC_TEST_STATIC);
        RECT rc;
        ::GetWindowRect(hStatic, &rc);
        ::MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
        // The rectangle is in the dialog's client coordinates by now, so adding its corner to x
        // and y asks Stone for the right place in the dialog's pattern.
        Image img = CaptureClientRect(hDlg, rc);
        int text = 0;
        int stone = 0;
        for (int y = 0; y < img.cy; ++y) {
            for (int x = 0; x < img.cx; ++x) {
                COLORREF clr = img.At(x, y);
                if (clr == RGB(255, 255, 0)) {
                    ++text;
                } else if (clr == Stone(rc.left + x, rc.top + y)) {
                    ++stone;
                }
            }
        }
        EXPECT_GT(text, 20) << "letters in the text colour";
        // Each pixel must be exactly one of the two colours. Smoothed letters would leave blended
        // edge pixels that count as neither, so this also needs text drawn without smoothing.
        EXPECT_EQ(text + stone, img.cx * img.cy) << "every other pixel is the stone";
    });
}

// The tile goes with each window and comes back with the next: one object run twice shows the
// stone both times, every pixel of it, and after each run holds one GDI object less than it
// did with its tile.
TEST(TiledDialog, RunTwiceShowsTheStoneBothTimes) {
    {
        CTestTiledDialog warmUp(IDD_TEST_GROUPBOX);  // what a first dialog sets up for good
        RunModal(warmUp, [](HWND) {});
    }
    CTestTiledDialog dlg(IDD_TEST_GROUPBOX);
    const int nWithTile = CountCreatableGdiObjects();
    for (int nRun = 1; nRun <= 2; ++nRun) {
        SCOPED_TRACE(nRun == 1 ? "first run" : "second run");
        RunModal(dlg, [&](HWND hDlg) {
            Image img = CaptureClient(hDlg);
            int nWrong = 0;
            for (int y = 0; y < img.cy; ++y) {
                for (int x = 0; x < img.cx; ++x) {
                    nWrong += img.At(x, y) != Stone(x, y);
                }
            }
            EXPECT_GT(img.cx * img.cy, 100000);
            EXPECT_EQ(nWrong, 0) << "of " << img.cx * img.cy;
        });
        EXPECT_EQ(CountCreatableGdiObjects(), nWithTile + 1) << "the tile went with the window";
    }
}

// Without its bitmap the dialog still opens, paints its ordinary colour and closes.
TEST(TiledDialog, WithoutTheBitmapPaintsTheDialogColour) {
    ScopedResourceModule module(Missing::Tile);
    ASSERT_NE(module.Module(), nullptr);

    CTestTiledDialog dlg(IDD_MAIN_DIALOG);
    INT_PTR nResult = RunModal(dlg, [&](HWND hDlg) {
        ::SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SentinelSurface surface(8, 8);
        EXPECT_EQ(::SendMessageA(hDlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(surface.Dc()), 0),
                  TRUE);
        EXPECT_EQ(surface.Read().At(3, 3), ::GetSysColor(COLOR_3DFACE));
        Image img = CaptureClient(hDlg);
        EXPECT_EQ(img.At(img.cx - 2, img.cy / 2 + 8), ::GetSysColor(COLOR_3DFACE));
        ::SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(nResult, IDCANCEL);
}

}  // namespace
