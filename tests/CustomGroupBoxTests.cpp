// The custom group box, read back from real controls on real tiled dialogs and compared
// with the tile decoded from the bitmap resource, the frame colours and the caption's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "GroupBoxFixtures.h"
#include "app/MainDialog.h"
#include "controls/CustomGroupBox.h"
#include "controls/TiledDialog.h"
#include "resource.h"
#include "support/Fixtures.h"
#include "support/GdiCount.h"
#include "support/Modal.h"
#include "support/Pixels.h"

namespace {

constexpr int kIdGroup = 2601;
constexpr char kCaption[] = "Custom-Painted Group Box";
constexpr int kCaptionLeft = 10;
// Text colours that the stone never shows, so that a pixel of one of them is a letter.
constexpr COLORREF kLetters = RGB(255, 0, 255);
constexpr COLORREF kOtherLetters = RGB(0, 255, 64);

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kGrey = RGB(192, 192, 192);
const COLORREF kBlack = RGB(0, 0, 0);

int Wrap(int n, int m) {
    return ((n % m) + m) % m;
}

// What the parent shows at its client pixel (x, y): the tile repeated from its client
// origin, or the dialog's colour when it has no tile.
COLORREF ParentPixel(int x, int y, bool bTile) {
    if (!bTile) {
        return ::GetSysColor(COLOR_3DFACE);
    }
    const Image& tile = TileImage();
    return tile.At(Wrap(x, tile.cx), Wrap(y, tile.cy));
}

bool TileShows(COLORREF clr) {
    return std::find(TileImage().px.begin(), TileImage().px.end(), clr) != TileImage().px.end();
}

// Who asked a dialog for colours last, and what the device context it brought held then.
struct CtlColorLog {
    bool bCapture = false;  // whether to read the context's bitmap back
    int nRequests = 0;
    HWND hFrom = nullptr;
    UINT nKind = 0;
    DWORD nDcType = 0;
    SIZE sizeBitmap{};
    Image surface;

    void Record(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        ++nRequests;
        hFrom = pWnd != nullptr ? pWnd->m_hWnd : nullptr;
        nKind = nCtlColor;
        nDcType = ::GetObjectType(pDC->m_hDC);
        BITMAP bm{};
        sizeBitmap = SIZE{0, 0};
        if (::GetObjectA(::GetCurrentObject(pDC->m_hDC, OBJ_BITMAP), sizeof bm, &bm) == sizeof bm) {
            sizeBitmap = SIZE{bm.bmWidth, bm.bmHeight};
        }
        if (bCapture && nDcType == OBJ_MEMDC) {
            surface = CaptureDC(pDC->m_hDC, sizeBitmap.cx, sizeBitmap.cy);
        }
    }
};

// A tiled dialog with room for group boxes anywhere, whose text colour the tests set.
class CGroupBoxTestDialog : public CTiledDialog {
public:
    CGroupBoxTestDialog() : CTiledDialog(IDB_TILE, IDD_TEST_GROUPBOX, nullptr) {}
    using CTiledDialog::m_clrText;
    CtlColorLog m_log;

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        m_log.Record(pDC, pWnd, nCtlColor);
        return CTiledDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGroupBoxTestDialog, CTiledDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// The program's main dialog, with the same record of colour requests.
class CTestMainDialog : public CMainDialog {
public:
    CTestMainDialog() : CMainDialog(nullptr) {}
    using CMainDialog::m_clrText;
    CtlColorLog m_log;

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        m_log.Record(pDC, pWnd, nCtlColor);
        return CMainDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestMainDialog, CMainDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class CTestGroupBox : public CCustomGroupBox {
public:
    using CCustomGroupBox::m_bmpTile;
    using CCustomGroupBox::m_cxTile;
    using CCustomGroupBox::m_cyTile;

    // A group box made at rc of the dialog's client area, as the dialog manager makes one,
    // with the dialog's font unless told otherwise, and taken over by this object.
    HWND Create(HWND hDlg, const char* pszCaption, const RECT& rc, bool bFont = true,
                const char* pszClass = "BUTTON") {
        HWND hCtrl = ::CreateWindowExA(0, pszClass, pszCaption, WS_CHILD | BS_GROUPBOX, rc.left,
                                       rc.top, rc.right - rc.left, rc.bottom - rc.top, hDlg,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdGroup)),
                                       ::GetModuleHandleA(nullptr), nullptr);
        if (hCtrl == nullptr || !SubclassWindow(hCtrl)) {
            return nullptr;
        }
        if (bFont) {
            ::SendMessageA(hCtrl, WM_SETFONT,
                           static_cast<WPARAM>(::SendMessageA(hDlg, WM_GETFONT, 0, 0)), FALSE);
        }
        ::ShowWindow(hCtrl, SW_SHOWNA);
        return hCtrl;
    }
};

HFONT FontOf(HWND hWnd) {
    return reinterpret_cast<HFONT>(::SendMessageA(hWnd, WM_GETFONT, 0, 0));
}

// The extent DrawText gives the text on one line.
SIZE Measure(HFONT hFont, const std::string& text, UINT nExtra = 0) {
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rc,
                DT_CALCRECT | DT_SINGLELINE | nExtra);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(nullptr, hdc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

// The pixels of a cx x cy block that DrawText colours for the text, drawn into the block's
// rectangle moved by (dx, dy).
std::vector<bool> TextMask(HFONT hFont, const std::string& text, int cx, int cy, int dx, int dy,
                           UINT nFormat = DT_CENTER | DT_SINGLELINE) {
    std::vector<bool> mask(static_cast<size_t>(std::max(cx, 0)) * std::max(cy, 0), false);
    if (cx <= 0 || cy <= 0) {
        return mask;
    }
    DibSurface surface(cx, cy);
    HDC hdc = surface.Dc();
    HGDIOBJ hOldFont = ::SelectObject(hdc, hFont);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, kWhite);
    RECT rc = {dx, dy, dx + cx, dy + cy};
    ::DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rc, nFormat);
    ::GdiFlush();
    const DWORD* p = surface.Bits();
    for (size_t i = 0; i < mask.size(); ++i) {
        mask[i] = (p[i] & 0xFFFFFF) != 0;
    }
    ::SelectObject(hdc, hOldFont);
    return mask;
}

