// The main dialog under long runs, hostile messages and other screen densities: the GDI
// objects it holds are counted, and what the user sees is read back afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <velmora/WinApp.h>

#include "app/MainDialog.h"
#include "resource.h"
#include "support/Crashes.h"
#include "support/GdiCount.h"
#include "support/GroupBoxModel.h"
#include "support/HostileSender.h"
#include "support/Modal.h"
#include "support/ModalAnswerer.h"
#include "outside/Image.h"
#include "outside/Window.h"
#include "support/Process.h"
#include "support/TestDialogs.h"

namespace {

// A text colour the stone never shows, so that its pixels can only be letters.
constexpr COLORREF kLetters = RGB(255, 0, 255);

bool IsChecked(HWND hDlg) {
    return ::SendDlgItemMessageA(hDlg, IDC_ENABLE_GROUPS, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// What the dialog must show after any run: the stone where no control is, and the custom
// caption continuing it in the text colour, its frame half the caption's height down.
void ExpectPaintsRight(CTestMainDialog& dlg, HWND hDlg) {
    ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    Image screen = CaptureClient(hDlg);
    // The bottom-right corner and the strip right of the swatch hold no control.
    RECT rcSwatch = RectInParent(hDlg, ::GetDlgItem(hDlg, IDC_COLOR_SWATCH));
    for (POINT pt :
         {POINT{screen.cx - 3, screen.cy - 2}, POINT{rcSwatch.right + 4, rcSwatch.top}}) {
        EXPECT_EQ(ColorName(screen.At(pt.x, pt.y)), ColorName(Stone(pt.x, pt.y)))
            << "the stone at (" << pt.x << ", " << pt.y << ")";
    }
    HWND hGroup = ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP);
    CaptionLook look = LookAtCaption(screen, hDlg, hGroup, dlg.m_clrText);
    EXPECT_EQ(look.nWrong, 0) << "the caption block: " << look.first;
    EXPECT_GT(look.nLetters, 50);
    std::string first;
    EXPECT_EQ(FrameCornerDifferences(screen, hDlg, hGroup, look.cyText / 2, &first), 0) << first;
}

// --- No GDI object left behind --------------------------------------------------------------

struct LeakCase {
    const char* label;
    int nTimes;
    // Does the work once, the n-th time; whether it did what it should.
    std::function<bool(CTestMainDialog& dlg, HWND hDlg, int n)> once;
};

void PrintTo(const LeakCase& c, std::ostream* os) {
    *os << c.label;
}

class RobustnessGdi : public ::testing::TestWithParam<LeakCase> {};

// Whatever the user does, as often as they like, the process ends up holding exactly as
// many GDI objects as before. The first colour dialog or About box loads what the process
// keeps for good; so does the first of everything: that happens before the first count.
TEST_P(RobustnessGdi, WorkLeavesNoObjectBehind) {
    const LeakCase& c = GetParam();
    CTestMainDialog dlg;
    RunAsMainWindow(dlg, [&](HWND hDlg) {
        for (int n = 0; n < 2; ++n) {
            ASSERT_TRUE(c.once(dlg, hDlg, n)) << "warming up";
        }
        PaintNow(hDlg);
        const int nBefore = CountCreatableGdiObjects();
        int nFailed = 0;
        for (int n = 0; n < c.nTimes; ++n) {
            nFailed += !c.once(dlg, hDlg, n);
        }
        PaintNow(hDlg);
        const int nAfter = CountCreatableGdiObjects();
        EXPECT_EQ(nFailed, 0) << "times the work did not do what it should";
        EXPECT_EQ(nAfter, nBefore) << nBefore - nAfter << " objects left behind";
        ExpectPaintsRight(dlg, hDlg);
    });
}

bool RepaintAll(CTestMainDialog& dlg, HWND hDlg, int) {
    const int nPaints = dlg.m_log.nFromCustomGroup;
    ::RedrawWindow(hDlg, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return dlg.m_log.nFromCustomGroup > nPaints;
}

bool ToggleGroups(CTestMainDialog& dlg, HWND hDlg, int) {
    const bool bWasChecked = IsChecked(hDlg);
    const int nPaints = dlg.m_log.nFromCustomGroup;
    Click(hDlg, IDC_ENABLE_GROUPS);
    PaintNow(hDlg);
    const bool bEnabled = ::IsWindowEnabled(::GetDlgItem(hDlg, IDC_CUSTOM_GROUP)) != FALSE;
    return IsChecked(hDlg) != bWasChecked && bEnabled == IsChecked(hDlg) &&
           dlg.m_log.nFromCustomGroup > nPaints;
}

// The button and the swatch in turn, each time a new colour.
bool ChangeColour(CTestMainDialog& dlg, HWND hDlg, int n) {
    const COLORREF clr = RGB(40 + n % 200, 255 - n % 256, (n * 37) % 256);
    ColorDialogVisit visit;
    AnswerColorDialog(clr, &visit);
    if (n % 2 == 0) {
        Click(hDlg, IDC_SET_TEXT_COLOR);
    } else {
        DoubleClickSwatch(hDlg);
    }
    PaintNow(hDlg);
    ForgetDialogWatchers();
    return visit.seen && dlg.m_clrText == clr && dlg.m_ctlSwatch.m_clrColor == clr;
}

bool OpenAbout(CTestMainDialog&, HWND hDlg, int) {
    bool bSeen = false;
    WhenDialogAppears(kAboutCaption, [&](HWND hAbout) {
        bSeen = true;
        ::SendMessageA(hAbout, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hAbout, IDOK)));
    });
    ::SendMessageA(hDlg, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    ForgetDialogWatchers();
    PaintNow(hDlg);
    return bSeen;
}

INSTANTIATE_TEST_SUITE_P(Robust, RobustnessGdi,
                         ::testing::Values(LeakCase{"WholeDialogRepaints", 1000, &RepaintAll},
                                           LeakCase{"CheckBoxToggles", 200, &ToggleGroups},
                                           LeakCase{"ColourChanges", 200, &ChangeColour},
                                           LeakCase{"AboutBoxes", 100, &OpenAbout}),
                         [](const auto& info) { return std::string(info.param.label); });

// --- A long run -----------------------------------------------------------------------------

// More paints than the whole GDI table holds objects: a single object lost per paint would
// make the later ones fail, and the caption would show it.
TEST(RobustnessLongRun, SeventyThousandPaintsLeaveTheCaptionContinuingTheStone) {
    constexpr int kPaints = 70000;
    CTestMainDialog dlg;
    RunAsMainWindow(dlg, [&](HWND hDlg) {
        dlg.m_clrText = kLetters;
        ::InvalidateRect(hDlg, nullptr, TRUE);
        PaintNow(hDlg);
        HWND hGroup = ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP);
        const int nBefore = CountCreatableGdiObjects();
        const int nPaints = dlg.m_log.nFromCustomGroup;
        for (int n = 0; n < kPaints; ++n) {
            ::RedrawWindow(hGroup, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        EXPECT_EQ(dlg.m_log.nFromCustomGroup - nPaints, kPaints) << "every redraw painted";
        EXPECT_EQ(CountCreatableGdiObjects(), nBefore);
        ExpectPaintsRight(dlg, hDlg);
    });
}

// --- Hostile messages -----------------------------------------------------------------------

// A fixed-seed storm of messages to the main dialog and each of its controls. Whatever
// clicks or keys end the dialog are met by opening it again, and the run goes on.
TEST(RobustnessHostile, RandomMessagesLeaveTheDialogWhole) {
    constexpr int kMessages = 100000;
    std::mt19937 rng(20240611);
    ModalAnswerer answerer(7);
    CrashCounter crashes;
    int nSent = 0;
    int nOpenings = 0;
    while (nSent < kMessages || nOpenings == 0) {
        ++nOpenings;
        CTestMainDialog dlg;
        RunAsMainWindow(dlg, [&](HWND hDlg) {
            HostileSender sender(hDlg, rng);
            ASSERT_GE(sender.Targets(), 9u) << "the dialog and its eight controls";
            while (nSent < kMessages && ::IsWindowVisible(hDlg)) {
                sender.SendOne();
                ++nSent;
            }
            if (!::IsWindowVisible(hDlg)) {
                return;  // ended by the last message: open it again
            }

            // Afterwards the dialog is what the user can bring it back to.
            answerer.Stop();
            ::ReleaseCapture();
            if (::IsIconic(hDlg) || ::IsZoomed(hDlg)) {
                ::SendMessageA(hDlg, WM_SYSCOMMAND, SC_RESTORE, 0);
            }
            for (int nID : {IDC_ENABLE_GROUPS, IDC_SET_TEXT_COLOR, IDC_COLOR_SWATCH, IDCANCEL}) {
                ::EnableWindow(::GetDlgItem(hDlg, nID), TRUE);
            }
            PumpMessages();
            EXPECT_EQ(crashes.Count(), 0) << "crashes during the run";

            // The group boxes are enabled exactly when the box is checked, and clicking it
            // still switches both.
            for (int nClick = 0; nClick < 3; ++nClick) {
                const bool bChecked = IsChecked(hDlg);
                EXPECT_EQ(dlg.m_bEnableGroups != FALSE, bChecked) << nClick;
                EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(hDlg, IDC_CUSTOM_GROUP)) != FALSE,
                          bChecked)
                    << nClick;
                EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(hDlg, IDC_DEFAULT_GROUP)) != FALSE,
                          bChecked)
                    << nClick;
                if (nClick < 2 || !bChecked) {
                    Click(hDlg, IDC_ENABLE_GROUPS);
                }
            }
            ASSERT_TRUE(IsChecked(hDlg));

            // A colour picked either way is the text colour and the swatch's alike.
            for (bool bSwatch : {false, true}) {
                const COLORREF clr = bSwatch ? kLetters : RGB(250, 120, 0);
                ColorDialogVisit visit;
                AnswerColorDialog(clr, &visit);
                ::SetFocus(hDlg);
                if (bSwatch) {
                    DoubleClickSwatch(hDlg);
                } else {
                    Click(hDlg, IDC_SET_TEXT_COLOR);
                }
                ForgetDialogWatchers();
                EXPECT_TRUE(visit.seen);
                EXPECT_EQ(ColorName(dlg.m_clrText), ColorName(clr));
                EXPECT_EQ(ColorName(dlg.m_ctlSwatch.m_clrColor), ColorName(clr));
            }
            ExpectPaintsRight(dlg, hDlg);
        });
    }
    EXPECT_EQ(crashes.Count(), 0);
    EXPECT_EQ(nSent, kMessages);
    EXPECT_TRUE(answerer.others.empty()) << "an unexpected window: " << answerer.others[0];
    // The run reached every modal window it can open.
    EXPECT_GT(answerer.nColour, 0);
    EXPECT_GT(answerer.nAbout, 0);
    EXPECT_GT(answerer.nHelp, 0);
    std::printf(
        "%d messages, %d openings of the dialog; answered %d colour dialogs, %d About "
        "boxes, %d help messages\n",
        nSent, nOpenings, answerer.nColour, answerer.nAbout, answerer.nHelp);
}

