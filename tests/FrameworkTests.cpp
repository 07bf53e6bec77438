// The framework's own contracts that the program leans on.
#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <velmora/ColorDialog.h>
#include <velmora/Dialog.h>
#include <velmora/Menu.h>
#include <velmora/Module.h>
#include <velmora/WinApp.h>

#include "DialogFixtures.h"
#include "outside/Image.h"
#include "platform/SystemLibrary.h"
#include "support/Modal.h"

namespace {

// A dialog that binds one control of the bare template, which has none: the exchange fails.
class CMissingControlDialog : public CDialog {
public:
    CMissingControlDialog() : CDialog(IDD_TEST_BARE) {}
    CButton m_ctl;
    bool m_bInitReturned = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 4242, m_ctl); }
    BOOL OnInitDialog() override {
        BOOL b = CDialog::OnInitDialog();
        m_bInitReturned = true;
        return b;
    }
};

TEST(Framework, FailedFirstExchangeEndsTheDialogWithMinusOne) {
    CMissingControlDialog dlg;
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(dlg.m_bInitReturned) << "the derived initialisation still runs";
    EXPECT_EQ(dlg.m_ctl.m_hWnd, nullptr);
}

TEST(Framework, MissingTemplateGivesMinusOne) {
    CDialog dlg(4711);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// A control is taken over once: later exchanges find it attached and leave it alone.
class CBindingDialog : public CDialog {
public:
    CBindingDialog() : CDialog(IDD_TEST_CONTROLS) {}
    CButton m_ctlButton;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_TEST_BUTTON, m_ctlButton);
    }
};

TEST(Framework, ControlIsSubclassedOnceAndReleasedWithItsWindow) {
    CBindingDialog dlg;
    HWND hButton = nullptr;
    WNDPROC pfnAfter = nullptr;
    RunModal(dlg, [&](HWND hDlg) {
        hButton = ::GetDlgItem(hDlg, IDC_TEST_BUTTON);
        EXPECT_EQ(dlg.m_ctlButton.m_hWnd, hButton);
        EXPECT_EQ(CWnd::FromHandlePermanent(hButton), &dlg.m_ctlButton);
        pfnAfter = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hButton, GWLP_WNDPROC));
        EXPECT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hButton, GWLP_WNDPROC)), pfnAfter)
            << "not subclassed a second time";
        EXPECT_EQ(CWnd::FromHandlePermanent(hDlg), &dlg) << "the dialog itself is attached";
    });
    EXPECT_EQ(dlg.m_ctlButton.m_hWnd, nullptr) << "detached when its window went";
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hButton), nullptr);
}

// Windows nobody attached get a wrapper that lives for the dispatch, not a permanent one.
TEST(Framework, UnattachedWindowsGetTemporaryWrappers) {
    CBindingDialog dlg;
    RunModal(dlg, [&](HWND hDlg) {
        HWND hEdit = ::GetDlgItem(hDlg, IDC_TEST_EDIT);
        CWnd* pTemp = CWnd::FromHandle(hEdit);
        ASSERT_NE(pTemp, nullptr);
        EXPECT_EQ(pTemp->m_hWnd, hEdit);
        EXPECT_EQ(CWnd::FromHandle(hEdit), pTemp) << "one wrapper per window";
        EXPECT_EQ(CWnd::FromHandlePermanent(hEdit), nullptr);
        EXPECT_EQ(dlg.m_ctlButton.GetParent(), &dlg) << "an attached parent is the object itself";
        EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    });
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd) == FALSE);
}

// The main window pointer does not outlive the main window.
TEST(Framework, MainWindowPointerIsResetWhenItsWindowGoes) {
    CBindingDialog dlg;
    AfxGetApp()->m_pMainWnd = &dlg;
    HWND hOwner = nullptr;
    HWND hMain = nullptr;
    RunModal(dlg, [&](HWND hDlg) {
        hMain = hDlg;
        // A dialog run without a parent is owned by the main window, disabled meanwhile.
        CDialog inner(IDD_TEST_BARE);
        RunModal(inner, [&](HWND hInner) {
            hOwner = ::GetWindow(hInner, GW_OWNER);
            EXPECT_FALSE(::IsWindowEnabled(hDlg));
        });
        EXPECT_TRUE(::IsWindowEnabled(hDlg));
    });
    EXPECT_EQ(hOwner, hMain);
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, nullptr);
}

