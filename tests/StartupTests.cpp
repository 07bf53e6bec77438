// Start-up and the frame of the main dialog: how it opens, how it ends, its icon.
#include <gtest/gtest.h>

#include <string>

#include <velmora/WinApp.h>

#include "app/DemoApp.h"
#include "resource.h"
#include "support/WithoutResource.h"
#include "support/GroupBoxModel.h"
#include "support/Modal.h"
#include "outside/Image.h"
#include "outside/Window.h"
#include "support/Process.h"
#include "support/TestDialogs.h"

namespace {

// ::GetFocus reports only the calling thread's focus. This asks the thread that owns the window
// instead, so it also works for a dialog in another process. If the query fails, the zeroed struct
// makes the result null.
HWND Focused(HWND hDlg) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless the size is filled in first.
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(hDlg, nullptr), &info);
    return info.hwndFocus;
}

TEST(StartupMainDialog, OpensWithTheFocusOnExit) {
    CTestMainDialog dlg;
    RunModal(dlg, [&](HWND hDlg) {
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(hDlg, IDCANCEL));
        char szText[32] = {};
        ::GetWindowTextA(::GetFocus(), szText, sizeof szText);
        // The window text keeps its mnemonic marker, so the ampersand is part of the comparison.
        EXPECT_STREQ(szText, "E&xit");
    });
}

// A marker and not a dialog result: it differs from both IDOK and IDCANCEL, and the test body
// branches on it to accept either one.
constexpr INT_PTR kEitherEnd = -100;

struct EndingCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits or underscores.
    const char* label;
    int nIDFocus;  // the control that has the focus first
    UINT nMsg;     // posted to the focused control, or to the dialog for WM_SYSCOMMAND
    // The key for WM_KEYDOWN, the system command for WM_SYSCOMMAND, and 0 for BM_CLICK, which
    // takes none.
    WPARAM wParam;
    INT_PTR nExpected;
};

class StartupEnding : public ::testing::TestWithParam<EndingCase> {};

// The message is posted, not sent, so that it passes through the dialog's modal loop, where Escape
// and Enter are turned into commands. Sent directly, a key would reach only the control's own
// window procedure. For EnterOnCheckBox the focus moves to IDC_ENABLE_GROUPS, VK_RETURN is posted
// there, and RunModal must return IDOK.
TEST_P(StartupEnding, EndsTheDialogWithItsCode) {
    const EndingCase& c = GetParam();
    CTestMainDialog dlg;
    INT_PTR nResult = RunModal(dlg, [&](HWND hDlg) {
        HWND hFocus = ::GetDlgItem(hDlg, c.nIDFocus);
        ::SetFocus(hFocus);
        ::PostMessageA(c.nMsg == WM_SYSCOMMAND ? hDlg : hFocus, c.nMsg, c.wParam, 0);
    });
    if (c.nExpected == kEitherEnd) {
        EXPECT_TRUE(nResult == IDOK || nResult == IDCANCEL) << nResult;
    } else {
        EXPECT_EQ(nResult, c.nExpected);
    }
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "the window is destroyed";
}