// Everything the look of a group box depends on.
struct Scene {
    int cx = 0;  // client size
    int cy = 0;
    int px = 0;  // client origin in the parent's client area
    int py = 0;
    HFONT hFont = nullptr;
    std::string caption;
    bool bEnabled = true;
    COLORREF clrText = kBlack;
    bool bTile = true;
};

Scene SceneOf(HWND hCtrl, COLORREF clrText, bool bTile = true) {
    Scene s;
    RECT rc;
    ::GetClientRect(hCtrl, &rc);
    s.cx = rc.right;
    s.cy = rc.bottom;
    POINT pt = {0, 0};
    ::MapWindowPoints(hCtrl, ::GetParent(hCtrl), &pt, 1);
    s.px = pt.x;
    s.py = pt.y;
    s.hFont = FontOf(hCtrl);
    char szText[256] = {};
    ::GetWindowTextA(hCtrl, szText, sizeof szText);
    s.caption = szText;
    s.bEnabled = ::IsWindowEnabled(hCtrl) != FALSE;
    s.clrText = clrText;
    s.bTile = bTile;
    return s;
}

enum Kind { kElsewhere, kFrame, kCaptionBackground, kLetter, kKinds };
const char* const kKindNames[kKinds] = {"unpainted", "frame", "caption background", "letter"};

// What the control must show at each of its client pixels, and why.
struct Expected {
    Image img;
    std::vector<Kind> kind;
    int w = 0;  // measured caption
    int h = 0;
    int half = 0;

    Kind KindAt(int x, int y) const { return kind[static_cast<size_t>(y) * img.cx + x]; }
    void Set(int x, int y, COLORREF clr, Kind k) {
        if (img.Contains(x, y)) {
            img.px[static_cast<size_t>(y) * img.cx + x] = clr;
            kind[static_cast<size_t>(y) * img.cx + x] = k;
        }
    }
};

struct FrameColumn {
    COLORREF clr[3][2];
};

FrameColumn EnabledFrames() {
    return {{{kWhite, kBlack}, {kGrey, kGrey}, {kBlack, kWhite}}};
}

FrameColumn DisabledFrames() {
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF light = ::GetSysColor(COLOR_3DLIGHT);
    return {{{shadow, highlight}, {light, light}, {highlight, shadow}}};
}

