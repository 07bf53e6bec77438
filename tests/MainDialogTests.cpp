// The main dialog's controls and commands, worked as a user would, with the real colour
// dialog, and checked in the pixels the user sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <velmora/WinApp.h>

#include "resource.h"
#include "support/GroupBoxModel.h"
#include "support/Modal.h"
#include "outside/Image.h"
#include "outside/Window.h"
#include "support/TestDialogs.h"

namespace {

// How a stretch of the dialog looks: pixels of the stone, of one colour, and others.
struct TextLook {
    // Pixels equal to what Stone gives for the same place in the dialog. The stone is tested
    // first, so a letter pixel that happens to match the stone under it is counted here.
    int nStone = 0;
    int nColour = 0;
    // Neither stone nor the asked colour, such as a blended letter edge or a filled background; a
    // test that wants zero here rules out both.
    int nOther = 0;
};

// rc is in client coordinates of the dialog. Each pixel lands in exactly one counter, so the three
// add up to the area of the captured image.
TextLook LookAt(HWND hDlg, const RECT& rc, COLORREF clr) {
    Image img = CaptureClientRect(hDlg, rc);
    TextLook look;
    for (int y = 0; y < img.cy; ++y) {
        for (int x = 0; x < img.cx; ++x) {
            COLORREF px = img.At(x, y);
            // The image starts at (0, 0) but the stone is laid from the dialog's corner, so the
            // offset of rc is added back: with rc.left = 30, image column 5 is compared with stone
            // column 35.
            if (px == Stone(rc.left + x, rc.top + y)) {
                ++look.nStone;
            } else if (px == clr) {
                ++look.nColour;
            } else {
                ++look.nOther;
            }
        }
    }
    return look;
}

// Finds a text by its beginning because both explanation texts carry the same id, -1, and
// GetDlgItem could not tell them apart. The first match among the direct children is returned, or
// null when there is none.
HWND StaticStartingWith(HWND hDlg, const char* pszStart) {
    for (HWND h = ::GetWindow(hDlg, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char szText[128] = {};
        ::GetWindowTextA(h, szText, sizeof szText);
        // Searching backwards from position 0 can match at the very start and nowhere else, which
        // makes this a prefix test.
        if (std::string(szText).rfind(pszStart, 0) == 0) {
            return h;
        }
    }
    return nullptr;
}

// Passes FALSE for the erase flag and does not validate anything, so asking leaves the pending
// paint as it was.
bool IsInvalid(HWND hWnd) {
    return ::GetUpdateRect(hWnd, nullptr, FALSE) != FALSE;
}

TEST(MainDialogControls, OpenWithTheBoxCheckedAndBothGroupsEnabled) {
    CTestMainDialog dlg;
    RunAsMainWindow(dlg, [&](HWND hDlg) {
        // The state is checked on both sides of the data exchange: in the control here, then in
        // the member.
        EXPECT_EQ(::SendMessageA(::GetDlgItem(hDlg, IDC_ENABLE_GROUPS), BM_GETCHECK, 0, 0),
                  BST_CHECKED);
        EXPECT_TRUE(dlg.m_bEnableGroups);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hDlg, IDC_CUSTOM_GROUP)));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hDlg, IDC_DEFAULT_GROUP)));
        // The three controls are taken over once; a later exchange leaves them alone.
        EXPECT_EQ(dlg.m_ctlSwatch.m_hWnd, ::GetDlgItem(hDlg, IDC_COLOR_SWATCH));
        EXPECT_EQ(dlg.m_ctlDefaultGroup.m_hWnd, ::GetDlgItem(hDlg, IDC_DEFAULT_GROUP));
        EXPECT_EQ(dlg.m_ctlCustomGroup.m_hWnd, ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP));
        EXPECT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_EQ(dlg.m_ctlCustomGroup.m_hWnd, ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP));
        for (COLORREF clr : dlg.m_acrCustColors) {
            EXPECT_EQ(clr, RGB(255, 255, 255));
        }
        // Compares addresses, not contents: the swatch works on the dialog's own array, which is
        // how a custom colour added in one colour dialog reaches the other.
        EXPECT_EQ(dlg.m_ctlSwatch.m_pCustColors, dlg.m_acrCustColors);
        EXPECT_EQ(dlg.m_ctlSwatch.m_clrColor, RGB(0, 0, 0)) << "the swatch starts black";
    });
}

