/*
 * Feeds a dialog and its direct children a random stream of window messages, one step per SendOne
 * call. A step draws a target, then a kind, then the arguments, all from the caller's generator,
 * so the order and number of draws decide what a given seed produces. Each step is handled before
 * SendOne returns. The window handles are gathered once, at construction, and must stay valid for
 * as long as messages are sent.
 */
#include "support/HostileSender.h"

#include <velmora/ColorSwatch.h>
#include <velmora/WinApp.h>

#include "resource.h"

HostileSender::HostileSender(HWND hDlg, std::mt19937& rng) : m_hDlg(hDlg), m_rng(rng) {
    // The dialog goes in first, so the list is never empty and Below(m_targets.size()) never
    // divides by zero.
    m_targets.push_back(hDlg);
    for (HWND h = ::GetWindow(hDlg, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        m_targets.push_back(h);
    }
}

void HostileSender::SendOne() {
    HWND hTarget = m_targets[Below(m_targets.size())];
    // The bounds below are cumulative over 0 to 99: a draw of 52 fails the tests for 30 and 50 and
    // lands in Enable, which thus gets 5 in 100.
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

void HostileSender::Mouse(HWND hTarget) {
    // Moves, left presses and left releases stand twice, so each comes up in 2 of 10 picks.
    static const UINT kMessages[] = {WM_MOUSEMOVE,   WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                     WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MOUSEMOVE,
                                     WM_LBUTTONDOWN, WM_LBUTTONUP};
    RECT rc;
    ::GetClientRect(hTarget, &rc);
    // Below takes a remainder, so a client area without width or height must not reach it.
    const int x = rc.right > 0 ? static_cast<int>(Below(rc.right)) : 0;
    const int y = rc.bottom > 0 ? static_cast<int>(Below(rc.bottom)) : 0;
    const WPARAM keys = m_rng() & (MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON);
    ::SendMessageA(hTarget, Pick(kMessages), keys, MAKELPARAM(x, y));
}

void HostileSender::Keyboard(HWND hTarget) {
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
        // A release sets bits 30 and 31 of lParam (the key was down and is going up): a scan code
        // of 0x39 gives 0xC0390001.
        case 1:
            ::SendMessageA(hTarget, WM_KEYUP, nKey, MAKELPARAM(1, nScan | 0xC000));
            break;
        default: {
            // Printable characters, tab and backspace; never Enter or Escape.
            static const WPARAM kControls[] = {'\t', '\b'};
            // One in four is a control character; the rest run from 0x20 to 0x20 + 0x5E = 0x7E,
            // the last printable one.
            const WPARAM ch = Below(4) == 0 ? Pick(kControls) : 0x20 + Below(0x5F);
            ::SendMessageA(hTarget, WM_CHAR, ch, MAKELPARAM(1, nScan));
            break;
        }
    }
}

void HostileSender::Enable(HWND hTarget) {
    const int nID = ::GetDlgCtrlID(hTarget);
    // The group boxes follow the check box only; the program never changes them itself.
    if (hTarget != m_hDlg && nID != IDC_CUSTOM_GROUP && nID != IDC_DEFAULT_GROUP && Below(2) == 0) {
        ::EnableWindow(hTarget, Below(2));
    } else {
        ::SendMessageA(hTarget, WM_ENABLE, Below(2), 0);
    }
}

void HostileSender::PaintOrErase(HWND hTarget) {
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
            // The + 1 lets the corner fall on the far edge, which makes the part empty, and keeps
            // the divisor above zero for an empty client area.
            RECT rcPart = {static_cast<LONG>(Below(rc.right + 1)),
                           static_cast<LONG>(Below(rc.bottom + 1)), rc.right, rc.bottom};
            ::RedrawWindow(hTarget, &rcPart, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            break;
        }
    }
}

void HostileSender::ColourRequest(HWND hTarget) {
    // The WM_CTLCOLOR numbers are consecutive, so an offset of 0 to 6 reaches each of the seven.
    const UINT nMsg = WM_CTLCOLORMSGBOX + Below(WM_CTLCOLORSTATIC - WM_CTLCOLORMSGBOX + 1);
    HWND hFrom = m_targets[Below(m_targets.size())];
    HDC hdc = ::GetDC(hFrom);
    ::SendMessageA(Below(2) == 0 ? m_hDlg : hTarget, nMsg, reinterpret_cast<WPARAM>(hdc),
                   reinterpret_cast<LPARAM>(hFrom));
    ::ReleaseDC(hFrom, hdc);
}

void HostileSender::Notify(HWND hTarget) {
    HWND hSwatch = ::GetDlgItem(m_hDlg, IDC_COLOR_SWATCH);
    const UINT nCode = Below(2) == 0 ? CSN_COLORCHANGED : static_cast<UINT>(m_rng());
    // The sender is the real swatch whatever the code; the mask keeps the colour's high byte zero,
    // as in a plain RGB value.
    NMCOLORSWATCH nm = {{hSwatch, IDC_COLOR_SWATCH, nCode},
                        static_cast<COLORREF>(m_rng() & 0xFFFFFF)};
    ::SendMessageA(Below(2) == 0 ? m_hDlg : hTarget, WM_NOTIFY, IDC_COLOR_SWATCH,
                   reinterpret_cast<LPARAM>(&nm));
}

void HostileSender::Command(HWND hTarget) {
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
    // IDOK only gets the loop started; it draws again until the id is neither of the two that
    // would end the dialog.
    UINT nID = IDOK;
    while (nID == IDOK || nID == IDCANCEL) {
        nID = Below(2) == 0 ? Pick(kIds) : Below(0x10000);
    }
    const UINT nCode = Below(2) == 0 ? BN_CLICKED : Below(0x10000);
    HWND hControl = ::GetDlgItem(m_hDlg, static_cast<int>(nID));
    const LPARAM lParam = Below(2) == 0 ? reinterpret_cast<LPARAM>(hControl) : 0;
    ::SendMessageA(Below(2) == 0 ? m_hDlg : hTarget, WM_COMMAND, MAKEWPARAM(nID, nCode), lParam);
}

void HostileSender::SysCommand(HWND hTarget) {
    // The window's own: sent to a control, they would act on the control.
    static const UINT kWindow[] = {SC_MINIMIZE,   SC_MAXIMIZE,   SC_RESTORE,
                                   SC_NEXTWINDOW, SC_PREVWINDOW, SC_ARRANGE};
    UINT nID = 0;
    switch (Below(3)) {
        case 0:
            // The system keeps the low four bits of a WM_SYSCOMMAND id for itself, so a handler
            // must mask them off; all 16 variants can come up.
            nID = IDM_ABOUTBOX | Below(16);
            break;
        case 1:
            // System commands start at 0xF000, so this draw cannot hit SC_CLOSE, SC_MOVE or
            // SC_SIZE.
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