Expected ExpectControl(const Scene& s) {
    Expected e;
    e.img.cx = s.cx;
    e.img.cy = s.cy;
    e.img.px.resize(static_cast<size_t>(s.cx) * s.cy);
    e.kind.assign(e.img.px.size(), kElsewhere);
    for (int y = 0; y < s.cy; ++y) {
        for (int x = 0; x < s.cx; ++x) {
            e.Set(x, y, ParentPixel(s.px + x, s.py + y, s.bTile), kElsewhere);
        }
    }

    SIZE ext = Measure(s.hFont, s.caption.empty() ? "A" : s.caption);
    e.half = ext.cy / 2;
    if (!s.caption.empty()) {
        e.w = ext.cx;
        e.h = ext.cy;
    }

    // Three frames, each one pixel inside the one before: top and left lines in the first
    // colour, right and bottom lines (with the top-right and bottom-left pixels) in the second.
    FrameColumn frames = s.bEnabled ? EnabledFrames() : DisabledFrames();
    for (int k = 0; k < 3; ++k) {
        int l = k, t = e.half + k, r = s.cx - k, b = s.cy - k;
        if (r <= l || b <= t) {
            continue;
        }
        COLORREF c1 = frames.clr[k][0], c2 = frames.clr[k][1];
        for (int x = l; x <= r - 2; ++x)
            e.Set(x, t, c1, kFrame);
        for (int y = t; y <= b - 2; ++y)
            e.Set(l, y, c1, kFrame);
        for (int y = t; y <= b - 1; ++y)
            e.Set(r - 1, y, c2, kFrame);
        for (int x = l; x <= r - 1; ++x)
            e.Set(x, b - 1, c2, kFrame);
    }

    // The caption block, over the frame: what the parent shows there, and the letters.
    int cxBlock = e.w + 4;
    int cyBlock = e.h;
    std::vector<bool> letters, highlight;
    if (s.bEnabled) {
        letters = TextMask(s.hFont, s.caption, cxBlock, cyBlock, 0, 0);
    } else {
        letters = TextMask(s.hFont, s.caption, cxBlock, cyBlock, 0, 0);
        highlight = TextMask(s.hFont, s.caption, cxBlock, cyBlock, 1, 1);
    }
    for (int j = 0; j < cyBlock; ++j) {
        for (int i = 0; i < cxBlock; ++i) {
            int x = kCaptionLeft + i, y = j;
            size_t n = static_cast<size_t>(j) * cxBlock + i;
            if (letters[n]) {
                e.Set(x, y, s.bEnabled ? s.clrText : ::GetSysColor(COLOR_GRAYTEXT), kLetter);
            } else if (!highlight.empty() && highlight[n]) {
                e.Set(x, y, ::GetSysColor(COLOR_BTNHIGHLIGHT), kLetter);
            } else {
                e.Set(x, y, ParentPixel(s.px + x, s.py + y, s.bTile), kCaptionBackground);
            }
        }
    }
    return e;
}

// Differences between what the screen shows and what it must, counted by kind.
struct Differences {
    int counts[kKinds + 1] = {};  // the last one: the parent around the control
    int checked = 0;
    std::ostringstream first;

    int Total() const {
        int n = 0;
        for (int c : counts)
            n += c;
        return n;
    }
    std::string Describe() const {
        std::ostringstream out;
        for (int k = 0; k < kKinds; ++k) {
            out << counts[k] << " " << kKindNames[k] << ", ";
        }
        out << counts[kKinds] << " around the control differ, of " << checked << "; "
            << first.str();
        return out.str();
    }
};

using PixelFilter = std::function<bool(int x, int y, Kind kind)>;

// Compares the dialog's client area around the control (its rectangle grown by margin)
// with what must be there: inside it the expected pixels, outside the parent's pattern.
// Pixels outside the dialog's client area cannot be seen and are skipped, as are the
// control's own pixels that the filter leaves out.
Differences CompareScreen(const Image& screen, const Scene& s, const Expected& e, int margin,
                          const PixelFilter& filter = nullptr) {
    Differences d;
    int nReported = 0;
    for (int y = s.py - margin; y < s.py + s.cy + margin; ++y) {
        for (int x = s.px - margin; x < s.px + s.cx + margin; ++x) {
            if (!screen.Contains(x, y)) {
                continue;
            }
            int cx = x - s.px, cy = y - s.py;
            bool inside = e.img.Contains(cx, cy);
            Kind kind = inside ? e.KindAt(cx, cy) : kElsewhere;
            if (inside && filter && !filter(cx, cy, kind)) {
                continue;
            }
            COLORREF expected = inside ? e.img.At(cx, cy) : ParentPixel(x, y, s.bTile);
            ++d.checked;
            if (screen.At(x, y) != expected) {
                ++d.counts[inside ? kind : kKinds];
                if (nReported++ < 4) {
                    d.first << "control (" << cx << ", " << cy << ") "
                            << (inside ? kKindNames[kind] : "outside") << " is "
                            << ColorName(screen.At(x, y)) << ", expected " << ColorName(expected)
                            << "; ";
                }
            }
        }
    }
    return d;
}

// The caption surface as the parent got it: the parent's pattern everywhere, no letter yet.
int SurfaceDifferences(const CtlColorLog& log, const Scene& s, std::string* pFirst) {
    int n = 0;
    int cx = std::min(log.surface.cx, s.cx - kCaptionLeft);
    int cy = std::min(log.surface.cy, s.cy);
    for (int j = 0; j < cy; ++j) {
        for (int i = 0; i < cx; ++i) {
            COLORREF expected = ParentPixel(s.px + kCaptionLeft + i, s.py + j, s.bTile);
            if (log.surface.At(i, j) != expected && n++ == 0) {
                *pFirst = "surface (" + std::to_string(i) + ", " + std::to_string(j) + ") is " +
                          ColorName(log.surface.At(i, j)) + ", expected " + ColorName(expected);
            }
        }
    }
    return n;
}

