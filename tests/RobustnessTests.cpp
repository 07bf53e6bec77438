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

#include "WinApp.h"
#include "app/MainDialog.h"
#include "resource.h"
#include "support/Caption.h"
#include "support/Crashes.h"
#include "support/GdiCount.h"
#include "support/Modal.h"
#include "support/Pixels.h"
#include "support/Process.h"

namespace {

constexpr const char* kAboutCaption = "About Velmora";
// A text colour the stone never shows, so that its pixels can only be letters.
constexpr COLORREF kLetters = RGB(255, 0, 255);

// The main dialog with its state in reach, counting the colour requests of its custom
// group box: one for each paint of it.
class CRobustMainDialog : public CMainDialog {
public:
    CRobustMainDialog() : CMainDialog(nullptr) {}
    using CMainDialog::m_bEnableGroups;
    using CMainDialog::m_clrText;
    using CMainDialog::m_ctlSwatch;
    int m_nGroupPaints = 0;

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        if (pWnd != nullptr && ::GetDlgCtrlID(pWnd->m_hWnd) == IDC_CUSTOM_GROUP) {
            ++m_nGroupPaints;
        }
        return CMainDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRobustMainDialog, CMainDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

bool IsChecked(HWND hDlg) {
    return ::SendDlgItemMessageA(hDlg, IDC_ENABLE_GROUPS, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// What the dialog must show after any run: the stone where no control is, and the custom
// caption continuing it in the text colour, its frame half the caption's height down.
void ExpectPaintsRight(CRobustMainDialog& dlg, HWND hDlg) {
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
    std::function<bool(CRobustMainDialog& dlg, HWND hDlg, int n)> once;
};

void PrintTo(const LeakCase& c, std::ostream* os) {
    *os << c.label;
}

class RobustGdi : public ::testing::TestWithParam<LeakCase> {};

// Whatever the user does, as often as they like, the process ends up holding exactly as
// many GDI objects as before. The first colour dialog or About box loads what the process
// keeps for good; so does the first of everything: that happens before the first count.
TEST_P(RobustGdi, WorkLeavesNoObjectBehind) {
    const LeakCase& c = GetParam();
    CRobustMainDialog dlg;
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

bool RepaintAll(CRobustMainDialog& dlg, HWND hDlg, int) {
    const int nPaints = dlg.m_nGroupPaints;
    ::RedrawWindow(hDlg, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return dlg.m_nGroupPaints > nPaints;
}

bool ToggleGroups(CRobustMainDialog& dlg, HWND hDlg, int) {
    const bool bWasChecked = IsChecked(hDlg);
    const int nPaints = dlg.m_nGroupPaints;
    Click(hDlg, IDC_ENABLE_GROUPS);
    PaintNow(hDlg);
    const bool bEnabled = ::IsWindowEnabled(::GetDlgItem(hDlg, IDC_CUSTOM_GROUP)) != FALSE;
    return IsChecked(hDlg) != bWasChecked && bEnabled == IsChecked(hDlg) &&
           dlg.m_nGroupPaints > nPaints;
}

// The button and the swatch in turn, each time a new colour.
bool ChangeColour(CRobustMainDialog& dlg, HWND hDlg, int n) {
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

bool OpenAbout(CRobustMainDialog&, HWND hDlg, int) {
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

INSTANTIATE_TEST_SUITE_P(Robust, RobustGdi,
                         ::testing::Values(LeakCase{"WholeDialogRepaints", 1000, &RepaintAll},
                                           LeakCase{"CheckBoxToggles", 200, &ToggleGroups},
                                           LeakCase{"ColourChanges", 200, &ChangeColour},
                                           LeakCase{"AboutBoxes", 100, &OpenAbout}),
                         [](const auto& info) { return std::string(info.param.label); });

// --- A long run -----------------------------------------------------------------------------

// More paints than the whole GDI table holds objects: a single object lost per paint would
// make the later ones fail, and the caption would show it.
TEST(RobustLongRun, SeventyThousandPaintsLeaveTheCaptionContinuingTheStone) {
    constexpr int kPaints = 70000;
    CRobustMainDialog dlg;
    RunAsMainWindow(dlg, [&](HWND hDlg) {
        dlg.m_clrText = kLetters;
        ::InvalidateRect(hDlg, nullptr, TRUE);
        PaintNow(hDlg);
        HWND hGroup = ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP);
        const int nBefore = CountCreatableGdiObjects();
        const int nPaints = dlg.m_nGroupPaints;
        for (int n = 0; n < kPaints; ++n) {
            ::RedrawWindow(hGroup, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        EXPECT_EQ(dlg.m_nGroupPaints - nPaints, kPaints) << "every redraw painted";
        EXPECT_EQ(CountCreatableGdiObjects(), nBefore);
        ExpectPaintsRight(dlg, hDlg);
    });
}

// --- Hostile messages -----------------------------------------------------------------------

// Answers at once every modal window the main dialog opens, so that a long run goes on: as
// each is set up it gets its answer posted, which its own loop takes first. The colour
// dialog gets a colour of its choosing, or Cancel; the About box and the help message OK.
// Anything else is noted and closed.
class ModalAnswerer {
public:
    explicit ModalAnswerer(unsigned seed) : m_rng(seed) {
        s_pThis = this;
        m_hHook =
            ::SetWindowsHookExA(WH_CALLWNDPROCRET, &AfterMessage, nullptr, ::GetCurrentThreadId());
    }
    ~ModalAnswerer() { Stop(); }
    // From here on the windows are left to whoever else answers them.
    void Stop() {
        if (m_hHook != nullptr) {
            ::UnhookWindowsHookEx(m_hHook);
            m_hHook = nullptr;
        }
        s_pThis = nullptr;
    }
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    int nColour = 0;
    int nAbout = 0;
    int nHelp = 0;
    std::vector<std::string> others;

private:
    static LRESULT CALLBACK AfterMessage(int nCode, WPARAM wParam, LPARAM lParam) {
        const auto* p = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (nCode == HC_ACTION && p->message == WM_INITDIALOG && s_pThis != nullptr) {
            s_pThis->Answer(p->hwnd);
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    void Answer(HWND hWnd) {
        char szText[128] = {};
        ::GetWindowTextA(hWnd, szText, sizeof szText);
        const std::string caption = szText;
        WPARAM nAnswer = IDOK;
        if (caption == kMainCaption) {
            return;
        } else if (caption == "Color") {
            ++nColour;
            if (m_rng() % 4 == 0) {
                nAnswer = IDCANCEL;
            } else {
                for (int nField : {706, 707, 708}) {
                    ::SetDlgItemInt(hWnd, nField, m_rng() % 256, FALSE);
                }
            }
        } else if (caption == kAboutCaption) {
            ++nAbout;
        } else if (caption == "Help") {
            ++nHelp;
        } else {
            others.push_back(caption);
            nAnswer = IDCANCEL;
        }
        ::PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(nAnswer, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hWnd, static_cast<int>(nAnswer))));
    }

    static ModalAnswerer* s_pThis;
    std::mt19937 m_rng;
    HHOOK m_hHook = nullptr;
};

ModalAnswerer* ModalAnswerer::s_pThis = nullptr;

// Random messages of every kind a dialog and its controls take, with valid arguments: no
// pointer or handle that the message reads or writes is random. Left out: what ends the
// dialog by itself (IDOK, IDCANCEL, close, Enter, Escape) and what enters one of the
// system's own loops, which would wait for a user (moving, sizing, menus: system keys,
// F10, the right button's release, which asks for a context menu).
class HostileSender {
public:
    HostileSender(HWND hDlg, std::mt19937& rng) : m_hDlg(hDlg), m_rng(rng) {
        m_targets.push_back(hDlg);
        for (HWND h = ::GetWindow(hDlg, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
            m_targets.push_back(h);
        }
    }

    size_t Targets() const { return m_targets.size(); }

    void SendOne() {
        HWND hTarget = m_targets[Below(m_targets.size())];
        const unsigned nKind = Below(100);
        if (nKind < 30) {
            Mouse(hTarget);
        } else if (nKind < 50) {
            Keyboard(hTarget);
        } else if (nKind < 55) {
            Enable(hTarget);
        } else if (nKind < 65) {
            PaintOrErase(hTarget);
        } else if (nKind < 75) {
            ColourRequest(hTarget);
        } else if (nKind < 85) {
            Notify(hTarget);
        } else if (nKind < 95) {
            Command(hTarget);
        } else {
            SysCommand(hTarget);
        }
    }

private:
    unsigned Below(size_t n) { return static_cast<unsigned>(m_rng() % n); }
    template <typename T, size_t N>
    T Pick(const T (&values)[N]) {
        return values[Below(N)];
    }

    void Mouse(HWND hTarget) {
        static const UINT kMessages[] = {
            WM_MOUSEMOVE,   WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
            WM_MBUTTONDOWN, WM_MBUTTONUP,   WM_MOUSEMOVE, WM_LBUTTONDOWN,   WM_LBUTTONUP};
        RECT rc;
        ::GetClientRect(hTarget, &rc);
        const int x = rc.right > 0 ? static_cast<int>(Below(rc.right)) : 0;
        const int y = rc.bottom > 0 ? static_cast<int>(Below(rc.bottom)) : 0;
        const WPARAM keys =
            m_rng() & (MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON);
        ::SendMessageA(hTarget, Pick(kMessages), keys, MAKELPARAM(x, y));
    }

    void Keyboard(HWND hTarget) {
        static const UINT kKeys[] = {VK_SPACE,  VK_TAB,   VK_LEFT,    VK_RIGHT, VK_UP,   VK_DOWN,
                                     VK_HOME,   VK_END,   VK_PRIOR,   VK_NEXT,  VK_BACK, VK_DELETE,
                                     VK_INSERT, VK_SHIFT, VK_CONTROL, VK_F1,    VK_F2,   'A',
                                     'E',       'S',      'X',        '0',      '7',     VK_SPACE};
        const UINT nKey = Pick(kKeys);
        const UINT nScan = ::MapVirtualKeyA(nKey, MAPVK_VK_TO_VSC);
        switch (Below(3)) {
            case 0:
                ::SendMessageA(hTarget, WM_KEYDOWN, nKey, MAKELPARAM(1, nScan));
                break;
            case 1:
                ::SendMessageA(hTarget, WM_KEYUP, nKey, MAKELPARAM(1, nScan | 0xC000));
                break;
            default: {
                // Printable characters, tab and backspace; never Enter or Escape.
                static const WPARAM kControls[] = {'\t', '\b'};
                const WPARAM ch = Below(4) == 0 ? Pick(kControls) : 0x20 + Below(0x5F);
                ::SendMessageA(hTarget, WM_CHAR, ch, MAKELPARAM(1, nScan));
                break;
            }
        }
    }

    void Enable(HWND hTarget) {
        const int nID = ::GetDlgCtrlID(hTarget);
        // The group boxes follow the check box only; the program never changes them itself.
        if (hTarget != m_hDlg && nID != IDC_CUSTOM_GROUP && nID != IDC_DEFAULT_GROUP &&
            Below(2) == 0) {
            ::EnableWindow(hTarget, Below(2));
        } else {
            ::SendMessageA(hTarget, WM_ENABLE, Below(2), 0);
        }
    }

    void PaintOrErase(HWND hTarget) {
        switch (Below(3)) {
            case 0:
                ::SendMessageA(hTarget, WM_PAINT, 0, 0);
                break;
            case 1: {
                HDC hdc = ::GetDC(hTarget);
                ::SendMessageA(hTarget, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
                ::ReleaseDC(hTarget, hdc);
                break;
            }
            default: {
                RECT rc;
                ::GetClientRect(hTarget, &rc);
                RECT rcPart = {static_cast<LONG>(Below(rc.right + 1)),
                               static_cast<LONG>(Below(rc.bottom + 1)), rc.right, rc.bottom};
                ::RedrawWindow(hTarget, &rcPart, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                break;
            }
        }
    }

    void ColourRequest(HWND hTarget) {
        const UINT nMsg = WM_CTLCOLORMSGBOX + Below(WM_CTLCOLORSTATIC - WM_CTLCOLORMSGBOX + 1);
        HWND hFrom = m_targets[Below(m_targets.size())];
        HDC hdc = ::GetDC(hFrom);
        ::SendMessageA(Below(2) == 0 ? m_hDlg : hTarget, nMsg, reinterpret_cast<WPARAM>(hdc),
                       reinterpret_cast<LPARAM>(hFrom));
        ::ReleaseDC(hFrom, hdc);
    }

    void Notify(HWND hTarget) {
        HWND hSwatch = ::GetDlgItem(m_hDlg, IDC_COLOR_SWATCH);
        const UINT nCode = Below(2) == 0 ? CSN_COLORCHANGED : static_cast<UINT>(m_rng());
        NMCOLORSWATCH nm = {{hSwatch, IDC_COLOR_SWATCH, nCode},
                            static_cast<COLORREF>(m_rng() & 0xFFFFFF)};
        ::SendMessageA(Below(2) == 0 ? m_hDlg : hTarget, WM_NOTIFY, IDC_COLOR_SWATCH,
                       reinterpret_cast<LPARAM>(&nm));
    }

    void Command(HWND hTarget) {
        static const UINT kIds[] = {IDC_CUSTOM_GROUP,
                                    IDC_ENABLE_GROUPS,
                                    IDC_DEFAULT_GROUP,
                                    IDC_SET_TEXT_COLOR,
                                    IDC_COLOR_SWATCH,
                                    ID_HELP,
                                    IDM_ABOUTBOX,
                                    0,
                                    3,
                                    0xFFFF};
        UINT nID = IDOK;
        while (nID == IDOK || nID == IDCANCEL) {
            nID = Below(2) == 0 ? Pick(kIds) : Below(0x10000);
        }
        const UINT nCode = Below(2) == 0 ? BN_CLICKED : Below(0x10000);
        HWND hControl = ::GetDlgItem(m_hDlg, static_cast<int>(nID));
        const LPARAM lParam = Below(2) == 0 ? reinterpret_cast<LPARAM>(hControl) : 0;
        ::SendMessageA(Below(2) == 0 ? m_hDlg : hTarget, WM_COMMAND, MAKEWPARAM(nID, nCode),
                       lParam);
    }

    void SysCommand(HWND hTarget) {
        // The window's own: sent to a control, they would act on the control.
        static const UINT kWindow[] = {SC_MINIMIZE,   SC_MAXIMIZE,   SC_RESTORE,
                                       SC_NEXTWINDOW, SC_PREVWINDOW, SC_ARRANGE};
        UINT nID = 0;
        switch (Below(3)) {
            case 0:
                nID = IDM_ABOUTBOX | Below(16);
                break;
            case 1:
                nID = Below(0xF000);  // the program's range; only 0x0010 to 0x001F mean anything
                break;
            default:
                nID = Pick(kWindow);
                hTarget = m_hDlg;
                break;
        }
        const LPARAM lParam = MAKELPARAM(Below(1024), Below(768));
        ::SendMessageA(hTarget, WM_SYSCOMMAND, nID, lParam);
    }

    HWND m_hDlg;
    std::mt19937& m_rng;
    std::vector<HWND> m_targets;
};

// A fixed-seed storm of messages to the main dialog and each of its controls. Whatever
// clicks or keys end the dialog are met by opening it again, and the run goes on.
TEST(RobustHostile, RandomMessagesLeaveTheDialogWhole) {
    constexpr int kMessages = 100000;
    std::mt19937 rng(20240611);
    ModalAnswerer answerer(7);
    CrashCounter crashes;
    int nSent = 0;
    int nOpenings = 0;
    while (nSent < kMessages || nOpenings == 0) {
        ++nOpenings;
        CRobustMainDialog dlg;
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

// Runs this test executable again with the given arguments, sharing its output; the exit
// code, or STILL_ACTIVE when it has not ended in time.
DWORD RunThisExecutable(const std::string& args, DWORD timeoutMs) {
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szPath, sizeof szPath);
    std::string command = std::string("\"") + szPath + "\" " + args;
    std::vector<char> cmd(command.begin(), command.end());
    cmd.push_back('\0');
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA(szPath, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                          &pi)) {
        return STILL_ACTIVE;
    }
    DWORD code = STILL_ACTIVE;
    if (::WaitForSingleObject(pi.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(pi.hProcess, 1);
        ::WaitForSingleObject(pi.hProcess, 5000);
    } else {
        ::GetExitCodeProcess(pi.hProcess, &code);
    }
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return code;
}

class RobustDensity : public ::testing::TestWithParam<int> {};

// The density is read when a process starts, so the dialog is looked at in a child that
// starts after the density is set: RobustDensityChild below.
TEST_P(RobustDensity, DialogLaysOutLargerAndItsCaptionStillContinuesTheStone) {
    const int dpi = GetParam();
    ASSERT_EQ(ScreenDpi(), 96) << "this process runs at the usual density";
    RECT rcAt96{};
    CRobustMainDialog dlg;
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
        code = RunThisExecutable("--gtest_filter=RobustDensityChild.*", 60000);
    }
    EXPECT_EQ(LogPixels(), before) << "the density is as it was";
    EXPECT_EQ(code, 0u) << "the child's checks failed, or it did not end";
    EXPECT_EQ(::WaitForSingleObject(hPassed, 0), WAIT_OBJECT_0) << "the child ran its checks";
    ::CloseHandle(hPassed);
}

INSTANTIATE_TEST_SUITE_P(Robust, RobustDensity, ::testing::Values(120, 144),
                         [](const auto& info) { return std::to_string(info.param); });

// Started by RobustDensity only; on its own it has nothing to compare with.
TEST(RobustDensityChild, MainDialogAtTheDensitySet) {
    const char* pszDpi = std::getenv(kDpiVariable);
    const char* pszBase = std::getenv(kBaseVariable);
    const char* pszPassed = std::getenv(kPassedVariable);
    if (pszDpi == nullptr || pszBase == nullptr || pszPassed == nullptr) {
        GTEST_SKIP() << "started by RobustDensity, with the density it set";
    }
    const int dpi = std::atoi(pszDpi);
    int cxAt96 = 0, cyAt96 = 0;
    ASSERT_EQ(std::sscanf(pszBase, "%d %d", &cxAt96, &cyAt96), 2);
    EXPECT_EQ(ScreenDpi(), dpi) << "the density this process started with";

    CRobustMainDialog dlg;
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
