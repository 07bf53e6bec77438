/*
 * Runs test code inside modal dialogs: the call that opens one does not return until it ends, so
 * thread timers, which the dialog's own message loop dispatches, call the test's body.
 * WhenDialogAppears must come before the step that opens the dialog, as that step blocks; RunModal
 * opens the dialog itself. Pending watchers sit in one shared list until they fire or
 * ForgetDialogWatchers drops them. Input made with SendInput is followed by DispatchInput, which
 * plays the part of the modal loop.
 */
#include "support/Modal.h"

#include <colordlg.h>

#include <iterator>
#include <string>
#include <vector>

#include <velmora/Dialog.h>
#include <velmora/WinApp.h>

#include "resource.h"
#include "outside/Image.h"
#include "outside/Window.h"

namespace {

// Allocated by WhenDialogAppears; WatchTimer deletes it after its body has run,
// ForgetDialogWatchers if it never fired.
struct Watcher {
    std::string caption;
    std::function<void(HWND)> body;
    HWND hExcept;
    UINT_PTR idTimer;
};

std::vector<Watcher*>& Watchers() {
    static std::vector<Watcher*> s_watchers;
    return s_watchers;
}

struct FindData {
    const Watcher* pWatcher;
    HWND hFound;
};

BOOL CALLBACK FindProc(HWND hWnd, LPARAM lParam) {
    auto* pData = reinterpret_cast<FindData*>(lParam);
    char szClass[16] = {};
    char szText[128] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    ::GetWindowTextA(hWnd, szText, sizeof szText);
    // The whole caption must match, on a visible window of the system's dialog class; hExcept
    // passes over one that is already open under the same caption.
    if (hWnd != pData->pWatcher->hExcept && ::IsWindowVisible(hWnd) &&
        lstrcmpA(szClass, "#32770") == 0 && pData->pWatcher->caption == szText) {
        pData->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK WatchTimer(HWND, UINT, UINT_PTR idEvent, DWORD) {
    auto& watchers = Watchers();
    for (size_t i = 0; i < watchers.size(); ++i) {
        Watcher* pWatcher = watchers[i];
        // A thread timer carries no data pointer, so its id finds the watcher. A WM_TIMER still
        // queued after KillTimer matches none and is ignored.
        if (pWatcher->idTimer != idEvent) {
            continue;
        }
        FindData data{pWatcher, nullptr};
        ::EnumThreadWindows(::GetCurrentThreadId(), &FindProc, reinterpret_cast<LPARAM>(&data));
        if (data.hFound == nullptr) {
            return;
        }
        ::KillTimer(nullptr, idEvent);
        // Taken off the list before the body runs, because the body may pump messages or add
        // watchers and so change the list; the watcher itself lives until the body returns.
        watchers.erase(watchers.begin() + static_cast<std::ptrdiff_t>(i));
        PaintNow(data.hFound);
        pWatcher->body(data.hFound);
        delete pWatcher;
        return;
    }
}

COLORREF ReadColorFields(HWND hColor) {
    BOOL ok = FALSE;
    UINT r = ::GetDlgItemInt(hColor, COLOR_RED, &ok, FALSE);
    UINT g = ::GetDlgItemInt(hColor, COLOR_GREEN, &ok, FALSE);
    UINT b = ::GetDlgItemInt(hColor, COLOR_BLUE, &ok, FALSE);
    return RGB(r, g, b);
}

// Must differ from the ids of the dialog's own timers: SetTimer with an id in use on the same
// window replaces that timer.
constexpr UINT_PTR kAbortTimer = 0x5EED;

void CALLBACK AbortTimer(HWND hDlg, UINT, UINT_PTR idEvent, DWORD) {
    ::KillTimer(hDlg, idEvent);
    ::EndDialog(hDlg, IDABORT);
}

}  // namespace

void WhenDialogAppears(const char* pszCaption, std::function<void(HWND)> body, HWND hExcept) {
    auto* pWatcher = new Watcher{pszCaption, std::move(body), hExcept, 0};
    // Without a window the system picks the id, so it is stored afterwards; no tick can come in
    // between, since ticks need messages to be dispatched.
    pWatcher->idTimer = ::SetTimer(nullptr, 0, 10, &WatchTimer);
    Watchers().push_back(pWatcher);
}

void ForgetDialogWatchers() {
    for (Watcher* pWatcher : Watchers()) {
        ::KillTimer(nullptr, pWatcher->idTimer);
        delete pWatcher;
    }
    Watchers().clear();
}

INT_PTR RunModal(CDialog& dlg, const std::function<void(HWND)>& body) {
    struct Driver {
        CDialog* pDlg;
        std::function<void(HWND)> body;
        UINT_PTR idTimer;
    };
    // The timer callback captures nothing, so it reaches the current run through this static; the
    // previous value is put back at the end, which allows a body to call RunModal again.
    static Driver* s_pDriver = nullptr;
    Driver driver{&dlg, body, 0};
    Driver* pPrevious = s_pDriver;
    s_pDriver = &driver;
    driver.idTimer = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR idEvent, DWORD) CALLBACK {
        Driver* p = s_pDriver;
        if (p == nullptr || p->idTimer != idEvent) {
            return;
        }
        HWND hDlg = p->pDlg->m_hWnd;
        if (hDlg == nullptr || !::IsWindowVisible(hDlg)) {
            return;
        }
        ::KillTimer(nullptr, idEvent);
        // Zero marks the timer as killed, so the code after DoModal kills it only when the body
        // was never reached.
        p->idTimer = 0;
        PaintNow(hDlg);
        p->body(hDlg);
        // EndDialog hides the window at once; one still shown was left open by the body,
        // unless input the body posted has yet to arrive: that gets a moment to act. A timer
        // comes only once no posted message or input waits, so the moment can be short (Wine
        // 10 always has a message of its own waiting here, so every such test waited it out).
        if (::IsWindow(hDlg) && ::IsWindowVisible(hDlg) && p->pDlg->m_hWnd == hDlg) {
            // The high word tells what is in the queue now. The abort timer belongs to the
            // dialog's window, so it goes with the window if the input closes the dialog first.
            if (HIWORD(::GetQueueStatus(QS_POSTMESSAGE | QS_INPUT)) != 0) {
                ::SetTimer(hDlg, kAbortTimer, 250, &AbortTimer);
            } else {
                ::EndDialog(hDlg, IDABORT);
            }
        }
    });
    INT_PTR nResult = dlg.DoModal();
    if (driver.idTimer != 0) {
        ::KillTimer(nullptr, driver.idTimer);
    }
    s_pDriver = pPrevious;
    return nResult;
}