// The letters that show on the screen in the caption block: pixels of the text colour.
std::vector<bool> LettersOnScreen(const Image& screen, const Scene& s, const Expected& e,
                                  COLORREF clr) {
    int cxBlock = e.w + 4;
    std::vector<bool> letters(static_cast<size_t>(cxBlock) * e.h, false);
    for (int j = 0; j < e.h; ++j) {
        for (int i = 0; i < cxBlock; ++i) {
            int x = s.px + kCaptionLeft + i, y = s.py + j;
            letters[static_cast<size_t>(j) * cxBlock + i] =
                screen.Contains(x, y) && screen.At(x, y) == clr;
        }
    }
    return letters;
}

int Count(const std::vector<bool>& v) {
    return static_cast<int>(std::count(v.begin(), v.end(), true));
}

// Paints the control now, as often as asked, without erasing anything.
void Repaint(HWND hCtrl, int nTimes = 1) {
    for (int i = 0; i < nTimes; ++i) {
        ::RedrawWindow(hCtrl, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

TEST(CustomGroupBox, LoadsItsOwnTileFromTheResourceModule) {
    ASSERT_EQ(TileImage().cx, 75);
    CTestGroupBox box;
    ASSERT_NE(box.m_bmpTile.GetSafeHandle(), nullptr);
    EXPECT_EQ(box.m_cxTile, 75);
    EXPECT_EQ(box.m_cyTile, 75);
    EXPECT_EQ(box.m_hWnd, nullptr) << "no window of its own";

    HDC hdcScreen = ::GetDC(nullptr);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    HGDIOBJ hOld = ::SelectObject(hdc, box.m_bmpTile.GetSafeHandle());
    Image img = CaptureDC(hdc, 75, 75);
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    ::ReleaseDC(nullptr, hdcScreen);
    EXPECT_TRUE(img.px == TileImage().px) << "the pixels of bitmap 129";

    CTestGroupBox other;
    EXPECT_NE(other.m_bmpTile.GetSafeHandle(), box.m_bmpTile.GetSafeHandle()) << "a copy each";
}

TEST(CustomGroupBox, WithoutTheBitmapHasNoTile) {
    ScopedResourceModule module(Missing::Tile);
    ASSERT_NE(module.Module(), nullptr);
    CTestGroupBox box;
    EXPECT_EQ(box.m_bmpTile.GetSafeHandle(), nullptr);
    EXPECT_EQ(box.m_cxTile, 0);
    EXPECT_EQ(box.m_cyTile, 0);
}

// The tile is the one object the control holds between paints: the window's destruction
// releases it, and so does the object's when it never had a window.
TEST(CustomGroupBox, HoldsOnlyItsTileAndReleasesIt) {
    // The first bitmap a process loads sets up what later loads share: not the control's.
    { CTestGroupBox warmUp; }
    int nBefore = CountCreatableGdiObjects();
    {
        CTestGroupBox box;
        EXPECT_EQ(CountCreatableGdiObjects(), nBefore - 1);
    }
    EXPECT_EQ(CountCreatableGdiObjects(), nBefore);

    CGroupBoxTestDialog dlg;
    RunModal(dlg, [&](HWND hDlg) {
        CTestGroupBox box;
        HBITMAP hTile = box.m_bmpTile.GetSafeHandle();
        HWND hCtrl = box.Create(hDlg, kCaption, {20, 20, 220, 60});
        ASSERT_NE(hCtrl, nullptr);
        PaintNow(hDlg);
        EXPECT_EQ(::GetObjectType(hTile), static_cast<DWORD>(OBJ_BITMAP));
        ::DestroyWindow(hCtrl);
        EXPECT_EQ(box.m_hWnd, nullptr);
        EXPECT_EQ(box.m_bmpTile.GetSafeHandle(), nullptr);
        EXPECT_EQ(::GetObjectType(hTile), 0u) << "deleted with the window";
    });
}

struct OffsetCase {
    const char* label;
    int px;  // where the control stands in the dialog's client area
    int py;
};

class GroupBoxCaptionBackground : public ::testing::TestWithParam<OffsetCase> {};

// Wherever no letter is drawn, the caption block shows exactly what the parent shows there:
// on the screen as far as it can be seen, and in the whole surface the parent is asked to
// colour (which is still all pattern then), for parts left of or above the parent too.
TEST_P(GroupBoxCaptionBackground, ContinuesTheParentsPattern) {
    const OffsetCase& c = GetParam();
    ASSERT_FALSE(TileShows(kLetters));
    CGroupBoxTestDialog dlg;
    dlg.m_clrText = kLetters;
    RunModal(dlg, [&](HWND hDlg) {
        CTestGroupBox box;
        HWND hCtrl = box.Create(hDlg, kCaption, {c.px, c.py, c.px + 200, c.py + 40});
        ASSERT_NE(hCtrl, nullptr);
        dlg.m_log.bCapture = true;
        Image screen = CaptureClient(hDlg);
        Scene s = SceneOf(hCtrl, kLetters);
        ASSERT_EQ(s.px, c.px);
        ASSERT_EQ(s.py, c.py);
        Expected e = ExpectControl(s);
        ASSERT_GT(e.w, 100);

        const CtlColorLog& log = dlg.m_log;
        ASSERT_GE(log.nRequests, 1);
        EXPECT_EQ(log.hFrom, hCtrl);
        EXPECT_EQ(log.nKind, static_cast<UINT>(CTLCOLOR_BTN));
        EXPECT_EQ(log.nDcType, static_cast<DWORD>(OBJ_MEMDC)) << "an off-screen surface";
        EXPECT_EQ(log.sizeBitmap.cx, e.w + 4);
        EXPECT_EQ(log.sizeBitmap.cy, e.h);
        std::string first;
        EXPECT_EQ(SurfaceDifferences(log, s, &first), 0) << first;

        Differences d = CompareScreen(screen, s, e, 8);
        EXPECT_GT(d.checked, 1000);
        EXPECT_EQ(d.counts[kCaptionBackground], 0) << d.Describe();
        EXPECT_EQ(d.Total(), 0) << d.Describe();
    });
}

INSTANTIATE_TEST_SUITE_P(
    ParentOffsets, GroupBoxCaptionBackground,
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
        Image screen = CaptureClient(hDlg);
        Scene s = SceneOf(hCtrl, dlg.m_clrText);
        EXPECT_GT(s.px, 0);
        EXPECT_GT(s.py, 0);
        Expected e = ExpectControl(s);
        EXPECT_EQ(e.h, 13) << "the raster MS Sans Serif at 8 points";

        EXPECT_EQ(dlg.m_log.hFrom, hCtrl);
        std::string first;
        EXPECT_EQ(SurfaceDifferences(dlg.m_log, s, &first), 0) << first;
        // Inside the frame stand the dialog's other controls.
        Differences d = CompareScreen(screen, s, e, 0, [&](int, int y, Kind kind) {
            return kind != kElsewhere || y < e.half;
        });
        EXPECT_EQ(d.Total(), 0) << "at (" << s.px << ", " << s.py << "): " << d.Describe();
    });
}

struct FontCase {
    const char* label;
    int nHeight;  // of the control's font, in pixels; 0: the dialog's own
};

class GroupBoxGeometry : public ::testing::TestWithParam<FontCase> {};

// A straight run of pixels that must all be one colour.
void ExpectRun(const Image& img, int x0, int y0, int dx, int dy, int n, COLORREF clr,
               const std::string& what) {
    int nWrong = 0;
    std::string first;
    for (int k = 0; k < n; ++k) {
        int x = x0 + k * dx, y = y0 + k * dy;
        if (img.At(x, y) != clr && nWrong++ == 0) {
            first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                    ColorName(img.At(x, y));
        }
    }
    EXPECT_EQ(nWrong, 0) << what << ": expected " << ColorName(clr) << ", first " << first;
}

TEST_P(GroupBoxGeometry, FrameHalfACaptionDownAndOpenAcrossTheCaption) {
    const FontCase& c = GetParam();
    HFONT hFont = c.nHeight != 0 ? ::CreateFontA(-c.nHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                                 ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif")
                                 : nullptr;
    CGroupBoxTestDialog dlg;
    dlg.m_clrText = kLetters;
    RunModal(dlg, [&](HWND hDlg) {
        const int cx = 240, cy = 70, px = 20, py = 20;
        CTestGroupBox box;
        HWND hCtrl = box.Create(hDlg, kCaption, {px, py, px + cx, py + cy});
        ASSERT_NE(hCtrl, nullptr);
        if (hFont != nullptr) {
            ::SendMessageA(hCtrl, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
        }
        Image screen = CaptureClient(hDlg);
        Image img = CaptureClientRect(hDlg, {px, py, px + cx, py + cy});
        SIZE ext = Measure(FontOf(hCtrl), kCaption);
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
        Scene s = SceneOf(hCtrl, kLetters);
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

        Differences d = CompareScreen(screen, s, e, 8);
        EXPECT_EQ(d.Total(), 0) << d.Describe();
    });
    if (hFont != nullptr) {
        ::DeleteObject(hFont);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, GroupBoxGeometry,
                         ::testing::Values(FontCase{"DialogFont", 0}, FontCase{"LargerFont", 20}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CustomGroupBox, EmptyCaptionLeavesTheTopLinesUnbroken) {
    CGroupBoxTestDialog dlg;
    RunModal(dlg, [&](HWND hDlg) {
        const int cx = 150, cy = 50, px = 30, py = 30;
        CTestGroupBox box;
        HWND hCtrl = box.Create(hDlg, "", {px, py, px + cx, py + cy});
        ASSERT_NE(hCtrl, nullptr);
        Image screen = CaptureClient(hDlg);
        Image img = CaptureClientRect(hDlg, {px, py, px + cx, py + cy});
        const int half = Measure(FontOf(hCtrl), "A").cy / 2;
        EXPECT_EQ(half, 6);
        const FrameColumn frames = EnabledFrames();
        for (int k = 0; k < 3; ++k) {
            ExpectRun(img, k, half + k, 1, 0, cx - 1 - 2 * k, frames.clr[k][0],
                      "top line " + std::to_string(k));
        }
        Scene s = SceneOf(hCtrl, dlg.m_clrText);
        Differences d = CompareScreen(screen, s, ExpectControl(s), 8);
        EXPECT_EQ(d.Total(), 0) << d.Describe();
    });
}

TEST(CustomGroupBox, CaptionWiderThanTheControlIsCutOffAtItsEdge) {
    ASSERT_FALSE(TileShows(kLetters));
    CGroupBoxTestDialog dlg;
    dlg.m_clrText = kLetters;
    RunModal(dlg, [&](HWND hDlg) {
        const int cx = 70, cy = 40, px = 30, py = 30;
        CTestGroupBox box;
        HWND hCtrl = box.Create(hDlg, kCaption, {px, py, px + cx, py + cy});
        ASSERT_NE(hCtrl, nullptr);
        Image screen = CaptureClient(hDlg);
        Scene s = SceneOf(hCtrl, kLetters);
        Expected e = ExpectControl(s);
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

// Disabled, the frames take system colours and the caption is grey, embossed, and deaf to
// the dialog's text colour; every change of state repaints the whole control.
TEST(CustomGroupBox, DisabledLookAndTogglingTheState) {
    ASSERT_FALSE(TileShows(kLetters));
    CGroupBoxTestDialog dlg;
    dlg.m_clrText = kLetters;
    RunModal(dlg, [&](HWND hDlg) {
        const int cx = 220, cy = 50, px = 25, py = 25;
        CTestGroupBox box;
        HWND hCtrl = box.Create(hDlg, kCaption, {px, py, px + cx, py + cy});
        ASSERT_NE(hCtrl, nullptr);
        PaintNow(hDlg);
        for (BOOL bEnable : {FALSE, TRUE, FALSE}) {
            SCOPED_TRACE(bEnable ? "enabled again" : "disabled");
            ::EnableWindow(hCtrl, bEnable);
            // The control asks for its whole repaint itself.
            RECT rcUpdate{};
            EXPECT_TRUE(::GetUpdateRect(hCtrl, &rcUpdate, FALSE));
            EXPECT_TRUE(CRect(rcUpdate) == CRect(0, 0, cx, cy));

            Image screen = CaptureClient(hDlg);
            Scene s = SceneOf(hCtrl, kLetters);
            ASSERT_EQ(s.bEnabled, bEnable != FALSE);
            Expected e = ExpectControl(s);
            Differences d = CompareScreen(screen, s, e, 8);
            EXPECT_EQ(d.Total(), 0) << d.Describe();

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
                std::vector<bool> grey =
                    LettersOnScreen(screen, s, e, ::GetSysColor(COLOR_GRAYTEXT));
                std::vector<bool> light =
                    LettersOnScreen(screen, s, e, ::GetSysColor(COLOR_BTNHIGHLIGHT));
                EXPECT_EQ(grey, TextMask(s.hFont, s.caption, e.w + 4, e.h, 0, 0));
                EXPECT_GT(Count(grey), 50);
                int cxBlock = e.w + 4;
                int nShadowed =
                    0;  // grey pixels with a highlight one right and down, or another grey
                int nGrey = 0;
                for (int j = 0; j + 1 < e.h; ++j) {
                    for (int i = 0; i + 1 < cxBlock; ++i) {
                        if (grey[static_cast<size_t>(j) * cxBlock + i]) {
                            ++nGrey;
                            size_t below = static_cast<size_t>(j + 1) * cxBlock + i + 1;
                            nShadowed += light[below] || grey[below];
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
    CGroupBoxTestDialog dlg;
    dlg.m_clrText = kLetters;
    RunModal(dlg, [&](HWND hDlg) {
        CTestGroupBox box;
        HWND hCtrl = box.Create(hDlg, kCaption, {30, 30, 250, 80});
        ASSERT_NE(hCtrl, nullptr);
        for (COLORREF clr : {kLetters, kOtherLetters, kLetters}) {
            SCOPED_TRACE(ColorName(clr));
            dlg.m_clrText = clr;
            ::InvalidateRect(hDlg, nullptr, TRUE);
            Image screen = CaptureClient(hDlg);
            Scene s = SceneOf(hCtrl, clr);
            Expected e = ExpectControl(s);
            std::vector<bool> letters = LettersOnScreen(screen, s, e, clr);
            EXPECT_EQ(letters, TextMask(s.hFont, s.caption, e.w + 4, e.h, 0, 0));
            EXPECT_GT(Count(letters), 100);
            Differences d = CompareScreen(screen, s, e, 8);
            EXPECT_EQ(d.Total(), 0) << d.Describe();
        }
    });
}

struct PrefixCase {
    const char* label;
    const char* caption;
    const char* shown;  // the letters drawn, with no prefix processing
    bool bUnderline;    // whether the first letter is underlined
};

class GroupBoxPrefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(GroupBoxPrefix, AmpersandsAreNotDrawn) {
    const PrefixCase& c = GetParam();
    ASSERT_FALSE(TileShows(kLetters));
    CGroupBoxTestDialog dlg;
    dlg.m_clrText = kLetters;
    RunModal(dlg, [&](HWND hDlg) {
        CTestGroupBox box;
        HWND hCtrl = box.Create(hDlg, c.caption, {30, 30, 230, 80});
        ASSERT_NE(hCtrl, nullptr);
        Image screen = CaptureClient(hDlg);
        Scene s = SceneOf(hCtrl, kLetters);
        Expected e = ExpectControl(s);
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
        Differences d = CompareScreen(screen, s, e, 8);
        EXPECT_EQ(d.Total(), 0) << d.Describe();
    });
}

INSTANTIATE_TEST_SUITE_P(Captions, GroupBoxPrefix,
                         ::testing::Values(PrefixCase{"UnderlinesTheNextLetter", "&Group", "Group",
                                                      true},
                                           PrefixCase{"DoubleDrawsOne", "A&&B", "A&B", false},
                                           PrefixCase{"DoubleFirst", "&&Group", "&Group", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// A control without a font measures and draws with the system's default GUI font.
TEST(CustomGroupBox, WithoutAFontUsesTheDefaultGuiFont) {
    CGroupBoxTestDialog dlg;
    dlg.m_clrText = kLetters;
    RunModal(dlg, [&](HWND hDlg) {
        CTestGroupBox box;
        HWND hCtrl = box.Create(hDlg, kCaption, {30, 30, 250, 80}, false);
        ASSERT_NE(hCtrl, nullptr);
        ASSERT_EQ(FontOf(hCtrl), nullptr);
        Image screen = CaptureClient(hDlg);
        Scene s = SceneOf(hCtrl, kLetters);
        s.hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        Expected e = ExpectControl(s);
        EXPECT_GT(e.h, 0);
        EXPECT_GT(Count(LettersOnScreen(screen, s, e, kLetters)), 100);
        Differences d = CompareScreen(screen, s, e, 8);
        EXPECT_EQ(d.Total(), 0) << d.Describe();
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
        Image screen = CaptureClient(hDlg);
        Scene s = SceneOf(hCtrl, kLetters, false);
        Expected e = ExpectControl(s);
        EXPECT_GT(Count(LettersOnScreen(screen, s, e, kLetters)), 100);
        Differences d = CompareScreen(screen, s, e, 0, [&](int, int y, Kind kind) {
            return kind != kElsewhere || y < e.half;
        });
        EXPECT_EQ(d.Total(), 0) << d.Describe();
        ::SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(nResult, IDCANCEL);
}

// Every paint gives back all it made: after many, the process holds as many objects as
// before, whichever way the control looks.
TEST(CustomGroupBox, PaintsLeaveNoGdiObjectBehind) {
    CGroupBoxTestDialog dlg;
    RunModal(dlg, [&](HWND hDlg) {
        CTestGroupBox box;
        HWND hCtrl = box.Create(hDlg, kCaption, {30, 30, 250, 80});
        ASSERT_NE(hCtrl, nullptr);
        Repaint(hCtrl, 3);
        ::EnableWindow(hCtrl, FALSE);
        Repaint(hCtrl, 3);
        ::EnableWindow(hCtrl, TRUE);
        PaintNow(hDlg);

        int nBefore = CountCreatableGdiObjects();
        int nRequests = dlg.m_log.nRequests;
        Repaint(hCtrl, 200);
        ::EnableWindow(hCtrl, FALSE);
        Repaint(hCtrl, 200);
        ::EnableWindow(hCtrl, TRUE);
        ::SetWindowTextA(hCtrl, "");
        Repaint(hCtrl, 100);
        PaintNow(hDlg);
        EXPECT_GE(dlg.m_log.nRequests - nRequests, 500) << "every paint asked for the colour";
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

    CGroupBoxTestDialog dlg;
    RunModal(dlg, [&](HWND hDlg) {
        CTestGroupBox box;
        HWND hCtrl = box.Create(hDlg, kCaption, {30, 30, 250, 80}, true, wc.lpszClassName);
        ASSERT_NE(hCtrl, nullptr);
        HGDIOBJ hFont = ::GetStockObject(ANSI_FIXED_FONT);
        int nRequests = dlg.m_log.nRequests;
        for (BOOL bEnable : {TRUE, FALSE}) {
            // The button's own handling of the change draws into the context as well.
            ::EnableWindow(hCtrl, bEnable);
            PaintNow(hDlg);
            HDC hdc = ::GetDC(hCtrl);
            ::SelectObject(hdc, hFont);
            ::SetTextColor(hdc, RGB(1, 2, 3));
            ::SetBkColor(hdc, RGB(4, 5, 6));
            ::SetBkMode(hdc, OPAQUE);
            ::ReleaseDC(hCtrl, hdc);

            Repaint(hCtrl);
            HDC hdcAfter = ::GetDC(hCtrl);
            EXPECT_EQ(hdcAfter, hdc) << "its own context";
            EXPECT_EQ(::GetCurrentObject(hdcAfter, OBJ_FONT), hFont);
            EXPECT_EQ(::GetTextColor(hdcAfter), RGB(1, 2, 3));
            EXPECT_EQ(::GetBkColor(hdcAfter), RGB(4, 5, 6));
            EXPECT_EQ(::GetBkMode(hdcAfter), OPAQUE);
            EXPECT_EQ(::GetMapMode(hdcAfter), MM_TEXT);
            ::ReleaseDC(hCtrl, hdcAfter);
        }
        EXPECT_GE(dlg.m_log.nRequests - nRequests, 2) << "the control painted";
        ::DestroyWindow(hCtrl);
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
};

void Post(HWND hCtrl, std::initializer_list<std::tuple<UINT, WPARAM, LPARAM>> msgs) {
    for (const auto& [nMsg, wParam, lParam] : msgs) {
        ::PostMessageA(hCtrl, nMsg, wParam, lParam);
    }
    PumpMessages();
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
    {"the same caption", [](HWND h, HWND) { ::SetWindowTextA(h, kCaption); }},
    {"WM_SYSCOLORCHANGE", [](HWND h, HWND) { ::SendMessageA(h, WM_SYSCOLORCHANGE, 0, 0); }},
};

class GroupBoxMessages : public ::testing::TestWithParam<std::tuple<MessageCase, bool>> {};

// After each case the screen shows exactly what a fresh paint of the custom box shows, in and
// around the control, and the button's own state has changed as the button changes it.
TEST_P(GroupBoxMessages, LeaveTheCustomLook) {
    const auto& [c, bEnabled] = GetParam();
    ASSERT_FALSE(TileShows(kLetters));
    CGroupBoxTestDialog dlg;
    dlg.m_clrText = kLetters;
    RunModal(dlg, [&](HWND hDlg) {
        const int cx = 230, cy = 50, px = 27, py = 31;
        CTestGroupBox box;
        HWND hCtrl = box.Create(hDlg, kCaption, {px, py, px + cx, py + cy});
        ASSERT_NE(hCtrl, nullptr);
        ::EnableWindow(hCtrl, bEnabled);
        PaintNow(hDlg);

        c.send(hCtrl, hDlg);
        ASSERT_TRUE(::IsWindow(hCtrl));
        PaintNow(hDlg);
        Image screen = CaptureClient(hDlg);
        Scene s = SceneOf(hCtrl, kLetters);
        ASSERT_EQ(s.bEnabled, bEnabled);
        Expected e = ExpectControl(s);
        Differences d = CompareScreen(screen, s, e, 8);
        EXPECT_EQ(d.Total(), 0) << d.Describe();
        if (c.stateMask != 0) {
            EXPECT_EQ(::SendMessageA(hCtrl, BM_GETSTATE, 0, 0) & c.stateMask, c.state);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupBoxMessages,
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
    CGroupBoxTestDialog dlg;
    dlg.m_clrText = kLetters;
    RunModal(dlg, [&](HWND hDlg) {
        const int cx = 230, cy = 50, px = 27, py = 31;
        CTestGroupBox box;
        HWND hCtrl = box.Create(hDlg, kCaption, {px, py, px + cx, py + cy});
        ASSERT_NE(hCtrl, nullptr);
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
            ::EnableWindow(hCtrl, bEnable);
            for (const auto& p : prints) {
                SCOPED_TRACE(std::string(p.label) + (bEnable ? ", enabled" : ", disabled"));
                const int ox = p.origin.x, oy = p.origin.y;
                DibSurface surface(cx + 2 * ox, cy + 2 * oy);
                RECT rcAll = {0, 0, cx + 2 * ox, cy + 2 * oy};
                HBRUSH hbr = ::CreateSolidBrush(kUntouched);
                ::FillRect(surface.Dc(), &rcAll, hbr);
                ::DeleteObject(hbr);
                ::SetViewportOrgEx(surface.Dc(), ox, oy, nullptr);
                ::SendMessageA(hCtrl, p.nMsg, reinterpret_cast<WPARAM>(surface.Dc()), p.lParam);
                ::GdiFlush();
                Image printed = surface.Read();

                Image screen = CaptureClient(hDlg);
                Scene s = SceneOf(hCtrl, kLetters);
                Expected e = ExpectControl(s);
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
                            first = "(" + std::to_string(xc) + ", " + std::to_string(yc) + ") is " +
                                    ColorName(printed.At(x, y)) + ", expected " +
                                    ColorName(expected);
                        }
                    }
                }
                EXPECT_GT(nPainted, 1000);
                EXPECT_EQ(nWrong, 0) << first;
            }
        }
    });
}

}  // namespace