// A dialog given a parent is owned by it, and its parent takes no input meanwhile.
TEST(Framework, DialogGivenAParentIsOwnedByIt) {
    CBindingDialog outer;
    HWND hOuter = nullptr;
    HWND hOwner = nullptr;
    RunModal(outer, [&](HWND hDlg) {
        hOuter = hDlg;
        CDialog inner(IDD_TEST_BARE, &outer);
        RunModal(inner, [&](HWND hInner) {
            hOwner = ::GetWindow(hInner, GW_OWNER);
            EXPECT_FALSE(::IsWindowEnabled(hDlg));
        });
    });
    EXPECT_EQ(hOwner, hOuter);
}

// The colour chooser is owned by the parent it is given, and offers the framework's custom
// colours to a caller that took its own away.
TEST(Framework, ColourChooserTakesItsParentAndKeepsCustomColours) {
    CBindingDialog parent;
    RunModal(parent, [&](HWND hDlg) {
        CColorDialog dlg(RGB(10, 20, 30), 0, &parent);
        dlg.m_cc.lpCustColors = nullptr;
        ColorDialogVisit visit;
        AnswerColorDialog(RGB(40, 50, 60), &visit);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(visit.seen);
        EXPECT_EQ(visit.hOwner, hDlg);
        EXPECT_EQ(dlg.m_cc.lpCustColors, CColorDialog::GetCustomColors());
        EXPECT_EQ(dlg.GetColor(), RGB(40, 50, 60));
    });
}

// OK reads the controls first: when that fails the dialog stays open, rather than ending with
// IDOK as though its data had been read.
class COkExchangeDialog : public CDialog {
public:
    explicit COkExchangeDialog(bool bReadFails)
        : CDialog(IDD_TEST_CONTROLS), m_bReadFails(bReadFails) {}
    bool m_bReadFails;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        BOOL bChecked = FALSE;
        DDX_Check(pDX, pDX->m_bSaveAndValidate && m_bReadFails ? 4242 : IDC_TEST_BUTTON, bChecked);
    }
};

TEST(Framework, OkEndsTheDialogOnlyWhenItsControlsCouldBeRead) {
    for (bool bReadFails : {false, true}) {
        SCOPED_TRACE(bReadFails ? "a control to read is missing" : "every control is there");
        COkExchangeDialog dlg(bReadFails);
        INT_PTR nResult =
            RunModal(dlg, [](HWND hDlg) { ::SendMessageA(hDlg, WM_COMMAND, IDOK, 0); });
        // RunModal ends with IDABORT a dialog that OK left open.
        EXPECT_EQ(nResult, bReadFails ? IDABORT : IDOK);
    }
}