// Records, in order, the enable changes of the two group boxes and the dialog's erase.
std::vector<std::string>* g_pLog = nullptr;

// Sees each message sent to a window of the hooked thread before the window's procedure does.
// WM_ENABLE carries the new state in wParam, so disabling control 1000 logs "1000 off".
LRESULT CALLBACK LogEnables(int nCode, WPARAM wParam, LPARAM lParam) {
    const auto* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The record is read only after nCode is known to be HC_ACTION; the order of these conditions
    // matters.
    if (nCode == HC_ACTION && g_pLog != nullptr && p->message == WM_ENABLE) {
        g_pLog->push_back(std::to_string(::GetDlgCtrlID(p->hwnd)) + (p->wParam ? " on" : " off"));
    }
    // The hook merely listens, so the message goes on to the next hook whether it was logged or
    // not.
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

TEST(MainDialogControls, CheckBoxDisablesAndEnablesBothGroupBoxes) {
    CTestMainDialog dlg;
    RunAsMainWindow(dlg, [&](HWND hDlg) {
        HWND hCustom = ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP);
        RECT rcClient;
        ::GetClientRect(hDlg, &rcClient);
        RECT rcFrame = RectInParent(hDlg, hCustom);
        RECT rcCaption = CaptionBlock(hDlg, hCustom);
        // The frame's top line runs through the middle of the caption. With the frame at 20 and a
        // caption 16 high, yTop is 28, and the pixels sampled ten rows lower, at 38, lie on the
        // straight left edge, clear of caption and corner.
        int yTop = rcFrame.top + (rcCaption.bottom - rcCaption.top) / 2;

        std::vector<std::string> log;
        // The log is a local of this body, so the global pointer is set just before the hook goes
        // in and cleared once it is out; left set, it would dangle.
        g_pLog = &log;
        // Installed around this one click, and for this thread alone, so enable changes made while
        // the dialog was opening do not get into the log.
        HHOOK hHook =
            ::SetWindowsHookExA(WH_CALLWNDPROC, &LogEnables, nullptr, ::GetCurrentThreadId());
        ::SendMessageA(::GetDlgItem(hDlg, IDC_ENABLE_GROUPS), BM_CLICK, 0, 0);
        ::UnhookWindowsHookEx(hHook);
        g_pLog = nullptr;

        EXPECT_FALSE(dlg.m_bEnableGroups);
        // The hook does not filter by window, so comparing the whole list also fails on a repeated
        // change, another order, or any other window of the thread being enabled or disabled.
        EXPECT_EQ(log, (std::vector<std::string>{"1000 off", "1003 off"}));
        RECT rcUpdate;
        // Asked before the captures below, while the area that the click marked is still waiting
        // to be painted.
        ASSERT_TRUE(::GetUpdateRect(hDlg, &rcUpdate, FALSE));
        EXPECT_TRUE(::EqualRect(&rcUpdate, &rcClient)) << "the whole dialog repaints";

        Image img = CaptureClient(hDlg);
        // The edge is two pixels wide and both columns are sampled. Disabled, they show two system
        // colours; enabled again, the same two pixels must be white and light grey.
        EXPECT_EQ(ColorName(img.At(rcFrame.left, yTop + 10)),
                  ColorName(::GetSysColor(COLOR_BTNSHADOW)));
        EXPECT_EQ(ColorName(img.At(rcFrame.left + 1, yTop + 10)),
                  ColorName(::GetSysColor(COLOR_3DLIGHT)));
        // Counts pixels of the system's grey text colour; a lower bound is used because the exact
        // number depends on the font.
        TextLook caption = LookAt(hDlg, rcCaption, ::GetSysColor(COLOR_GRAYTEXT));
        EXPECT_GT(caption.nColour, 20) << "the caption is greyed";

        ::SendMessageA(::GetDlgItem(hDlg, IDC_ENABLE_GROUPS), BM_CLICK, 0, 0);
        EXPECT_TRUE(dlg.m_bEnableGroups);
        EXPECT_TRUE(::IsWindowEnabled(hCustom));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hDlg, IDC_DEFAULT_GROUP)));
        img = CaptureClient(hDlg);
        EXPECT_EQ(ColorName(img.At(rcFrame.left, yTop + 10)), ColorName(RGB(255, 255, 255)));
        EXPECT_EQ(ColorName(img.At(rcFrame.left + 1, yTop + 10)), ColorName(RGB(192, 192, 192)));
    });
}