// --- Other screen densities ----------------------------------------------------------------

// What the parent tells the child it starts: the density it set, the client size it
// measured itself at 96 dpi, and the event the child sets when all its checks held.
constexpr char kDpiVariable[] = "VELMORA_DENSITY_DPI";
constexpr char kBaseVariable[] = "VELMORA_DENSITY_CLIENT_AT_96";
constexpr char kPassedVariable[] = "VELMORA_DENSITY_PASSED_EVENT";

// The screen density that processes started from now on get, put back as it was after.
class ScopedLogPixels {
public:
    explicit ScopedLogPixels(DWORD dpi) {
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0,
                              KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &m_hKey,
                              nullptr) != ERROR_SUCCESS) {
            m_hKey = nullptr;
            return;
        }
        DWORD cb = 0;
        if (::RegQueryValueExA(m_hKey, kValue, nullptr, &m_type, nullptr, &cb) == ERROR_SUCCESS) {
            m_old.resize(cb);
            m_bHadValue = ::RegQueryValueExA(m_hKey, kValue, nullptr, &m_type, m_old.data(), &cb) ==
                          ERROR_SUCCESS;
        }
        m_bSet = ::RegSetValueExA(m_hKey, kValue, 0, REG_DWORD, reinterpret_cast<BYTE*>(&dpi),
                                  sizeof dpi) == ERROR_SUCCESS;
    }
    ~ScopedLogPixels() {
        if (m_hKey == nullptr) {
            return;
        }
        if (m_bHadValue) {
            ::RegSetValueExA(m_hKey, kValue, 0, m_type, m_old.data(),
                             static_cast<DWORD>(m_old.size()));
        } else {
            ::RegDeleteValueA(m_hKey, kValue);
        }
        ::RegCloseKey(m_hKey);
    }
    ScopedLogPixels(const ScopedLogPixels&) = delete;
    ScopedLogPixels& operator=(const ScopedLogPixels&) = delete;

    bool Set() const { return m_bSet; }