// The framework serves only windows of its own thread that no other object holds: it refuses
// the rest and leaves their procedures alone, and an exchange that cannot take its control fails.
TEST(Framework, SubclassingRefusesWindowsItCannotServe) {
    HANDLE hMade = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE hDone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HWND hForeign = nullptr;
    std::thread other([&] {
        hForeign = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     nullptr, nullptr);
        ::SetEvent(hMade);
        ::WaitForSingleObject(hDone, INFINITE);
        ::DestroyWindow(hForeign);
    });
    ASSERT_EQ(::WaitForSingleObject(hMade, 10000), WAIT_OBJECT_0);
    const LONG_PTR pfnForeign = ::GetWindowLongPtrA(hForeign, GWLP_WNDPROC);
    {
        CWnd wnd;
        EXPECT_FALSE(wnd.SubclassWindow(hForeign)) << "a window of another thread";
        EXPECT_EQ(wnd.m_hWnd, nullptr);
        EXPECT_EQ(::GetWindowLongPtrA(hForeign, GWLP_WNDPROC), pfnForeign);
        EXPECT_EQ(CWnd::FromHandlePermanent(hForeign), nullptr);
    }
    ::SetEvent(hDone);
    other.join();
    ::CloseHandle(hMade);
    ::CloseHandle(hDone);

    CBindingDialog dlg;
    RunModal(dlg, [&](HWND hDlg) {
        HWND hButton = ::GetDlgItem(hDlg, IDC_TEST_BUTTON);
        const LONG_PTR pfnHeld = ::GetWindowLongPtrA(hButton, GWLP_WNDPROC);
        CButton second;
        EXPECT_FALSE(second.SubclassWindow(hButton)) << "a window another object holds";
        CDataExchange dx(&dlg, FALSE);
        DDX_Control(&dx, IDC_TEST_BUTTON, second);
        EXPECT_TRUE(dx.Failed()) << "an exchange that cannot take its control";
        EXPECT_EQ(second.m_hWnd, nullptr);
        EXPECT_EQ(::GetWindowLongPtrA(hButton, GWLP_WNDPROC), pfnHeld);
        EXPECT_EQ(CWnd::FromHandlePermanent(hButton), &dlg.m_ctlButton);
    });
}

// An object deleted on another thread than its window's lets go of the window, which it cannot
// destroy from there: the window is again as it was before it was subclassed (Unicode, its own
// procedure), and its own thread no longer finds the freed object for it.
TEST(Framework, ObjectDeletedOnAnotherThreadLetsGoOfItsWindow) {
    HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"Kept", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    ASSERT_TRUE(::IsWindowUnicode(hWnd));
    const LONG_PTR pfnOwn = ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC);
    auto* pWnd = new CWnd;
    ASSERT_TRUE(pWnd->SubclassWindow(hWnd));
    ASSERT_EQ(CWnd::FromHandlePermanent(hWnd), pWnd);
    std::thread([pWnd] { delete pWnd; }).join();
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr) << "the window's thread forgets it";
    ASSERT_TRUE(::IsWindow(hWnd)) << "the window lives on";
    EXPECT_TRUE(::IsWindowUnicode(hWnd));
    EXPECT_EQ(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC), pfnOwn) << "its own procedure";
    // Its next messages go to its own procedure: a Greek text passes whole.
    EXPECT_TRUE(::SetWindowTextW(hWnd, L"\u03a0\u03ad\u03c4\u03c1\u03b1"));
    WCHAR szText[16] = {};
    ::GetWindowTextW(hWnd, szText, ARRAYSIZE(szText));
    EXPECT_STREQ(szText, L"\u03a0\u03ad\u03c4\u03c1\u03b1");
    ::DestroyWindow(hWnd);
}

// Nested frames into a rectangle too small for all of them: only those that fit are drawn, the
// outer one whole (10 x 2: its top line, then its bottom one), and none inside it over it.
TEST(Framework, NestedFramesTooManyForTheRectangleDrawOnlyThoseThatFit) {
    const COLORREF kUntouched = RGB(1, 2, 3);
    const COLORREF colors[3][2] = {{RGB(255, 0, 0), RGB(0, 0, 255)},
                                   {RGB(0, 255, 0), RGB(255, 255, 0)},
                                   {RGB(0, 255, 255), RGB(255, 0, 255)}};
    DibSurface surface(12, 4);
    const RECT rcAll = {0, 0, 12, 4};
    HBRUSH hbr = ::CreateSolidBrush(kUntouched);
    ::FillRect(surface.Dc(), &rcAll, hbr);
    ::DeleteObject(hbr);
    CDC dc(surface.Dc());
    const RECT rc = {1, 1, 11, 3};
    dc.DrawNestedFrames(&rc, colors, 3);
    const Image img = surface.Read();
    for (int y = 0; y < img.cy; ++y) {
        for (int x = 0; x < img.cx; ++x) {
            COLORREF expected = kUntouched;
            if (y == 1 && x >= 1 && x <= 9) {
                expected = colors[0][0];  // the outer frame's top line
            } else if ((y == 1 && x == 10) || (y == 2 && x >= 1 && x <= 10)) {
                expected = colors[0][1];  // its right and bottom lines
            }
            EXPECT_EQ(img.At(x, y), expected) << "at (" << x << ", " << y << ")";
        }
    }
}