// The last argument names each case by its label, giving for example
// Ways/StartupEnding.EndsTheDialogWithItsCode/Escape.
INSTANTIATE_TEST_SUITE_P(
    Ways, StartupEnding,
    ::testing::Values(EndingCase{"ExitButton", IDCANCEL, BM_CLICK, 0, IDCANCEL},
                      EndingCase{"Escape", IDCANCEL, WM_KEYDOWN, VK_ESCAPE, IDCANCEL},
                      EndingCase{"CloseBox", IDCANCEL, WM_SYSCOMMAND, SC_CLOSE, IDCANCEL},
                      // Windows clicks the focused push button, Wine answers IDOK: either ends it.
                      EndingCase{"EnterOnExit", IDCANCEL, WM_KEYDOWN, VK_RETURN, kEitherEnd},
                      EndingCase{"EnterOnCheckBox", IDC_ENABLE_GROUPS, WM_KEYDOWN, VK_RETURN,
                                 IDOK}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(StartupMainDialog, ShowsIconOneTwentyEightBigSmallAndWhileDragged) {
    CTestMainDialog dlg;
    // LoadIcon returns a shared handle, so loading the same resource again yields the same value.
    // That is why handles can be compared here, and why the icon must not be destroyed.
    HICON hIcon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
    // Stops here on null, since otherwise the comparisons below could pass with null on both
    // sides.
    ASSERT_NE(hIcon, nullptr);
    EXPECT_EQ(dlg.m_hIcon, hIcon);
    RunModal(dlg, [&](HWND hDlg) {
        EXPECT_EQ(::SendMessageA(hDlg, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(hIcon));
        EXPECT_EQ(::SendMessageA(hDlg, WM_GETICON, ICON_SMALL, 0),
                  reinterpret_cast<LRESULT>(hIcon));
        EXPECT_EQ(::SendMessageA(hDlg, WM_QUERYDRAGICON, 0, 0), reinterpret_cast<LRESULT>(hIcon));
        EXPECT_NE(::GetWindowLongA(hDlg, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0) << "a task-bar button";
    });
}

TEST(StartupMainDialog, MinimisedItKeepsPaintingAndRestores) {
    CTestMainDialog dlg;
    RunModal(dlg, [&](HWND hDlg) {
        ::ShowWindow(hDlg, SW_MINIMIZE);
        EXPECT_TRUE(::IsIconic(hDlg));
        ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        RECT rc;
        // RDW_UPDATENOW has the paint done before RedrawWindow returns, so an update region still
        // left here would mean that the minimised paint never validated it.
        EXPECT_FALSE(::GetUpdateRect(hDlg, &rc, FALSE)) << "the paint validated the window";
        ::ShowWindow(hDlg, SW_RESTORE);
        EXPECT_FALSE(::IsIconic(hDlg));
        ::SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
}

// The help command goes past the dialog to the application, which has no help to show.
TEST(StartupMainDialog, HelpCommandReachesTheApplication) {
    CTestMainDialog dlg;
    std::string text;
    RunModal(dlg, [&](HWND hDlg) {
        // The watcher has to be in place before ID_HELP is sent: the box is modal, so that
        // SendMessage returns only after the watcher has dismissed it with IDOK. If no box
        // appears, text stays empty and the final comparison fails.
        WhenDialogAppears("Help", [&](HWND hBox) {
            char szText[128] = {};
            ::GetDlgItemTextA(hBox, 0xFFFF, szText, sizeof szText);
            text = szText;
            ::SendMessageA(hBox, WM_COMMAND, IDOK, 0);
        });
        ::SendMessageA(hDlg, WM_COMMAND, ID_HELP, 0);
        ::SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(text, "No help is available for this program.");
}

// F1 asks for help as the help command does: the application says it has none.
TEST(StartupMainDialog, F1ShowsTheApplicationsHelp) {
    CTestMainDialog dlg;
    std::string text;
    // hOwner stays null if no box appears, while hMain is set as soon as the dialog runs, so the
    // owner check cannot pass by accident.
    HWND hOwner = nullptr, hMain = nullptr;
    RunAsMainWindow(dlg, [&](HWND hDlg) {
        hMain = hDlg;
        WhenDialogAppears("Help", [&](HWND hBox) {
            char szText[128] = {};
            ::GetDlgItemTextA(hBox, 0xFFFF, szText, sizeof szText);
            text = szText;
            hOwner = ::GetWindow(hBox, GW_OWNER);
            ::SendMessageA(hBox, WM_COMMAND, IDOK, 0);
        });
        ::SetForegroundWindow(hDlg);
        // Keyboard input goes to the foreground window, so the dialog is brought to the front
        // first.
        PressKeys({VK_F1});
        // Unlike a sent command, a key press is handled later, so the test waits until the watcher
        // has filled in text.
        WaitFor([&] { return !text.empty(); }, 3000);
        // The watcher refers to locals of this test, so it must not outlive them if the box never
        // came.
        ForgetDialogWatchers();
        EXPECT_TRUE(::IsWindowVisible(hDlg)) << "help leaves the dialog open";
        ::SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(text, "No help is available for this program.");
    EXPECT_EQ(hOwner, hMain) << "the box is owned by the main dialog";
}

// The real executable, worked from outside: each way of closing ends the process.
struct OutsideCase {
    const char* label;
    UINT nMsg;
    WPARAM wParam;
    // True posts to the Exit button, which holds the focus at the start; false posts to the main
    // window, as the close box command needs.
    bool bToFocus;
};

class StartupRealProgram : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(StartupRealProgram, EndsWhenClosed) {
    const OutsideCase& c = GetParam();
    ProgramRun run;
    ASSERT_TRUE(run.Started());
    HWND hWnd = run.Window();
    ASSERT_NE(hWnd, nullptr);
    HWND hExit = ::GetDlgItem(hWnd, IDCANCEL);
    // The keys are posted to the Exit button, so this first confirms that it really is where the
    // program puts the focus.
    EXPECT_EQ(Focused(hWnd), hExit);
    ::PostMessageA(c.bToFocus ? hExit : hWnd, c.nMsg, c.wParam, 0);
    EXPECT_EQ(run.WaitForExit(), 0u);
}

// Only the process exit code is seen from outside, so Enter needs no special case here: IDOK and
// IDCANCEL would both have to end in 0.
INSTANTIATE_TEST_SUITE_P(Ways, StartupRealProgram,
                         ::testing::Values(OutsideCase{"ExitButton", BM_CLICK, 0, true},
                                           OutsideCase{"Escape", WM_KEYDOWN, VK_ESCAPE, true},
                                           OutsideCase{"Enter", WM_KEYDOWN, VK_RETURN, true},
                                           OutsideCase{"CloseBox", WM_SYSCOMMAND, SC_CLOSE, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(StartupRealProgram, ShowsTheStone) {
    ProgramRun run;
    ASSERT_NE(run.Window(), nullptr);
    HWND hWnd = run.Window();
    ::SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // An empty update region means that painting is finished. Together with the topmost position
    // set above, this keeps the capture from showing a half-drawn or covered window.
    WaitFor([&] { return ::GetUpdateRect(hWnd, nullptr, FALSE) == FALSE; });
    Image img = CaptureClient(hWnd);
    // The bottom-right corner holds no control: only the stone shows there.
    int x = img.cx - 3;
    // For a client area of 300 by 200 the sampled pixel is (297, 198). The same client coordinates
    // go to Stone, which gives the colour expected there.
    int y = img.cy - 2;
    EXPECT_EQ(img.At(x, y), Stone(x, y));

    ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(run.WaitForExit(), 0u);
}

// Each missing resource of the program's own: it still starts and ends cleanly.
TEST(StartupRealProgram, WithoutItsMainDialogEndsAtOnce) {
    ProgramRun run(ProgramWithout(Missing::MainDialog));
    ASSERT_TRUE(run.Started());
    // The process does start, but no main window comes up, and it must still end by itself with
    // code 0, as nothing is posted to close it.
    EXPECT_EQ(run.Window(), nullptr);
    EXPECT_EQ(run.WaitForExit(), 0u);
}

// With no template the dialog never gets a window, and the object it was goes when start-up
// returns: nothing may keep pointing at it.
TEST(Startup, WithoutItsMainDialogLeavesNoMainWindowPointer) {
    ScopedResourceModule module(Missing::MainDialog);
    ASSERT_NE(module.Module(), nullptr);
    // theApp is shared by the tests of this process, so its pointer is saved here and put back at
    // the end, whatever InitInstance left in it.
    CWnd* pBefore = theApp.m_pMainWnd;
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    theApp.m_pMainWnd = pBefore;
}

// A null icon is passed on as it is, to the title bar, the minimised paint and the drag.
TEST(StartupMainDialog, WithoutItsIconRunsWithNoIcon) {
    // Must come before the dialog: m_hIcon is already settled once the dialog is constructed, as
    // the check before RunModal shows.
    ScopedResourceModule module(Missing::Icon);
    ASSERT_NE(module.Module(), nullptr);
    CTestMainDialog dlg;
    EXPECT_EQ(dlg.m_hIcon, nullptr);
    INT_PTR nResult = RunModal(dlg, [&](HWND hDlg) {
        EXPECT_EQ(::SendMessageA(hDlg, WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_EQ(::SendMessageA(hDlg, WM_QUERYDRAGICON, 0, 0), 0);
        ::ShowWindow(hDlg, SW_MINIMIZE);
        ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        ::SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    // The null icon must not disturb the minimised paint or the drag query, so the dialog still
    // ends through the IDCANCEL sent last.
    EXPECT_EQ(nResult, IDCANCEL);
}

// Without the tile bitmap the background falls back to the system's dialog face colour, sampled at
// the same corner pixel as in ShowsTheStone. The window is again made topmost and fully painted
// before the capture.
TEST(StartupRealProgram, WithoutItsTileOpensAndCloses) {
    ProgramRun run(ProgramWithout(Missing::Tile));
    ASSERT_NE(run.Window(), nullptr);
    ::SetWindowPos(run.Window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    WaitFor([&] { return ::GetUpdateRect(run.Window(), nullptr, FALSE) == FALSE; });
    Image img = CaptureClient(run.Window());
    EXPECT_EQ(img.At(img.cx - 3, img.cy - 2), ::GetSysColor(COLOR_3DFACE));
    ::PostMessageA(run.Window(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(run.WaitForExit(), 0u);
}

}  // namespace
