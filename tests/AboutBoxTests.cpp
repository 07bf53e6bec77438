// The About box and the main dialog's system menu that leads to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <velmora/WinApp.h>

#include "app/AboutDialog.h"
#include "resource.h"
#include "support/WithoutResource.h"
#include "support/GroupBoxModel.h"
#include "support/Modal.h"
#include "outside/Image.h"
#include "outside/Window.h"
#include "support/Process.h"
#include "support/TestDialogs.h"

namespace {

// The main dialog as the application's main window, as the program runs it, so that the
// About box finds its owner.
class MainWindowScope {
public:
    // The old main window is read in the initialiser list, before the body overwrites it, so the
    // destructor has something to put back. The tests declare the dialog before the scope.
    // Destruction runs in reverse order, so the application lets go of the dialog's address before
    // the dialog object itself goes.
    explicit MainWindowScope(CWnd* pWnd) : m_pPrevious(AfxGetApp()->m_pMainWnd) {
        AfxGetApp()->m_pMainWnd = pWnd;
    }
    ~MainWindowScope() { AfxGetApp()->m_pMainWnd = m_pPrevious; }
    MainWindowScope(const MainWindowScope&) = delete;
    MainWindowScope& operator=(const MainWindowScope&) = delete;

private:
    CWnd* m_pPrevious;
};

struct MenuItem {
    UINT id;
    UINT type;
    std::string text;

    bool operator==(const MenuItem&) const = default;
};

// Reads the items by position, separators included. GetMenuItemCount gives -1 for a handle that is
// no menu, so the loop does not run and the result is empty.
std::vector<MenuItem> MenuItems(HMENU hMenu) {
    std::vector<MenuItem> items;
    int n = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < n; ++i) {
        // Zeroed for each item, because a separator supplies no text and would otherwise show what
        // the buffer held before.
        char szText[128] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = szText;
        // On input this is the buffer's size, and the call overwrites it with the text's length.
        // The structure is therefore built afresh for each item.
        info.cch = sizeof szText;
        ::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &info);
        items.push_back({info.wID, info.fType, szText});
    }
    return items;
}

std::vector<MenuItem> SystemMenuOfMainDialog() {
    CTestMainDialog dlg;
    std::vector<MenuItem> items;
    // The menu belongs to the window, so it is copied while the dialog is still open. FALSE asks
    // for the window's menu as it stands; TRUE would reset it and drop the appended entries.
    RunModal(dlg, [&](HWND hDlg) { items = MenuItems(::GetSystemMenu(hDlg, FALSE)); });
    return items;
}

// Sends system command nID to the main dialog; when it opens the About box, runs body on
// the box and then closes it. Whether the box appeared.
bool SysCommandOpensAbout(HWND hMain, UINT nID, const std::function<void(HWND)>& body = {}) {
    bool bSeen = false;
    // The watcher has to be in place before the command is sent: the box is modal, so the
    // SendMessage below returns only after the box has closed, and the box can be reached only
    // from inside that call.
    WhenDialogAppears(kAboutCaption, [&](HWND hAbout) {
        bSeen = true;
        if (body) {
            body(hAbout);
        }
        // The body may have closed the box itself. If it has not, the cancel command ends it,
        // which lets the outer SendMessage return.
        if (::IsWindow(hAbout)) {
            ::SendMessageA(hAbout, WM_COMMAND, IDCANCEL, 0);
        }
    });
    ::SendMessageA(hMain, WM_SYSCOMMAND, nID, 0);
    // When no box appeared, the watcher is still waiting. It refers to this function's locals, so
    // it must not survive to fire for a dialog opened later.
    ForgetDialogWatchers();
    return bSeen;
}

