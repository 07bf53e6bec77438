// The colour swatch on a dialog of its own, with the real colour dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <velmora/ColorDialog.h>
#include <velmora/ColorSwatch.h>
#include <velmora/Dialog.h>
#include <velmora/WinApp.h>

#include "SwatchFixtures.h"
#include "support/Crashes.h"
#include "support/Modal.h"
#include "outside/Image.h"
#include "outside/Window.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(192, 192, 192);

// What the parent saw when the swatch told it of a change.
struct Notice {
    WPARAM wParam;
    NMCOLORSWATCH nm;
    COLORREF clrSwatch;  // the swatch's m_clrColor at that moment
    RECT rcUpdate;       // the swatch's pending update rectangle at that moment
};

// A plain dialog holding one swatch; it records the swatch's messages to it in order.
class CSwatchDialog : public CDialog {
public:
    CSwatchDialog() : CDialog(IDD_TEST_SWATCH) {}

    CColorSwatch m_swatch;
    std::vector<Notice> m_notices;
    std::vector<std::string> m_events;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_TEST_SWATCH, m_swatch);
    }

    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
        if (nMsg == WM_NOTIFY) {
            Notice n{
                wParam, *reinterpret_cast<const NMCOLORSWATCH*>(lParam), m_swatch.m_clrColor, {}};
            ::GetUpdateRect(m_swatch.m_hWnd, &n.rcUpdate, FALSE);
            m_notices.push_back(n);
            m_events.push_back("notify");
        } else if (nMsg == WM_COMMAND && reinterpret_cast<HWND>(lParam) == m_swatch.m_hWnd) {
            m_events.push_back(HIWORD(wParam) == STN_DBLCLK ? "dblclk" : "command");
        }
        return CDialog::WindowProc(nMsg, wParam, lParam);
    }
};

// Runs a fresh swatch dialog as the application's main window, as the program does, so
// that the colour dialog is owned by it.
void RunSwatchDialog(CSwatchDialog& dlg, const std::function<void(HWND)>& body) {
    AfxGetApp()->m_pMainWnd = &dlg;
    RunModal(dlg, body);
    AfxGetApp()->m_pMainWnd = nullptr;
}

// What a swatch of cx x cy must show with clrInside: per pixel, the ring it lies on.
COLORREF Expected(int x, int y, int cx, int cy, COLORREF clrInside) {
    static const COLORREF s_topLeft[3] = {kWhite, kGrey, kBlack};
    static const COLORREF s_bottomRight[3] = {kBlack, kGrey, kWhite};
    int ring = std::min(std::min(x, y), std::min(cx - 1 - x, cy - 1 - y));
    if (ring >= 3) {
        return clrInside;
    }
    bool bBottomRight = x == cx - 1 - ring || y == cy - 1 - ring;
    return bBottomRight ? s_bottomRight[ring] : s_topLeft[ring];
}

// Every pixel of the swatch against the expected picture; the first miss is reported.
void ExpectSwatchShows(HWND hSwatch, COLORREF clrInside) {
    Image img = CaptureClient(hSwatch);
    ASSERT_GT(img.cx, 0);
    int nInside = 0;
    for (int y = 0; y < img.cy; ++y) {
        for (int x = 0; x < img.cx; ++x) {
            COLORREF clr = Expected(x, y, img.cx, img.cy, clrInside);
            ASSERT_EQ(ColorName(clr), ColorName(img.At(x, y)))
                << "pixel (" << x << ", " << y << ") of " << img.cx << " x " << img.cy;
            nInside += img.At(x, y) == clrInside ? 1 : 0;
        }
    }
    if (clrInside != kWhite && clrInside != kBlack && clrInside != kGrey) {
        EXPECT_EQ(std::max(img.cx - 6, 0) * std::max(img.cy - 6, 0), nInside);
    }
}

bool IsInvalid(HWND hWnd) {
    return ::GetUpdateRect(hWnd, nullptr, FALSE) != FALSE;
}

void DoubleClick(CColorSwatch& swatch) {
    swatch.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 4));
}