namespace {

// As a modal loop does: the active dialog sees each message first, for its access keys. Ends
// once the input queue has stayed empty for a moment, or after two seconds.
void DispatchInput() {
    DWORD dwStart = ::GetTickCount();
    MSG msg;
    while (::GetTickCount() - dwStart < 2000) {
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Injected input may arrive late, so an empty queue counts only after 100 ms from the
            // start: empty at 40 ms sleeps on, empty at 105 ms ends the loop.
            if (HIWORD(::GetQueueStatus(QS_INPUT)) == 0 && ::GetTickCount() - dwStart > 100) {
                break;
            }
            ::Sleep(5);
            continue;
        }
        HWND hActive = ::GetActiveWindow();
        if (hActive == nullptr || !::IsDialogMessageA(hActive, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    PumpMessages();
}

}  // namespace

bool DoubleClickAt(POINT ptScreen) {
    ::SetCursorPos(ptScreen.x, ptScreen.y);
    INPUT in[4] = {};
    for (int i = 0; i < 4; ++i) {
        in[i].type = INPUT_MOUSE;
        in[i].mi.dwFlags = i % 2 == 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    }
    const bool bSent = ::SendInput(4, in, sizeof(INPUT)) == 4;
    DispatchInput();
    return bSent;
}

void PressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> in;
    for (WORD vk : keys) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = vk;
        in.push_back(down);
    }
    // Released in reverse, so a modifier spans the key: Alt, S gives Alt down, S down, S up, Alt
    // up.
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) {
        INPUT up{};
        up.type = INPUT_KEYBOARD;
        up.ki.wVk = *it;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(up);
    }
    ::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    DispatchInput();
}