TEST(AboutBoxMenu, SystemMenuEndsWithASeparatorAndTheAboutEntry) {
    std::vector<MenuItem> withEntry = SystemMenuOfMainDialog();
    std::vector<MenuItem> plain;
    {
        // The second dialog is created and read inside this block, so the replacement module is in
        // force for just that dialog.
        ScopedResourceModule module(Missing::AboutString);
        ASSERT_NE(module.Module(), nullptr);
        plain = SystemMenuOfMainDialog();
    }

    // Two added entries and at least one of the system's own. This also keeps the index size() - 2
    // and the iterator end() - 2 below within the vector.
    ASSERT_GE(withEntry.size(), 3u);
    const MenuItem& separator = withEntry[withEntry.size() - 2];
    const MenuItem& about = withEntry.back();
    EXPECT_TRUE(separator.type & MFT_SEPARATOR);
    EXPECT_EQ(separator.id, 0u);
    // MFT_STRING is zero, so it cannot be tested as a bit. Equality shows that no other type flag
    // is set.
    EXPECT_EQ(about.type, static_cast<UINT>(MFT_STRING));
    EXPECT_EQ(about.id, static_cast<UINT>(IDM_ABOUTBOX));
    EXPECT_EQ(about.text, "&About Velmora...");

    // Without string 101 the menu is the system's own, and the entries come after all of it.
    bool bHasClose = false;
    for (const MenuItem& item : plain) {
        EXPECT_NE(item.id, static_cast<UINT>(IDM_ABOUTBOX)) << item.text;
        bHasClose = bHasClose || item.id == SC_CLOSE;
    }
    EXPECT_TRUE(bHasClose) << "the system's own entries are there";
    // Leaves out the separator and the About entry: of nine items, say, the first seven remain.
    // The comparison covers id, type and text in order, so an entry inserted among the system's
    // own would fail it.
    std::vector<MenuItem> ownPart(withEntry.begin(), withEntry.end() - 2);
    EXPECT_EQ(ownPart, plain);
}

class AboutBoxCommand : public ::testing::TestWithParam<UINT> {};

// The low four bits of a system command are the system's: every one of them opens the box.
TEST_P(AboutBoxCommand, OpensTheAboutBoxOwnedByTheDisabledMainDialog) {
    UINT nID = GetParam();
    CTestMainDialog dlg;
    MainWindowScope scope(&dlg);
    RunModal(dlg, [&](HWND hMain) {
        // Owner and enabled state are noted while the box is open and checked after it has closed.
        // The main dialog's state is then asked for again, to show the change back.
        HWND hOwner = nullptr;
        BOOL bMainEnabled = TRUE;
        bool bSeen = SysCommandOpensAbout(hMain, nID, [&](HWND hAbout) {
            hOwner = ::GetWindow(hAbout, GW_OWNER);
            bMainEnabled = ::IsWindowEnabled(hMain);
        });
        EXPECT_TRUE(bSeen);
        EXPECT_EQ(hOwner, hMain);
        EXPECT_FALSE(bMainEnabled);
        EXPECT_TRUE(::IsWindowEnabled(hMain)) << "enabled again once the box is closed";
        EXPECT_TRUE(::IsWindowVisible(hMain)) << "the main dialog goes on";
    });
}

// The upper bound is excluded, so this gives the sixteen ids 0x0010 to 0x001F. The test names show
// them in decimal, Id16 to Id31.
INSTANTIATE_TEST_SUITE_P(About, AboutBoxCommand, ::testing::Range(0x0010u, 0x0020u),
                         [](const auto& info) { return "Id" + std::to_string(info.param); });

// What a command must leave behind: the dialog open and unmoved, for the first two values; the
// dialog iconic; or the dialog ended with IDCANCEL.
enum class Expect { StaysAsItWas, Vetoed, Minimised, EndedCancel };

struct DefaultCase {
    const char* label;
    UINT nID;
    Expect expect;
};

// What the dialog hands on to the system's handling: the default window procedure asks the
// CBT hook before it carries out a system command. A command the hook vetoes is not carried
// out, so a move is seen to reach the system without its loop, whose details differ between
// Wine versions.
struct SysCommandWatch {
    // A hook procedure gets no pointer of the caller's, so it finds the watch through this static.
    // Only one watch can therefore be active at a time.
    static SysCommandWatch* s_pActive;
    UINT nVeto;
    std::vector<UINT> seen;
    HHOOK hHook;