// The colour dialog appears centred on the screen; the swatch dialog stays clear of it so
// that its closing does not invalidate the swatch.
void MoveClearOfChooser(HWND hDlg) {
    ::SetWindowPos(hDlg, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PaintNow(hDlg);
}

TEST(ColorSwatch, FreshSwatchShowsBlackInsideThreeRings) {
    CSwatchDialog dlg;
    EXPECT_EQ(kBlack, dlg.m_swatch.m_clrColor);
    EXPECT_EQ(nullptr, dlg.m_swatch.m_pCustColors);
    EXPECT_EQ(nullptr, dlg.m_swatch.m_hWnd);
    RunSwatchDialog(dlg, [&](HWND) {
        ExpectSwatchShows(dlg.m_swatch, kBlack);
        // The border is the same three pixels whatever the size, down to no inside at all.
        const SIZE sizes[] = {{31, 24}, {7, 7}, {6, 6}, {40, 9}, {5, 4}};
        dlg.m_swatch.m_clrColor = RGB(20, 140, 230);
        for (const SIZE& size : sizes) {
            SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
            ::SetWindowPos(dlg.m_swatch, nullptr, 0, 0, size.cx, size.cy,
                           SWP_NOMOVE | SWP_NOZORDER);
            dlg.m_swatch.Invalidate(TRUE);
            ExpectSwatchShows(dlg.m_swatch, RGB(20, 140, 230));
        }
    });
}

TEST(ColorSwatch, WritingTheColourShowsOnlyAfterAnErase) {
    CSwatchDialog dlg;
    RunSwatchDialog(dlg, [&](HWND) {
        dlg.m_swatch.m_clrColor = RGB(200, 30, 40);
        ExpectSwatchShows(dlg.m_swatch, kBlack);
        // A repaint without erase keeps the old colour: the paint never fills the inside.
        dlg.m_swatch.Invalidate(FALSE);
        ExpectSwatchShows(dlg.m_swatch, kBlack);
        dlg.m_swatch.Invalidate(TRUE);
        ExpectSwatchShows(dlg.m_swatch, RGB(200, 30, 40));
    });
}

struct AnswerCase {
    const char* label;
    COLORREF clrStart;
    std::optional<COLORREF> answer;  // empty: Cancel
};

// Double-click, then the colour dialog answered: what the swatch keeps, invalidates, says
// to its parent and shows.
TEST(ColorSwatch, DoubleClickAnswersFromTheColourDialog) {
    const AnswerCase cases[] = {
        {"cancel", RGB(10, 200, 90), std::nullopt},
        {"ok, new colour", RGB(10, 200, 90), RGB(250, 128, 7)},
        {"ok, colour unchanged", RGB(10, 200, 90), RGB(10, 200, 90)},
        {"ok from black", kBlack, RGB(1, 2, 3)},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.label);
        CSwatchDialog dlg;
        dlg.m_swatch.m_clrColor = c.clrStart;
        ColorDialogVisit visit;
        RunSwatchDialog(dlg, [&](HWND hDlg) {
            MoveClearOfChooser(hDlg);
            ASSERT_FALSE(IsInvalid(dlg.m_swatch));
            AnswerColorDialog(c.answer, &visit, [&](HWND hColor) {
                dlg.m_events.push_back("chooser");
                // Meanwhile the swatch paints its old colour.
                ExpectSwatchShows(dlg.m_swatch, c.clrStart);
                RECT rcColor, rcSwatch, rcBoth;
                ::GetWindowRect(hColor, &rcColor);
                ::GetWindowRect(dlg.m_swatch, &rcSwatch);
                EXPECT_FALSE(::IntersectRect(&rcBoth, &rcColor, &rcSwatch));
            });
            DoubleClick(dlg.m_swatch);
            ASSERT_TRUE(visit.seen);
            EXPECT_EQ(ColorName(c.clrStart), ColorName(visit.initial));
            EXPECT_EQ(hDlg, visit.hOwner);
            EXPECT_FALSE(visit.bOwnerEnabled);

            if (!c.answer) {
                EXPECT_EQ(c.clrStart, dlg.m_swatch.m_clrColor);
                EXPECT_FALSE(IsInvalid(dlg.m_swatch));
                EXPECT_TRUE(dlg.m_notices.empty());
                EXPECT_EQ((std::vector<std::string>{"dblclk", "chooser"}), dlg.m_events);
                ExpectSwatchShows(dlg.m_swatch, c.clrStart);
                return;
            }
            EXPECT_EQ(ColorName(*c.answer), ColorName(dlg.m_swatch.m_clrColor));
            // Invalidated, whole, before the parent was told; not yet repainted.
            CRect rcClient;
            dlg.m_swatch.GetClientRect(rcClient);
            CRect rcUpdate;
            ::GetUpdateRect(dlg.m_swatch, rcUpdate, FALSE);
            EXPECT_TRUE(rcClient == rcUpdate);
            EXPECT_EQ((std::vector<std::string>{"dblclk", "chooser", "notify"}), dlg.m_events);
            ASSERT_EQ(1u, dlg.m_notices.size());
            const Notice& n = dlg.m_notices[0];
            EXPECT_EQ(dlg.m_swatch.m_hWnd, n.nm.hdr.hwndFrom);
            EXPECT_EQ(static_cast<UINT_PTR>(IDC_TEST_SWATCH), n.nm.hdr.idFrom);
            EXPECT_EQ(n.nm.hdr.idFrom, n.wParam);
            EXPECT_EQ(0u, n.nm.hdr.code);
            EXPECT_EQ(ColorName(*c.answer), ColorName(n.nm.clrColor));
            EXPECT_EQ(ColorName(*c.answer), ColorName(n.clrSwatch));
            EXPECT_TRUE(rcClient == n.rcUpdate);
            ExpectSwatchShows(dlg.m_swatch, *c.answer);
        });
    }
}