private:
    static constexpr const char* kValue = "LogPixels";
    HKEY m_hKey = nullptr;
    bool m_bHadValue = false;
    bool m_bSet = false;
    DWORD m_type = REG_DWORD;
    std::vector<BYTE> m_old;
};

// An environment variable of this process, and so of the children it starts, for a while.
class ScopedVariable {
public:
    ScopedVariable(const char* pszName, const std::string& value) : m_pszName(pszName) {
        ::SetEnvironmentVariableA(pszName, value.c_str());
    }
    ~ScopedVariable() { ::SetEnvironmentVariableA(m_pszName, nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_pszName;
};

// The density set for processes yet to start, if any is.
std::optional<DWORD> LogPixels() {
    DWORD dpi = 0;
    DWORD cb = sizeof dpi;
    if (::RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels", RRF_RT_REG_DWORD,
                       nullptr, &dpi, &cb) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return dpi;
}

int ScreenDpi() {
    HDC hdc = ::GetDC(nullptr);
    int dpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
    ::ReleaseDC(nullptr, hdc);
    return dpi;
}

class RobustnessDensity : public ::testing::TestWithParam<int> {};

// The density is read when a process starts, so the dialog is looked at in a child that
// starts after the density is set: RobustnessDensityChild below.
TEST_P(RobustnessDensity, DialogLaysOutLargerAndItsCaptionStillContinuesTheStone) {
    const int dpi = GetParam();
    ASSERT_EQ(ScreenDpi(), 96) << "this process runs at the usual density";
    RECT rcAt96{};
    CTestMainDialog dlg;
    RunAsMainWindow(dlg, [&](HWND hDlg) { ::GetClientRect(hDlg, &rcAt96); });
    ASSERT_GT(rcAt96.right, 0);

    const std::optional<DWORD> before = LogPixels();
    const std::string event = "VelmoraDensityChecked" + std::to_string(::GetCurrentProcessId()) +
                              "-" + std::to_string(dpi);
    HANDLE hPassed = ::CreateEventA(nullptr, TRUE, FALSE, event.c_str());
    ASSERT_NE(hPassed, nullptr);
    DWORD code = STILL_ACTIVE;
    {
        ScopedLogPixels density(static_cast<DWORD>(dpi));
        ASSERT_TRUE(density.Set());
        ScopedVariable dpiVariable(kDpiVariable, std::to_string(dpi));
        ScopedVariable base(kBaseVariable,
                            std::to_string(rcAt96.right) + " " + std::to_string(rcAt96.bottom));
        ScopedVariable passed(kPassedVariable, event);
        code = RunThisExecutable("--gtest_filter=RobustnessDensityChild.*", 60000);
    }
    EXPECT_EQ(LogPixels(), before) << "the density is as it was";
    EXPECT_EQ(code, 0u) << "the child's checks failed, or it did not end";
    EXPECT_EQ(::WaitForSingleObject(hPassed, 0), WAIT_OBJECT_0) << "the child ran its checks";
    ::CloseHandle(hPassed);
}

INSTANTIATE_TEST_SUITE_P(Robust, RobustnessDensity, ::testing::Values(120, 144),
                         [](const auto& info) { return std::to_string(info.param); });

// Started by RobustnessDensity only; on its own it has nothing to compare with.
TEST(RobustnessDensityChild, MainDialogAtTheDensitySet) {
    const char* pszDpi = std::getenv(kDpiVariable);
    const char* pszBase = std::getenv(kBaseVariable);
    const char* pszPassed = std::getenv(kPassedVariable);
    if (pszDpi == nullptr || pszBase == nullptr || pszPassed == nullptr) {
        GTEST_SKIP() << "started by RobustnessDensity, with the density it set";
    }
    const int dpi = std::atoi(pszDpi);
    int cxAt96 = 0, cyAt96 = 0;
    ASSERT_EQ(std::sscanf(pszBase, "%d %d", &cxAt96, &cyAt96), 2);
    EXPECT_EQ(ScreenDpi(), dpi) << "the density this process started with";

    CTestMainDialog dlg;
    RunAsMainWindow(dlg, [&](HWND hDlg) {
        dlg.m_clrText = kLetters;
        RECT rc;
        ::GetClientRect(hDlg, &rc);
        EXPECT_GT(rc.right, cxAt96);
        EXPECT_GT(rc.bottom, cyAt96);
        ExpectPaintsRight(dlg, hDlg);

        // What the system made of the density, for the record.
        LOGFONTA lf{};
        ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(hDlg, WM_GETFONT, 0, 0)), sizeof lf,
                     &lf);
        RECT rcUnits = {0, 0, 4, 8};
        ::MapDialogRect(hDlg, &rcUnits);
        Image screen = CaptureClient(hDlg);
        CaptionLook look =
            LookAtCaption(screen, hDlg, ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP), kLetters);
        std::printf(
            "at %d dpi: client %ld x %ld (%d x %d at 96), font height %ld \"%s\", "
            "4 x 8 dialog units = %ld x %ld px, caption %ld x %d px\n",
            ScreenDpi(), rc.right, rc.bottom, cxAt96, cyAt96, lf.lfHeight, lf.lfFaceName,
            rcUnits.right, rcUnits.bottom, look.rcBlock.right - look.rcBlock.left, look.cyText);
    });
    if (!HasFailure()) {
        HANDLE hPassed = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, pszPassed);
        ASSERT_NE(hPassed, nullptr);
        ::SetEvent(hPassed);
        ::CloseHandle(hPassed);
    }
}

}  // namespace