// After a colour is accepted, every text that takes its colour from the dialog shows it.
void ExpectTextsIn(CTestMainDialog& dlg, HWND hDlg, COLORREF clr) {
    EXPECT_EQ(ColorName(dlg.m_clrText), ColorName(clr));
    EXPECT_EQ(ColorName(dlg.m_ctlSwatch.m_clrColor), ColorName(clr));
    // The dialog must be painted with the new colour before LookAt counts its pixels.
    PaintNow(hDlg);
    // These beginnings pick the two explanation texts. The swatch is a static too, but its text is
    // empty, so neither beginning matches it.
    for (const char* pszStatic : {"Our ", "A "}) {
        TextLook look = LookAt(hDlg, RectInParent(hDlg, StaticStartingWith(hDlg, pszStatic)), clr);
        EXPECT_GT(look.nColour, 30) << pszStatic;
        // Zero is strict: a smoothed letter edge or an opaque text background would give pixels
        // that are neither stone nor clr.
        EXPECT_EQ(look.nOther, 0) << pszStatic << ": nothing but stone and letters";
    }
    TextLook caption = LookAt(hDlg, CaptionBlock(hDlg, ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP)), clr);
    EXPECT_GT(caption.nColour, 30) << "the custom caption";
    EXPECT_EQ(caption.nOther, 0) << "the custom caption: nothing but stone and letters";
    RECT rcSwatch;
    ::GetClientRect(::GetDlgItem(hDlg, IDC_COLOR_SWATCH), &rcSwatch);
    Image swatch = CaptureClient(::GetDlgItem(hDlg, IDC_COLOR_SWATCH));
    // The middle of the swatch is sampled to stay clear of its etched frame.
    EXPECT_EQ(ColorName(swatch.At(swatch.cx / 2, swatch.cy / 2)), ColorName(clr)) << "the swatch";
}

TEST(MainDialogCommands, SetTextColorStartsFromTheTextColourThenTheLastPick) {
    CTestMainDialog dlg;
    RunAsMainWindow(dlg, [&](HWND hDlg) {
        const COLORREF clrFirst = RGB(255, 200, 64);
        const COLORREF clrSecond = RGB(80, 220, 255);
        ColorDialogVisit first;
        // Arranged before the click, because the colour dialog is modal and something has to
        // answer it while the click is still being handled.
        AnswerColorDialog(clrFirst, &first);
        Click(hDlg, IDC_SET_TEXT_COLOR);
        ASSERT_TRUE(first.seen);
        // Before any pick, the text colour is the system's window text colour.
        EXPECT_EQ(ColorName(first.initial), ColorName(::GetSysColor(COLOR_WINDOWTEXT)));
        EXPECT_EQ(first.hOwner, hDlg);
        EXPECT_FALSE(first.bOwnerEnabled) << "the dialog takes no input meanwhile";
        ExpectTextsIn(dlg, hDlg, clrFirst);

        ColorDialogVisit second;
        AnswerColorDialog(clrSecond, &second);
        Click(hDlg, IDC_SET_TEXT_COLOR);
        // From here each visit must open on the colour accepted just before it: the second on
        // clrFirst, the third on clrSecond, the fourth on clrThird. All three differ, so a stale
        // start cannot pass.
        EXPECT_EQ(ColorName(second.initial), ColorName(clrFirst));
        ExpectTextsIn(dlg, hDlg, clrSecond);

        // The swatch's road leads to the same state, and the button starts from it.
        const COLORREF clrThird = RGB(250, 120, 200);
        ColorDialogVisit third;
        AnswerColorDialog(clrThird, &third);
        DoubleClickSwatch(hDlg);
        EXPECT_EQ(ColorName(third.initial), ColorName(clrSecond));
        ExpectTextsIn(dlg, hDlg, clrThird);
        ColorDialogVisit fourth;
        // No colour means the dialog is cancelled; this last visit is made just to read the colour
        // it opens with.
        AnswerColorDialog(std::nullopt, &fourth);
        Click(hDlg, IDC_SET_TEXT_COLOR);
        EXPECT_EQ(ColorName(fourth.initial), ColorName(clrThird));
    });
}