// A WM_NOTIFY without its record, as any process may send one, is ignored.
TEST(Framework, NotificationWithoutItsRecordIsIgnored) {
    CBindingDialog dlg;
    RunModal(dlg, [&](HWND hDlg) {
        EXPECT_EQ(::SendMessageA(hDlg, WM_NOTIFY, IDC_TEST_BUTTON, 0), 0);
        EXPECT_EQ(::SendMessageA(dlg.m_ctlButton.m_hWnd, WM_NOTIFY, IDC_TEST_BUTTON, 0), 0);
        EXPECT_TRUE(::IsWindowVisible(hDlg));
    });
}

// A string longer than the buffer a load tries first comes whole, not cut to the buffer.
TEST(Framework, LongStringLoadsWhole) {
    std::wstring expected;
    for (int i = 0; i < 30; ++i) {
        expected += L"0123456789";
    }
    CString str;
    ASSERT_TRUE(str.LoadString(IDS_TEST_LONG));
    EXPECT_EQ(std::wstring(str), expected);
}

// A stock object is borrowed, never deleted: it stays valid for everyone.
TEST(Framework, StockObjectsAreNeverDeleted) {
    HGDIOBJ hStock = ::GetStockObject(NULL_BRUSH);
    {
        CBrushHandle brush;
        ASSERT_TRUE(brush.CreateStockObject(NULL_BRUSH));
        EXPECT_EQ(brush.GetSafeHandle(), hStock);
        EXPECT_TRUE(brush.DeleteObject());
        EXPECT_EQ(brush.GetSafeHandle(), nullptr);
        brush.CreateStockObject(NULL_BRUSH);
    }
    EXPECT_EQ(::GetObjectType(hStock), static_cast<DWORD>(OBJ_BRUSH));
    HBRUSH hOwned = nullptr;
    {
        CBrush brush;
        brush.Attach(::CreateSolidBrush(RGB(1, 2, 3)));
        hOwned = brush.GetSafeHandle();
        CBrushHandle borrowed(hOwned);
        brush.Attach(hOwned);
        EXPECT_EQ(::GetObjectType(hOwned), static_cast<DWORD>(OBJ_BRUSH))
            << "taking over what it holds already keeps it";
    }
    EXPECT_EQ(::GetObjectType(hOwned), 0u) << "the owner deleted what it held";
}

// A template that names a window class of its own: the dialog is attached to its window, and
// the creation hook ends with the creation, so a message box opened from the dialog next is
// not taken for it.
struct OwnClassRun {
    HWND hDlg = nullptr;
    CWnd* pDlgObject = nullptr;
    HWND hBox = nullptr;
    CWnd* pBoxObject = nullptr;
};
OwnClassRun* g_pOwnClassRun = nullptr;