// The user's own double-click, through the system's input.
TEST(ColorSwatch, RealDoubleClickOpensTheColourDialog) {
    CSwatchDialog dlg;
    dlg.m_swatch.m_clrColor = RGB(77, 66, 55);
    ColorDialogVisit visit;
    RunSwatchDialog(dlg, [&](HWND hDlg) {
        MoveClearOfChooser(hDlg);
        CRect rc;
        ::GetWindowRect(dlg.m_swatch, rc);
        ::SetForegroundWindow(hDlg);
        AnswerColorDialog(RGB(9, 99, 199), &visit);
        ASSERT_TRUE(DoubleClickAt({rc.left + rc.Width() / 2, rc.top + rc.Height() / 2}));
        ASSERT_TRUE(WaitFor([&] { return !dlg.m_notices.empty(); }));
        EXPECT_EQ(ColorName(RGB(77, 66, 55)), ColorName(visit.initial));
        EXPECT_EQ(ColorName(RGB(9, 99, 199)), ColorName(dlg.m_notices[0].nm.clrColor));
        ExpectSwatchShows(dlg.m_swatch, RGB(9, 99, 199));
    });
}

TEST(ColorSwatch, SingleClickDoesNothing) {
    CSwatchDialog dlg;
    dlg.m_swatch.m_clrColor = RGB(40, 50, 60);
    ColorDialogVisit visit;
    RunSwatchDialog(dlg, [&](HWND hDlg) {
        MoveClearOfChooser(hDlg);
        AnswerColorDialog(std::nullopt, &visit);
        dlg.m_swatch.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        dlg.m_swatch.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        EXPECT_FALSE(visit.seen);
        EXPECT_FALSE(IsInvalid(dlg.m_swatch));
        EXPECT_TRUE(dlg.m_notices.empty());
        EXPECT_EQ(RGB(40, 50, 60), dlg.m_swatch.m_clrColor);
        ExpectSwatchShows(dlg.m_swatch, RGB(40, 50, 60));
        // The watcher still waits: only the double-click opens the dialog.
        DoubleClick(dlg.m_swatch);
        EXPECT_TRUE(visit.seen);
    });
}

COLORREF CustomColor(int i) {
    return RGB(3 + 11 * i, 250 - 13 * i, 101 + 7 * i);
}

bool Shows(const Image& img, COLORREF clr) {
    return std::find(img.px.begin(), img.px.end(), clr) != img.px.end();
}