TEST(MainDialogCommands, SwatchStartsBlackAndItsPickRecoloursTheDialog) {
    CTestMainDialog dlg;
    RunAsMainWindow(dlg, [&](HWND hDlg) {
        const COLORREF clr = RGB(120, 255, 120);
        ColorDialogVisit visit;
        AnswerColorDialog(clr, &visit);
        DoubleClickSwatch(hDlg);
        ASSERT_TRUE(visit.seen);
        EXPECT_EQ(ColorName(visit.initial), ColorName(RGB(0, 0, 0)));
        // Has to come before ExpectTextsIn, which paints the dialog and so uses up the invalid
        // area.
        EXPECT_TRUE(IsInvalid(hDlg)) << "the whole dialog repaints";
        ExpectTextsIn(dlg, hDlg, clr);
    });
}

// A real double-click from the input queue: only a static with SS_NOTIFY takes the mouse
// (others are transparent to it), and the swatch then opens the colour dialog.
TEST(MainDialogCommands, RealDoubleClickOnTheSwatchOpensTheColourDialog) {
    CTestMainDialog dlg;
    RunAsMainWindow(dlg, [&](HWND hDlg) {
        const COLORREF clr = RGB(200, 90, 40);
        ColorDialogVisit visit;
        AnswerColorDialog(clr, &visit);
        // Screen coordinates, since real mouse input is aimed at a point of the screen and not at
        // a window.
        RECT rc;
        ::GetWindowRect(::GetDlgItem(hDlg, IDC_COLOR_SWATCH), &rc);
        ASSERT_TRUE(DoubleClickAt({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}));
        // Done before the next assertion, because a failed ASSERT leaves this body at once and
        // would skip it.
        ForgetDialogWatchers();
        ASSERT_TRUE(visit.seen) << "the colour dialog opened";
        ExpectTextsIn(dlg, hDlg, clr);
    });
}

TEST(MainDialogCommands, CancellingEitherDialogChangesNothing) {
    CTestMainDialog dlg;
    RunAsMainWindow(dlg, [&](HWND hDlg) {
        const COLORREF clrText = dlg.m_clrText;
        // Clicking the button gives it the focus: let it have it before the first look.
        ::SetFocus(::GetDlgItem(hDlg, IDC_SET_TEXT_COLOR));
        Image before = CaptureClient(hDlg);
        // Both ways into a colour dialog are tried against the same first picture, so a change
        // left by the first round also fails the second.
        for (bool bSwatch : {false, true}) {
            ColorDialogVisit visit;
            AnswerColorDialog(std::nullopt, &visit);
            if (bSwatch) {
                DoubleClickSwatch(hDlg);
            } else {
                Click(hDlg, IDC_SET_TEXT_COLOR);
            }
            ASSERT_TRUE(visit.seen);
            EXPECT_EQ(dlg.m_clrText, clrText);
            EXPECT_EQ(dlg.m_ctlSwatch.m_clrColor, RGB(0, 0, 0));
            // Asked before the next capture, so that a pending repaint is still there to be found.
            EXPECT_FALSE(IsInvalid(hDlg))
                << (bSwatch ? "swatch" : "button") << ": nothing to repaint";
            EXPECT_FALSE(IsInvalid(dlg.m_ctlSwatch.m_hWnd));
            Image after = CaptureClient(hDlg);
            // Compares the whole client area pixel by pixel; this is why the focus had to be
            // settled before the first picture.
            EXPECT_TRUE(after.px == before.px) << "the screen is unchanged";
        }
    });
}