// The first visible "#32770" window of this thread other than the dialog: the message box,
// whether or not its own procedure got to give it its caption.
BOOL CALLBACK FindMessageBox(HWND hWnd, LPARAM) {
    OwnClassRun& run = *g_pOwnClassRun;
    char szClass[16] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (hWnd != run.hDlg && ::IsWindowVisible(hWnd) && lstrcmpA(szClass, "#32770") == 0) {
        run.hBox = hWnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK CloseMessageBox(HWND, UINT, UINT_PTR idEvent, DWORD) {
    OwnClassRun& run = *g_pOwnClassRun;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindMessageBox, 0);
    if (run.hBox != nullptr) {
        ::KillTimer(nullptr, idEvent);
        run.pBoxObject = CWnd::FromHandlePermanent(run.hBox);
        ::EndDialog(run.hBox, IDOK);
    }
}

void CALLBACK OpenMessageBoxFromOwnClassDialog(HWND, UINT, UINT_PTR idEvent, DWORD) {
    OwnClassRun& run = *g_pOwnClassRun;
    HWND hDlg = ::FindWindowA(VELMORA_TEST_DIALOG_CLASS, nullptr);
    if (hDlg == nullptr || !::IsWindowVisible(hDlg)) {
        return;
    }
    ::KillTimer(nullptr, idEvent);
    run.hDlg = hDlg;
    run.pDlgObject = CWnd::FromHandlePermanent(hDlg);
    ::SetTimer(nullptr, 0, 10, &CloseMessageBox);
    ::MessageBoxA(hDlg, "A message box", "Next window", MB_OK);
    ::EndDialog(hDlg, IDOK);
}

TEST(Framework, CreationHookEndsWithTheCreationOfADialogOfItsOwnClass) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &::DefDlgProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = VELMORA_TEST_DIALOG_CLASS;
    ASSERT_NE(::RegisterClassA(&wc), 0);
    OwnClassRun run;
    g_pOwnClassRun = &run;
    CDialog dlg(IDD_TEST_OWN_CLASS);
    UINT_PTR idTimer = ::SetTimer(nullptr, 0, 10, &OpenMessageBoxFromOwnClassDialog);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ::KillTimer(nullptr, idTimer);
    g_pOwnClassRun = nullptr;
    ::UnregisterClassA(wc.lpszClassName, wc.hInstance);

    ASSERT_NE(run.hDlg, nullptr);
    EXPECT_EQ(run.pDlgObject, &dlg) << "the dialog is attached to its own window";
    ASSERT_NE(run.hBox, nullptr) << "the message box opened";
    EXPECT_EQ(run.pBoxObject, nullptr) << "the message box is nobody's";
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// A handler that sends its own window another message and then asks for the default
// processing passes on its own message, with its own arguments, not the nested one; another
// window's default processing asked for there passes on nothing.
constexpr UINT kOuterMsg = WM_APP + 1;
constexpr UINT kInnerMsg = WM_APP + 2;
std::vector<std::string> g_defaultLog;

LRESULT CALLBACK RecordingProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == kOuterMsg || nMsg == kInnerMsg) {
        g_defaultLog.push_back(std::to_string(nMsg - WM_APP) + ":" + std::to_string(wParam) + "," +
                               std::to_string(lParam));
        return static_cast<LRESULT>(nMsg - WM_APP) * 100;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

class CNestingWnd : public CWnd {
public:
    LRESULT m_nInnerResult = 0;
    CNestingWnd* m_pOther = nullptr;  // a second window, asked for its default processing
    LRESULT m_nOtherResult = -1;

protected:
    LRESULT OnOuter(WPARAM, LPARAM) {
        m_nInnerResult = SendMessage(kInnerMsg, 7, 8);
        if (m_pOther != nullptr) {
            m_nOtherResult = m_pOther->Default();
        }
        return Default() + 1;
    }
    LRESULT OnInner(WPARAM, LPARAM) { return Default() + 2; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNestingWnd, CWnd)
ON_MESSAGE(kOuterMsg, &CNestingWnd::OnOuter)
ON_MESSAGE(kInnerMsg, &CNestingWnd::OnInner)
END_MESSAGE_MAP()

TEST(Framework, DefaultAfterANestedMessagePassesOnTheHandlersOwn) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &RecordingProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "VelmoraRecordingWindow";
    ASSERT_NE(::RegisterClassA(&wc), 0);
    HWND hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    ASSERT_NE(hWnd, nullptr);
    HWND hOther = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                    nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hOther, nullptr);
    CNestingWnd wnd, other;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    ASSERT_TRUE(other.SubclassWindow(hOther));
    wnd.m_pOther = &other;
    g_defaultLog.clear();
    EXPECT_EQ(::SendMessageA(hWnd, kOuterMsg, 1, 2), 101);
    EXPECT_EQ(wnd.m_nInnerResult, 202);
    EXPECT_EQ(wnd.m_nOtherResult, 0) << "the other window is not handling a message";
    EXPECT_EQ(g_defaultLog, (std::vector<std::string>{"2:7,8", "1:1,2"}));
    wnd.DestroyWindow();
    other.DestroyWindow();
    ::UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

// A template that gives its menu by number: the reader steps over the number to the class,
// and the dialog is attached to its window.
TEST(Framework, DialogWithAMenuByNumberIsAttachedToItsWindow) {
    CDialog dlg(IDD_TEST_MENU_BY_NUMBER);
    CWnd* pAttached = nullptr;
    HMENU hMenu = nullptr;
    WhenDialogAppears("Menu by number", [&](HWND hDlg) {
        pAttached = CWnd::FromHandlePermanent(hDlg);
        hMenu = ::GetMenu(hDlg);
        ::EndDialog(hDlg, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ForgetDialogWatchers();
    EXPECT_NE(hMenu, nullptr) << "the template's menu";
    EXPECT_EQ(pAttached, &dlg);
}

// A dialog that handles a command the application handles too (help): the command stops at
// the dialog, and the application's box does not open.
class CHelpDialog : public CDialog {
public:
    CHelpDialog() : CDialog(IDD_TEST_BARE) {}
    int m_nHelp = 0;

protected:
    void OnHelpHere() { ++m_nHelp; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpDialog, CDialog)
ON_COMMAND(ID_HELP, &CHelpDialog::OnHelpHere)
END_MESSAGE_MAP()

TEST(Framework, CommandTheDialogHandlesGoesNoFurther) {
    CHelpDialog dlg;
    bool bApplicationsBox = false;
    RunModal(dlg, [&](HWND hDlg) {
        WhenDialogAppears("Help", [&](HWND hBox) {
            bApplicationsBox = true;
            ::EndDialog(hBox, IDOK);
        });
        ::SendMessageA(hDlg, WM_COMMAND, ID_HELP, 0);
        ForgetDialogWatchers();
    });
    EXPECT_EQ(dlg.m_nHelp, 1);
    EXPECT_FALSE(bApplicationsBox) << "the application's help ran too";
}

// An object stays attached until its window's very last message: a child's WM_DESTROY, which
// comes after its parent's, still finds the parent's object, and the parent's PostNcDestroy
// comes after its children's.
class CRecordedWnd : public CWnd {
public:
    CRecordedWnd(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
        if (nMsg == WM_DESTROY) {
            std::string entry = m_name + " WM_DESTROY";
            if (HWND hParent = ::GetParent(m_hWnd); hParent != nullptr) {
                entry += CWnd::FromHandlePermanent(hParent) != nullptr
                             ? ", its parent's object found"
                             : ", its parent's object gone";
            }
            m_log.push_back(entry);
        }
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
    void PostNcDestroy() override { m_log.push_back(m_name + " PostNcDestroy"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

TEST(Framework, ObjectStaysAttachedUntilTheLastMessageOfItsWindow) {
    std::vector<std::string> log;
    CRecordedWnd parent("parent", log);
    CRecordedWnd child("child", log);
    HWND hParent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                                     ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hParent, nullptr);
    HWND hChild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, hParent, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hChild, nullptr);
    ASSERT_TRUE(parent.SubclassWindow(hParent));
    ASSERT_TRUE(child.SubclassWindow(hChild));
    ::DestroyWindow(hParent);
    EXPECT_EQ(log, (std::vector<std::string>{"parent WM_DESTROY",
                                             "child WM_DESTROY, its parent's object found",
                                             "child PostNcDestroy", "parent PostNcDestroy"}));
    EXPECT_EQ(parent.m_hWnd, nullptr);
    EXPECT_EQ(child.m_hWnd, nullptr);
}

// The bytes the C run time's heap has handed out and not had back.
long long HeapBytesInUse() {
    _HEAPINFO info{};
    long long nBytes = 0;
    while (_heapwalk(&info) == _HEAPOK) {
        if (info._useflag == _USEDENTRY) {
            nBytes += static_cast<long long>(info._size);
        }
    }
    return nBytes;
}

// Each thread that uses the framework gets a state of its own (a window attached there is its
// thread's alone), and the thread's end frees it: threads that come and go one after another
// leave the heap as they found it, not a state the larger for each.
TEST(Framework, ThreadStateGoesWithItsThread) {
    std::atomic<int> nAttached = 0;
    auto useFramework = [&] {
        HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      ::GetModuleHandleA(nullptr), nullptr);
        CWnd wnd;
        nAttached += wnd.SubclassWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == &wnd;
    };
    constexpr int kThreads = 100;
    for (int i = 0; i < 4; ++i) {
        std::thread(useFramework).join();  // whatever the first threads set up for good
    }
    const long long nBefore = HeapBytesInUse();
    for (int i = 0; i < kThreads; ++i) {
        std::thread(useFramework).join();
    }
    const long long nGrown = HeapBytesInUse() - nBefore;
    EXPECT_EQ(nAttached, kThreads + 4) << "each thread attached its window";
    // A state holds two maps, the message being handled and a class name of 256 letters.
    EXPECT_LT(nGrown, kThreads * 64) << "bytes left behind by " << kThreads << " threads";
}

// --- Loading a system library ----------------------------------------------------------------

// A loader that answers the first call as the case says and the later ones for real,
// recording each call.
struct LoadCall {
    std::wstring file;
    DWORD dwFlags;
};
std::vector<LoadCall> g_loadCalls;
DWORD g_dwFirstError = 0;  // 0: the first call loads for real

HMODULE WINAPI FakeLoadLibraryEx(LPCWSTR pszFile, HANDLE hFile, DWORD dwFlags) {
    g_loadCalls.push_back({pszFile, dwFlags});
    if (g_loadCalls.size() == 1 && g_dwFirstError != 0) {
        ::SetLastError(g_dwFirstError);
        return nullptr;
    }
    return ::LoadLibraryExW(pszFile, hFile, dwFlags);
}

struct LoadCase {
    const char* label;
    DWORD dwFirstError;
    bool bFallback;  // whether a second load by the system folder's full path follows
    bool bLoaded;
};

class FrameworkSystemLibrary : public ::testing::TestWithParam<LoadCase> {};

TEST_P(FrameworkSystemLibrary, LoadsFromTheSystemFolderOnly) {
    const LoadCase& c = GetParam();
    g_loadCalls.clear();
    g_dwFirstError = c.dwFirstError;
    HMODULE hModule = afx::LoadSystemLibrary(L"comdlg32.dll", &FakeLoadLibraryEx);

    ASSERT_GE(g_loadCalls.size(), 1u);
    EXPECT_EQ(g_loadCalls[0].file, L"comdlg32.dll");
    EXPECT_EQ(g_loadCalls[0].dwFlags, static_cast<DWORD>(LOAD_LIBRARY_SEARCH_SYSTEM32));
    ASSERT_EQ(g_loadCalls.size(), c.bFallback ? 2u : 1u);
    if (c.bFallback) {
        wchar_t szFolder[MAX_PATH] = {};
        ::GetSystemDirectoryW(szFolder, MAX_PATH);
        EXPECT_EQ(g_loadCalls[1].file, std::wstring(szFolder) + L"\\comdlg32.dll");
        EXPECT_EQ(g_loadCalls[1].dwFlags, 0u);
    }
    EXPECT_EQ(hModule != nullptr, c.bLoaded);
    if (hModule != nullptr) {
        EXPECT_NE(::GetProcAddress(hModule, "ChooseColorA"), nullptr);
        ::FreeLibrary(hModule);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loads, FrameworkSystemLibrary,
    ::testing::Values(LoadCase{"FlagAccepted", 0, false, true},
                      LoadCase{"FlagRefused", ERROR_INVALID_PARAMETER, true, true},
                      LoadCase{"LibraryMissing", ERROR_MOD_NOT_FOUND, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

// --- Text of any letters ---------------------------------------------------------------------

// As IDD_TEST_SCRIPTS and IDS_TEST_SCRIPTS spell them: "Ωμέγα Диалог", "Πεδίο: Поле",
// "Ρυθμίσεις Настройки", "Ελληνικά и русский".
constexpr const wchar_t* kScriptsTitle =
    L"\u03a9\u03bc\u03ad\u03b3\u03b1 \u0414\u0438\u0430\u043b\u043e\u0433";
constexpr const wchar_t* kScriptsText = L"\u03a0\u03b5\u03b4\u03af\u03bf: \u041f\u043e\u043b\u0435";
constexpr const wchar_t* kScriptsGroup =
    L"\u03a1\u03c5\u03b8\u03bc\u03af\u03c3\u03b5\u03b9\u03c2 "
    L"\u041d\u0430\u0441\u0442\u0440\u043e\u0439\u043a\u0438";
constexpr const wchar_t* kScriptsString =
    L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u0438 \u0440\u0443\u0441\u0441\u043a\u0438"
    L"\u0439";

std::wstring WindowTextW(HWND hWnd) {
    wchar_t szText[256] = {};
    ::GetWindowTextW(hWnd, szText, ARRAYSIZE(szText));
    return szText;
}

// A dialog from a template is a Unicode window, its controls too, and every letter of their
// texts reads back as the template has it, through the system and through CWnd alike.
TEST(FrameworkText, DialogFromATemplateKeepsEveryLetter) {
    CDialog dlg(IDD_TEST_SCRIPTS);
    RunModal(dlg, [&](HWND hDlg) {
        const struct {
            const char* label;
            HWND hWnd;
            const wchar_t* text;
        } windows[] = {
            {"title", hDlg, kScriptsTitle},
            {"static text", ::GetDlgItem(hDlg, IDC_TEST_SCRIPTS_TEXT), kScriptsText},
            {"group box", ::GetDlgItem(hDlg, IDC_TEST_SCRIPTS_GROUP), kScriptsGroup},
        };
        for (const auto& w : windows) {
            SCOPED_TRACE(w.label);
            ASSERT_NE(w.hWnd, nullptr);
            EXPECT_TRUE(::IsWindowUnicode(w.hWnd));
            EXPECT_EQ(WindowTextW(w.hWnd), w.text);
            CString str;
            CWnd::FromHandle(w.hWnd)->GetWindowText(str);
            EXPECT_EQ(std::wstring(str), w.text);
        }
        EXPECT_EQ(CWnd::FromHandlePermanent(hDlg), &dlg) << "attached, and Unicode all the same";
    });
}

// A loaded string, a menu item and the application's message box keep every letter too.
TEST(FrameworkText, StringsMenusAndMessageBoxesKeepEveryLetter) {
    CString str;
    ASSERT_TRUE(str.LoadString(IDS_TEST_SCRIPTS));
    EXPECT_EQ(std::wstring(str), kScriptsString);

    HMENU hMenu = ::CreatePopupMenu();
    ASSERT_NE(hMenu, nullptr);
    CMenu menu(hMenu);
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 77, str));
    wchar_t szItem[64] = {};
    ::GetMenuStringW(hMenu, 77, szItem, ARRAYSIZE(szItem), MF_BYCOMMAND);
    EXPECT_STREQ(szItem, kScriptsString);
    ::DestroyMenu(hMenu);

    CWinApp* pApp = AfxGetApp();
    ASSERT_NE(pApp, nullptr);
    const LPCWSTR pszName = pApp->m_pszAppName;
    pApp->m_pszAppName = kScriptsTitle;
    static struct {
        bool bSeen;
        std::wstring title;
    } s_box;
    s_box = {false, L""};
    // The first visible dialog window of this thread is the box, whatever its title.
    const UINT_PTR idTimer = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) CALLBACK {
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND hWnd, LPARAM) CALLBACK -> BOOL {
                char szClass[16] = {};
                ::GetClassNameA(hWnd, szClass, sizeof szClass);
                if (s_box.bSeen || !::IsWindowVisible(hWnd) || lstrcmpA(szClass, "#32770") != 0) {
                    return TRUE;
                }
                s_box = {true, WindowTextW(hWnd)};
                ::EndDialog(hWnd, IDOK);
                return FALSE;
            },
            0);
    });
    pApp->OnHelp();
    ::KillTimer(nullptr, idTimer);
    pApp->m_pszAppName = pszName;
    ASSERT_TRUE(s_box.bSeen);
    EXPECT_EQ(s_box.title, kScriptsTitle) << "titled with the application's name";
}

}  // namespace
