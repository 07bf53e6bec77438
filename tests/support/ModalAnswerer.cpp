/*
 * Plays the user for every dialog set up on the constructing thread. A thread hook sees each
 * WM_INITDIALOG and hands the window to Answer, which picks a button by caption and posts its
 * click. The hook callback is static, so it finds the object through s_pThis, which the
 * constructor sets and Stop clears.
 */
#include "support/ModalAnswerer.h"

#include <colordlg.h>

#include "support/Process.h"

ModalAnswerer* ModalAnswerer::s_pThis = nullptr;

ModalAnswerer::ModalAnswerer(unsigned seed) : m_rng(seed) {
    s_pThis = this;
    m_hHook =
        ::SetWindowsHookExA(WH_CALLWNDPROCRET, &AfterMessage, nullptr, ::GetCurrentThreadId());
}

void ModalAnswerer::Stop() {
    if (m_hHook != nullptr) {
        ::UnhookWindowsHookEx(m_hHook);
        m_hHook = nullptr;
    }
    s_pThis = nullptr;
}

LRESULT CALLBACK ModalAnswerer::AfterMessage(int nCode, WPARAM wParam, LPARAM lParam) {
    const auto* p = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    // This hook type runs after the window procedure has returned, so the dialog's own
    // initialisation can't overwrite the fields set here.
    if (nCode == HC_ACTION && p->message == WM_INITDIALOG && s_pThis != nullptr) {
        s_pThis->Answer(p->hwnd);
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

void ModalAnswerer::Answer(HWND hWnd) {
    char szText[128] = {};
    ::GetWindowTextA(hWnd, szText, sizeof szText);
    const std::string caption = szText;
    WPARAM nAnswer = IDOK;
    // The main dialog raises WM_INITDIALOG too and must stay open.
    if (caption == kMainCaption) {
        return;
    } else if (caption == "Color") {
        ++nColour;
        // About one visit in four is cancelled.
        if (m_rng() % 4 == 0) {
            nAnswer = IDCANCEL;
        } else {
            for (int nField : {COLOR_RED, COLOR_GREEN, COLOR_BLUE}) {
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