// One array of custom colours serves both colour dialogs: white at first, and a colour
// added in one is offered by the other.
TEST(MainDialogCommands, BothColourDialogsShareTheCustomColours) {
    CTestMainDialog dlg;
    const COLORREF clrAdded = RGB(123, 45, 67);
    RunAsMainWindow(dlg, [&](HWND hDlg) {
        ColorDialogVisit first;
        bool bWhiteAtFirst = false;
        // The callback runs while the colour dialog is open and gets its window. The whiteness is
        // read there, before the colour is added, and carried out in a flag.
        AnswerColorDialog(std::nullopt, &first, [&](HWND hColor) {
            EXPECT_TRUE(first.bCanExpand);
            bWhiteAtFirst =
                std::all_of(std::begin(dlg.m_acrCustColors), std::end(dlg.m_acrCustColors),
                            [](COLORREF c) { return c == RGB(255, 255, 255); });
            // The dialog is cancelled after this, so the test also shows that a custom colour is
            // kept when no colour is accepted.
            AddCustomColor(hColor, clrAdded);
        });
        Click(hDlg, IDC_SET_TEXT_COLOR);
        ASSERT_TRUE(first.seen);
        EXPECT_TRUE(bWhiteAtFirst);

        ColorDialogVisit second;
        bool bOffered = false;
        AnswerColorDialog(std::nullopt, &second, [&](HWND hColor) {
            Image img = CaptureClient(hColor);
            // Looks for the exact colour anywhere in the dialog's client area; (123, 45, 67) is
            // odd enough not to be expected among the basic colours.
            bOffered = std::find(img.px.begin(), img.px.end(), clrAdded) != img.px.end();
        });
        DoubleClickSwatch(hDlg);
        ASSERT_TRUE(second.seen);
        EXPECT_TRUE(second.bCanExpand);
        EXPECT_TRUE(bOffered) << "the swatch's dialog shows the colour added in the other";
    });
    // Checked after the window is gone: the array belongs to the C++ object, and the first colour
    // added has taken its first slot.
    EXPECT_EQ(ColorName(dlg.m_acrCustColors[0]), ColorName(clrAdded));
}

// The dialog takes the colour from the notification, and only from a change notification.
TEST(MainDialogCommands, SwatchNotificationsOtherThanAChangeAreIgnored) {
    CTestMainDialog dlg;
    RunAsMainWindow(dlg, [&](HWND hDlg) {
        const COLORREF clrText = dlg.m_clrText;
        // Laid out as a notification record, with the standard header first and the colour right
        // behind it, so its address can be passed as the lParam of WM_NOTIFY.
        struct {
            NMHDR hdr;
            COLORREF clrColor;
        } nm = {{::GetDlgItem(hDlg, IDC_COLOR_SWATCH), IDC_COLOR_SWATCH, 7}, RGB(9, 99, 199)};
        ::SendMessageA(hDlg, WM_NOTIFY, IDC_COLOR_SWATCH, reinterpret_cast<LPARAM>(&nm));
        // The record already holds another colour, so an unchanged text colour shows that code 7
        // was turned away.
        EXPECT_EQ(dlg.m_clrText, clrText);
        EXPECT_FALSE(IsInvalid(hDlg));

        // The same record is sent again with nothing but the code altered, so the code alone
        // decides whether the colour is taken.
        nm.hdr.code = 0;
        LRESULT result =
            ::SendMessageA(hDlg, WM_NOTIFY, IDC_COLOR_SWATCH, reinterpret_cast<LPARAM>(&nm));
        EXPECT_EQ(result, 1);
        EXPECT_EQ(dlg.m_clrText, RGB(9, 99, 199)) << "read from the record";
        // The message was sent by the test and not by the swatch, whose own colour therefore stays
        // black while the dialog's changes.
        EXPECT_EQ(dlg.m_ctlSwatch.m_clrColor, RGB(0, 0, 0)) << "the swatch is not touched";
        EXPECT_TRUE(IsInvalid(hDlg));
    });
}

