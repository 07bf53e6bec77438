#include <velmora/ButtonDrawHold.h>

#include "ButtonDrawHoldHooks.h"

namespace {

// One held handling. The hold lets go while messages to other windows run, so that what their
// code sees and does is real (ShowWindow(SW_HIDE) on a window without the visible bit does
// nothing, and a redraw lock would be lost).
struct Hold {
    HWND hWnd;
    Hold* pOuter;          // a hold of another message, or another window, further out
    bool bHeld = false;    // the visible bit is taken away now
    bool bVisible = true;  // what the window shows once the hold lets go
    int nOutside = 0;      // how deep messages to other windows run now
};

thread_local Hold* t_pHold = nullptr;  // the innermost hold of this thread
thread_local HHOOK t_hhkBefore = nullptr;
thread_local HHOOK t_hhkAfter = nullptr;
thread_local int t_nHooks = 0;  // installed and not yet removed

void TakeHold(Hold& hold) {
    ::DefWindowProcA(hold.hWnd, WM_SETREDRAW, FALSE, 0);
    hold.bHeld = true;
}

void LetGo(Hold& hold) {
    if (hold.bHeld) {
        hold.bHeld = false;
        if (hold.bVisible) {
            ::DefWindowProcA(hold.hWnd, WM_SETREDRAW, TRUE, 0);
        }
    }
}

LRESULT CALLBACK BeforeOtherWindow(int nCode, WPARAM wParam, LPARAM lParam) noexcept {
    if (nCode == HC_ACTION && t_pHold != nullptr) {
        Hold& hold = *t_pHold;
        if (reinterpret_cast<const CWPSTRUCT*>(lParam)->hwnd != hold.hWnd && hold.nOutside++ == 0) {
            LetGo(hold);
        }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

LRESULT CALLBACK AfterOtherWindow(int nCode, WPARAM wParam, LPARAM lParam) noexcept {
    if (nCode == HC_ACTION && t_pHold != nullptr) {
        Hold& hold = *t_pHold;
        if (reinterpret_cast<const CWPRETSTRUCT*>(lParam)->hwnd != hold.hWnd && hold.nOutside > 0) {
            --hold.nOutside;
            if (hold.nOutside == 0 && ::IsWindow(hold.hWnd)) {
                hold.bVisible = (::GetWindowLongA(hold.hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
                if (hold.bVisible) {
                    TakeHold(hold);
                }
            }
        }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

void BeginHold(Hold& hold) {
    if (t_pHold == nullptr) {
        const DWORD dwThread = ::GetCurrentThreadId();
        t_hhkBefore = ::SetWindowsHookExA(WH_CALLWNDPROC, &BeforeOtherWindow, nullptr, dwThread);
        t_hhkAfter = ::SetWindowsHookExA(WH_CALLWNDPROCRET, &AfterOtherWindow, nullptr, dwThread);
        t_nHooks += (t_hhkBefore != nullptr) + (t_hhkAfter != nullptr);
    }
    t_pHold = &hold;
    TakeHold(hold);
}

// Puts back the visibility the window is to have; reads nothing but the hold and the window.
void EndHold(Hold& hold) {
    t_pHold = hold.pOuter;
    if (t_pHold == nullptr) {
        for (HHOOK* phhk : {&t_hhkBefore, &t_hhkAfter}) {
            if (*phhk != nullptr && ::UnhookWindowsHookEx(*phhk)) {
                --t_nHooks;
            }
            *phhk = nullptr;
        }
    }
    if (::IsWindow(hold.hWnd)) {
        LetGo(hold);
    } else {
        hold.bVisible = false;
    }
}

// The hold lets go only in messages that its thread's hooks see, and those are the messages to
// windows of its own thread. The button notifies its parent: a parent on another thread would
// run its handler with the visible bit taken away, unseen, and a hide or a redraw lock it
// applied there would be undone when the hold ends. Such a parent gets no hold.
bool CanHold(HWND hWnd) {
    const HWND hParent = ::GetParent(hWnd);
    return hParent == nullptr ||
           ::GetWindowThreadProcessId(hParent, nullptr) == ::GetCurrentThreadId();
}

}  // namespace

HeldDrawing HoldButtonDrawing(HWND hWnd, const std::function<void()>& buttonHandling) {
    if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) == 0) {
        // Hidden, redraw locked, or held already: the button draws nothing now.
        buttonHandling();
        return HeldDrawing::None;
    }
    if (!CanHold(hWnd)) {
        buttonHandling();
        // Even a window its parent hid or locked meanwhile: under a locked one the button's look
        // would stay.
        return ::IsWindow(hWnd) ? HeldDrawing::Now : HeldDrawing::None;
    }
    Hold hold{hWnd, t_pHold};
    BeginHold(hold);
    buttonHandling();
    EndHold(hold);
    return hold.bVisible ? HeldDrawing::Later : HeldDrawing::None;
}

bool IsButtonDrawingHeld(HWND hWnd) {
    for (const Hold* p = t_pHold; p != nullptr; p = p->pOuter) {
        if (p->hWnd == hWnd && p->bHeld) {
            return true;
        }
    }
    return false;
}

int ButtonDrawHoldHooks() {
    return t_nHooks;
}