// The owner's 16 colours go to the dialog, which shows them and writes back a colour the
// user adds; the framework's own colours stay untouched.
TEST(ColorSwatch, CustomColoursAreLentToTheColourDialog) {
    COLORREF acrCustom[16];
    for (int i = 0; i < 16; ++i) {
        acrCustom[i] = CustomColor(i);
    }
    const COLORREF clrFramework0 = CColorDialog::GetCustomColors()[0];
    const COLORREF clrAdded = RGB(123, 45, 67);
    CSwatchDialog dlg;
    dlg.m_swatch.m_pCustColors = acrCustom;
    ColorDialogVisit visit;
    bool bAllShown = true;
    RunSwatchDialog(dlg, [&](HWND hDlg) {
        MoveClearOfChooser(hDlg);
        AnswerColorDialog(RGB(5, 6, 7), &visit, [&](HWND hColor) {
            Image img = CaptureClient(hColor);
            for (int i = 0; i < 16; ++i) {
                bAllShown = bAllShown && Shows(img, CustomColor(i));
            }
            AddCustomColor(hColor, clrAdded);
        });
        DoubleClick(dlg.m_swatch);
    });
    ASSERT_TRUE(visit.seen);
    EXPECT_TRUE(visit.bCanExpand);
    EXPECT_FALSE(visit.bFullForm) << "opens small, the custom part a press away";
    EXPECT_TRUE(bAllShown);
    EXPECT_EQ(ColorName(clrAdded), ColorName(acrCustom[0]));
    for (int i = 1; i < 16; ++i) {
        EXPECT_EQ(ColorName(CustomColor(i)), ColorName(acrCustom[i])) << "custom colour " << i;
    }
    EXPECT_EQ(clrFramework0, CColorDialog::GetCustomColors()[0]);
    EXPECT_EQ(ColorName(RGB(5, 6, 7)), ColorName(dlg.m_swatch.m_clrColor));
}

TEST(ColorSwatch, WithoutCustomColoursTheDialogCannotBeExpanded) {
    CSwatchDialog dlg;
    ColorDialogVisit visit;
    RunSwatchDialog(dlg, [&](HWND hDlg) {
        MoveClearOfChooser(hDlg);
        AnswerColorDialog(std::nullopt, &visit);
        DoubleClick(dlg.m_swatch);
    });
    ASSERT_TRUE(visit.seen);
    EXPECT_FALSE(visit.bCanExpand);
    EXPECT_FALSE(visit.bFullForm) << "the custom part hidden, the window not widened";
    EXPECT_EQ(nullptr, dlg.m_swatch.m_pCustColors);
}

// Any WM_NOTIFY sent to a window of this thread.
int g_nNotifies = 0;
LRESULT CALLBACK CountNotifies(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lParam)->message == WM_NOTIFY) {
        ++g_nNotifies;
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// A swatch on a window of its own, with nobody to tell: it keeps and shows the colour.
TEST(ColorSwatch, WithoutParentKeepsTheColourAndTellsNobody) {
    HWND hWnd = ::CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE | SS_NOTIFY, 700, 600, 30,
                                  20, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hWnd);
    CColorSwatch swatch;
    ASSERT_TRUE(swatch.SubclassWindow(hWnd));
    ASSERT_EQ(nullptr, swatch.GetParent());
    ExpectSwatchShows(swatch, kBlack);

    HHOOK hHook =
        ::SetWindowsHookExA(WH_CALLWNDPROC, &CountNotifies, nullptr, ::GetCurrentThreadId());
    g_nNotifies = 0;
    CrashCounter crashes;
    ColorDialogVisit visit;
    AnswerColorDialog(RGB(90, 180, 45), &visit);
    DoubleClick(swatch);
    ::UnhookWindowsHookEx(hHook);

    ASSERT_TRUE(visit.seen);
    EXPECT_EQ(nullptr, visit.hOwner);
    EXPECT_EQ(0, g_nNotifies);
    EXPECT_EQ(0, crashes.Count());
    EXPECT_EQ(ColorName(RGB(90, 180, 45)), ColorName(swatch.m_clrColor));
    EXPECT_TRUE(IsInvalid(swatch));
    ExpectSwatchShows(swatch, RGB(90, 180, 45));
}

}  // namespace