    explicit SysCommandWatch(UINT nVetoId) : nVeto(nVetoId) {
        s_pActive = this;
        // The hook covers this thread alone, which is why it needs no module handle. The static
        // pointer is set first, so the procedure finds its watch from the first call on.
        hHook = ::SetWindowsHookExA(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~SysCommandWatch() {
        ::UnhookWindowsHookEx(hHook);
        s_pActive = nullptr;
    }
    SysCommandWatch(const SysCommandWatch&) = delete;
    SysCommandWatch& operator=(const SysCommandWatch&) = delete;

    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam) {
        SysCommandWatch* p = s_pActive;
        if (nCode == HCBT_SYSCOMMAND && p != nullptr) {
            // The system uses the low four bits itself, so they are cleared before the id is
            // recorded or compared: 0xF012 is noted as 0xF010. An id to veto must have them clear
            // too.
            const UINT nID = static_cast<UINT>(wParam) & 0xFFF0;
            // Recorded before the veto is decided, so a vetoed command still counts as having
            // reached the system.
            p->seen.push_back(nID);
            if (nID == p->nVeto) {
                // A nonzero result from a CBT hook stops the system from carrying out the command.
                return 1;
            }
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
};
SysCommandWatch* SysCommandWatch::s_pActive = nullptr;

class AboutBoxOtherSysCommand : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(AboutBoxOtherSysCommand, TakesTheSystemsHandling) {
    const DefaultCase& c = GetParam();
    CTestMainDialog dlg;
    MainWindowScope scope(&dlg);
    bool bSeen = false;
    RECT rcBefore{};
    RECT rcAfter{};
    BOOL bIconic = FALSE;
    std::vector<UINT> toSystem;
    INT_PTR nResult = RunModal(dlg, [&](HWND hMain) {
        ::GetWindowRect(hMain, &rcBefore);
        {
            // The watch lives only in this block. The SC_RESTORE sent further down is therefore
            // not recorded, and the list has to be copied out before the block ends.
            SysCommandWatch watch(c.expect == Expect::Vetoed ? c.nID : 0);
            bSeen = SysCommandOpensAbout(hMain, c.nID);
            toSystem = watch.seen;
        }
        ::GetWindowRect(hMain, &rcAfter);
        bIconic = ::IsIconic(hMain);
        if (bIconic) {
            ::SendMessageA(hMain, WM_SYSCOMMAND, SC_RESTORE, 0);
        }
        // The dialog's default handling of WM_CLOSE posts a cancel command instead of ending the
        // dialog at once. Emptying the queue here lets that command take effect before the test
        // ends the dialog with IDABORT.
        PumpMessages();
    });
    EXPECT_FALSE(bSeen) << "no About box";
    ASSERT_FALSE(toSystem.empty()) << "the command did not reach the system's handling";
    // Only the first recorded command is compared, since carrying out one command may lead to
    // others.
    EXPECT_EQ(toSystem.front(), c.nID & 0xFFF0);
    switch (c.expect) {
        case Expect::StaysAsItWas:
        case Expect::Vetoed:
            EXPECT_EQ(nResult, IDABORT) << "still open when the test ended it";
            EXPECT_TRUE(::EqualRect(&rcBefore, &rcAfter));
            EXPECT_FALSE(bIconic);
            break;
        case Expect::Minimised:
            EXPECT_TRUE(bIconic);
            break;
        case Expect::EndedCancel:
            EXPECT_EQ(nResult, IDCANCEL);
            break;
    }
}

// 0x000F and 0x0020 lie directly on either side of the About range, so a mask or comparison that
// is off by one shows up here.
INSTANTIATE_TEST_SUITE_P(
    About, AboutBoxOtherSysCommand,
    ::testing::Values(DefaultCase{"BelowAboutId", 0x000F, Expect::StaysAsItWas},
                      DefaultCase{"AboveAboutId", 0x0020, Expect::StaysAsItWas},
                      DefaultCase{"Move", SC_MOVE, Expect::Vetoed},
                      DefaultCase{"Minimize", SC_MINIMIZE, Expect::Minimised},
                      DefaultCase{"Close", SC_CLOSE, Expect::EndedCancel}),
    [](const auto& info) { return std::string(info.param.label); });

// The box shows the stone everywhere but where its controls are, and its texts in the
// system's text colour although the main dialog draws in another one.
TEST(AboutBox, TiledWithTextsInTheSystemTextColour) {
    const COLORREF clrMain = RGB(255, 255, 0);
    const COLORREF clrText = ::GetSysColor(COLOR_WINDOWTEXT);
    CTestMainDialog dlg;
    MainWindowScope scope(&dlg);
    RunModal(dlg, [&](HWND hMain) {
        // The main dialog is given a colour of its own and painted with it before the box opens,
        // so a box that took over that colour would have letters that count as wrong pixels.
        dlg.m_clrText = clrMain;
        ::InvalidateRect(hMain, nullptr, TRUE);
        PaintNow(hMain);
        bool bSeen = SysCommandOpensAbout(hMain, IDM_ABOUTBOX, [&](HWND hAbout) {
            Image img = CaptureClient(hAbout);
            // A failed ASSERT inside a lambda leaves only the lambda. The helper still closes the
            // box, and the code after it goes on.
            ASSERT_GT(img.cx, 0);
            struct Part {
                RECT rc;
                bool bText;
                int nTextPixels;
            };
            std::vector<Part> parts;
            for (HWND h = ::GetWindow(hAbout, GW_CHILD); h != nullptr;
                 h = ::GetWindow(h, GW_HWNDNEXT)) {
                char szClass[16] = {};
                ::GetClassNameA(h, szClass, sizeof szClass);
                // The icon is a static control as well, so the class name alone does not pick out
                // the texts. The mask isolates the static's type from the other style bits, and
                // centred text is the type looked for.
                bool bText = lstrcmpiA(szClass, "Static") == 0 &&
                             (::GetWindowLongA(h, GWL_STYLE) & SS_TYPEMASK) == SS_CENTER;
                parts.push_back({RectInParent(hAbout, h), bText, 0});
            }
            // Two texts, the icon and the OK button. A control added to the box needs this count
            // changed.
            ASSERT_EQ(parts.size(), 4u);
            int nWrong = 0;
            for (int y = 0; y < img.cy; ++y) {
                for (int x = 0; x < img.cx; ++x) {
                    COLORREF clr = img.At(x, y);
                    COLORREF clrStone = Stone(x, y);
                    POINT pt = {x, y};
                    Part* pPart = nullptr;
                    for (Part& part : parts) {
                        if (::PtInRect(&part.rc, pt)) {
                            pPart = &part;
                        }
                    }
                    bool bOk = clr == clrStone;
                    if (pPart != nullptr && !pPart->bText) {
                        continue;  // the icon and "OK" draw themselves
                    }
                    // Over a text, a pixel may be either stone or exactly the system text colour.
                    // Blended edges of smoothed letters would match neither and count as wrong.
                    if (pPart != nullptr && !bOk && clr == clrText) {
                        ++pPart->nTextPixels;
                        bOk = true;
                    }
                    // The counter rises only for a wrong pixel, because && stops early. The fourth
                    // wrong pixel makes it 4, so it is counted but not described, which keeps the
                    // output short when the whole box is wrong.
                    if (!bOk && ++nWrong <= 3) {
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << ColorName(clr)
                                      << ", stone there is " << ColorName(clrStone);
                    }
                }
            }
            EXPECT_EQ(nWrong, 0);
            int nTexts = 0;
            for (const Part& part : parts) {
                if (part.bText) {
                    ++nTexts;
                    // Bare stone passes the pixel check, so a text that was not drawn at all would
                    // go unnoticed without this minimum.
                    EXPECT_GT(part.nTextPixels, 20) << "letters in the system text colour";
                }
            }
            EXPECT_EQ(nTexts, 2);
        });
        // If the box never opened, none of the pixel checks ran. This line makes that a failure.
        EXPECT_TRUE(bSeen);
    });
}

TEST(AboutBox, LooksTheSameTheSecondTime) {
    CTestMainDialog dlg;
    MainWindowScope scope(&dlg);
    RunModal(dlg, [&](HWND hMain) {
        std::vector<Image> shots;
        // Each round opens a box and closes it again, so anything the first box used up or left
        // changed shows in the second picture.
        for (int i = 0; i < 2; ++i) {
            bool bSeen = SysCommandOpensAbout(
                hMain, IDM_ABOUTBOX, [&](HWND hAbout) { shots.push_back(CaptureClient(hAbout)); });
            ASSERT_TRUE(bSeen);
        }
        ASSERT_EQ(shots.size(), 2u);
        // Two empty captures would be equal and prove nothing.
        ASSERT_GT(shots[0].cx, 0);
        EXPECT_EQ(shots[0].cx, shots[1].cx);
        EXPECT_EQ(shots[0].cy, shots[1].cy);
        EXPECT_TRUE(shots[0].px == shots[1].px);
    });
}

TEST(AboutBox, OwnSystemMenuHasNoAboutEntry) {
    CTestMainDialog dlg;
    MainWindowScope scope(&dlg);
    RunModal(dlg, [&](HWND hMain) {
        std::vector<MenuItem> items;
        SysCommandOpensAbout(hMain, IDM_ABOUTBOX, [&](HWND hAbout) {
            items = MenuItems(::GetSystemMenu(hAbout, FALSE));
        });
        // The helper's result is not used above. If the box did not open, the list stays empty and
        // the test fails here, where the loop below would have passed without checking anything.
        ASSERT_FALSE(items.empty());
        for (const MenuItem& item : items) {
            EXPECT_NE(item.id, static_cast<UINT>(IDM_ABOUTBOX)) << item.text;
            EXPECT_NE(item.text, "&About Velmora...");
        }
    });
}

struct EndCase {
    const char* label;
    UINT nMsg;  // posted to the focused control, or to the box for WM_SYSCOMMAND
    WPARAM wParam;
    INT_PTR nExpected;
};

class AboutBoxEnding : public ::testing::TestWithParam<EndCase> {};

TEST_P(AboutBoxEnding, EndsTheBoxWithItsCode) {
    const EndCase& c = GetParam();
    // The box is run directly, without the main dialog, because the system command gives back no
    // result code from it.
    CAboutDialog dlg;
    HWND hFocus = nullptr;
    HWND hOK = nullptr;
    INT_PTR nResult = RunModal(dlg, [&](HWND hAbout) {
        // The focused control is noted before anything is posted. BM_CLICK goes to it, so the
        // OKButton case depends on the focus being on OK, which is checked after the box has
        // ended.
        hFocus = ::GetFocus();
        hOK = ::GetDlgItem(hAbout, IDOK);
        ::PostMessageA(c.nMsg == WM_SYSCOMMAND ? hAbout : hFocus, c.nMsg, c.wParam, 0);
    });
    EXPECT_EQ(hFocus, hOK) << "the focus is on OK";
    EXPECT_EQ(nResult, c.nExpected);
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "the window is destroyed";
}

INSTANTIATE_TEST_SUITE_P(About, AboutBoxEnding,
                         ::testing::Values(EndCase{"OKButton", BM_CLICK, 0, IDOK},
                                           EndCase{"Enter", WM_KEYDOWN, VK_RETURN, IDOK},
                                           EndCase{"Escape", WM_KEYDOWN, VK_ESCAPE, IDCANCEL},
                                           EndCase{"CloseBox", WM_SYSCOMMAND, SC_CLOSE, IDCANCEL}),
                         [](const auto& info) { return std::string(info.param.label); });

// A real click on the main dialog's "Exit" while the box is open does nothing; the same
// click after the box has closed ends the main dialog.
TEST(AboutBox, MainDialogTakesNoInputMeanwhile) {
    CTestMainDialog dlg;
    MainWindowScope scope(&dlg);
    // The click goes in as system input, which respects a disabled window. A mouse message posted
    // straight to the button would bypass the very thing being tested.
    auto clickAt = [](POINT pt) {
        ::SetCursorPos(pt.x, pt.y);
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(2, in, sizeof(INPUT));
        // The high word of GetQueueStatus tells what is in the queue now, the low word what
        // arrived since the last call. The wait is for no mouse input to be left.
        WaitFor([] { return HIWORD(::GetQueueStatus(QS_MOUSE)) == 0; }, 2000);
        PumpMessages();
    };
    bool bOpenAfterClick = false;
    INT_PTR nResult = RunModal(dlg, [&](HWND hMain) {
        HWND hExit = ::GetDlgItem(hMain, IDCANCEL);
        RECT rc;
        ::GetWindowRect(hExit, &rc);
        // The middle of the button in screen coordinates: edges at 100 and 180 give 140.
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ASSERT_EQ(::WindowFromPoint(pt), hExit);
        bool bSeen = SysCommandOpensAbout(hMain, IDM_ABOUTBOX, [&](HWND hAbout) {
            RECT rcAbout;
            ::GetWindowRect(hAbout, &rcAbout);
            // A click that landed on the box would leave the main dialog open whether or not it
            // was disabled.
            ASSERT_FALSE(::PtInRect(&rcAbout, pt)) << "the box must leave Exit uncovered";
            clickAt(pt);
            // Noted while the box is still open, since the main dialog's fate at this moment is
            // the point of the test.
            bOpenAfterClick = ::IsWindowVisible(hMain);
        });
        ASSERT_TRUE(bSeen);
        EXPECT_TRUE(bOpenAfterClick);
        EXPECT_TRUE(::IsWindowVisible(hMain));
        // The same point is clicked again with the box gone. That this click ends the dialog shows
        // that the first one was aimed correctly and was ignored only because of the box.
        clickAt(pt);
    });
    EXPECT_EQ(nResult, IDCANCEL) << "the click itself works once the box is gone";
}

}  // namespace