// Enter with the focus on the check box ends the dialog with IDOK, reading the box first.
TEST(MainDialogCommands, EnterOnTheCheckBoxReadsItAndEndsWithOk) {
    CTestMainDialog dlg;
    INT_PTR nResult = RunAsMainWindow(dlg, [&](HWND hDlg) {
        // BM_SETCHECK alters the box without a click notification, so the member still holds the
        // old value until the dialog is closed. Enter is posted, not sent, because the dialog
        // manager handles keys as they are taken from the queue.
        HWND hCheck = ::GetDlgItem(hDlg, IDC_ENABLE_GROUPS);
        ::SendMessageA(hCheck, BM_SETCHECK, BST_UNCHECKED, 0);
        ::SetFocus(hCheck);
        ::PostMessageA(hCheck, WM_KEYDOWN, VK_RETURN, 0);
    });
    // No control of the template has this id and none is a default button; the dialog manager
    // falls back on IDOK for Enter.
    EXPECT_EQ(nResult, IDOK);
    EXPECT_FALSE(dlg.m_bEnableGroups);
}

// --- Access keys ------------------------------------------------------------------------------

class MainDialogAccessKeys : public ::testing::TestWithParam<int> {};

// From wherever the focus is, Alt+E toggles the check box and leaves the dialog open; Alt+X
// ends it, as Exit does.
TEST_P(MainDialogAccessKeys, EachNamesOneControl) {
    // The id of the control that has the focus before each key press.
    const int nFocus = GetParam();
    CTestMainDialog dlg;
    bool bChecked[2] = {true, true};
    // Starts false, so a body left early by a failed ASSERT also fails the checks after the
    // dialog.
    bool bOpen[2] = {false, false};
    INT_PTR nResult = RunAsMainWindow(dlg, [&](HWND hDlg) {
        ::SetForegroundWindow(hDlg);
        HWND hCheck = ::GetDlgItem(hDlg, IDC_ENABLE_GROUPS);
        // The focus is put back in each round, since an access key moves it to the check box.
        // WM_NEXTDLGCTL is used because, unlike a plain SetFocus, it keeps the dialog's default
        // button in step.
        for (int i = 0; i < 2; ++i) {
            ::SendMessageA(hDlg, WM_NEXTDLGCTL,
                           reinterpret_cast<WPARAM>(::GetDlgItem(hDlg, nFocus)), TRUE);
            ASSERT_EQ(::GetFocus(), ::GetDlgItem(hDlg, nFocus));
            PressKeys({VK_MENU, 'E'});
            bOpen[i] = ::IsWindowVisible(hDlg) != FALSE;
            bChecked[i] = ::SendMessageA(hCheck, BM_GETCHECK, 0, 0) == BST_CHECKED;
        }
        ::SendMessageA(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(hDlg, nFocus)),
                       TRUE);
        // Comes last because it ends the dialog; the states were saved in the arrays, as the
        // controls no longer exist when they are checked.
        PressKeys({VK_MENU, 'X'});
    });
    EXPECT_TRUE(bOpen[0]);
    EXPECT_TRUE(bOpen[1]);
    EXPECT_FALSE(bChecked[0]) << "the first Alt+E unchecks the box";
    EXPECT_TRUE(bChecked[1]) << "the second checks it again";
    EXPECT_EQ(nResult, IDCANCEL) << "Alt+X ends the dialog as Exit does";
}

INSTANTIATE_TEST_SUITE_P(FromEachFocus, MainDialogAccessKeys,
                         ::testing::Values(IDCANCEL, IDC_ENABLE_GROUPS, IDC_SET_TEXT_COLOR),
                         [](const auto& info) {
                             // Test names must be unique within the suite. The default branch
                             // serves IDC_SET_TEXT_COLOR, so another focus value needs a case of
                             // its own or two tests would get the same name.
                             switch (info.param) {
                                 case IDCANCEL:
                                     return std::string("Exit");
                                 case IDC_ENABLE_GROUPS:
                                     return std::string("CheckBox");
                                 default:
                                     return std::string("SetTextColor");
                             }
                         });

}  // namespace