INT_PTR RunAsMainWindow(CDialog& dlg, const std::function<void(HWND)>& body) {
    CWinApp* pApp = AfxGetApp();
    CWnd* pPrevious = pApp->m_pMainWnd;
    pApp->m_pMainWnd = &dlg;
    INT_PTR nResult = RunModal(dlg, [&](HWND hDlg) {
        ::SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        PaintNow(hDlg);
        body(hDlg);
    });
    pApp->m_pMainWnd = pPrevious;
    return nResult;
}

void AnswerColorDialog(std::optional<COLORREF> clrChoose, ColorDialogVisit* pVisit,
                       const std::function<void(HWND)>& before) {
    // This only arms the watcher and returns, so pVisit must stay valid until the dialog has been
    // answered. The readings come before the callback and the choice, which may change them.
    WhenDialogAppears("Color", [clrChoose, pVisit, before](HWND hColor) {
        pVisit->seen = true;
        pVisit->initial = ReadColorFields(hColor);
        pVisit->hOwner = ::GetWindow(hColor, GW_OWNER);
        pVisit->bOwnerEnabled = pVisit->hOwner != nullptr && ::IsWindowEnabled(pVisit->hOwner);
        HWND hDefine = ::GetDlgItem(hColor, COLOR_MIX);  // "Define Custom Colors >>"
        pVisit->bCanExpand = hDefine != nullptr && ::IsWindowEnabled(hDefine);
        HWND hSpectrum = ::GetDlgItem(hColor, COLOR_RAINBOW);  // the custom part's colour field
        RECT rcDialog{}, rcSpectrum{};
        ::GetWindowRect(hColor, &rcDialog);
        ::GetWindowRect(hSpectrum, &rcSpectrum);
        // The field must also lie within the dialog's right edge: in the short form the dialog is
        // too narrow to show it.
        pVisit->bFullForm = hSpectrum != nullptr && ::IsWindowVisible(hSpectrum) &&
                            rcSpectrum.right <= rcDialog.right;
        if (before) {
            before(hColor);
        }
        if (clrChoose) {
            ::SetDlgItemInt(hColor, COLOR_RED, GetRValue(*clrChoose), FALSE);
            ::SetDlgItemInt(hColor, COLOR_GREEN, GetGValue(*clrChoose), FALSE);
            ::SetDlgItemInt(hColor, COLOR_BLUE, GetBValue(*clrChoose), FALSE);
            ::SendMessageA(hColor, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hColor, IDOK)));
        } else {
            ::SendMessageA(hColor, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hColor, IDCANCEL)));
        }
    });
}

// Returns once the click has been handled; if that opens a modal dialog, only after it closes, so
// its watcher must be armed first.
void Click(HWND hDlg, int nID) {
    ::SendMessageA(::GetDlgItem(hDlg, nID), BM_CLICK, 0, 0);
}

void DoubleClickSwatch(HWND hDlg) {
    ::SendMessageA(::GetDlgItem(hDlg, IDC_COLOR_SWATCH), WM_LBUTTONDBLCLK, MK_LBUTTON,
                   MAKELPARAM(5, 5));
}

void AddCustomColor(HWND hColor, COLORREF clr) {
    auto press = [hColor](int nID) {
        ::SendMessageA(hColor, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hColor, nID)));
    };
    press(COLOR_MIX);  // "Define Custom Colors >>"
    ::SetDlgItemInt(hColor, COLOR_RED, GetRValue(clr), FALSE);
    ::SetDlgItemInt(hColor, COLOR_GREEN, GetGValue(clr), FALSE);
    ::SetDlgItemInt(hColor, COLOR_BLUE, GetBValue(clr), FALSE);
    press(COLOR_ADD);  // "Add to Custom Colors"
}

bool WaitFor(const std::function<bool()>& pred, DWORD timeoutMs) {
    DWORD start = ::GetTickCount();
    // A condition that already holds returns true without any message being pumped.
    while (!pred()) {
        if (::GetTickCount() - start > timeoutMs) {
            return pred();
        }
        PumpMessages();
        ::Sleep(5);
    }
    return true;
}
