#include <velmora/Dialog.h>

#include <velmora/WinApp.h>

#include "WndState.h"

using afx::State;

namespace {

// Ends the creation hook, whatever it matched: at its match, at WM_INITDIALOG, with which the
// dialog manager ends the creation, or at the latest when DoModal's call returns.
void EndCreationHook() {
    auto& state = State();
    if (state.hHookCbt != nullptr) {
        ::UnhookWindowsHookEx(state.hHookCbt);
        state.hHookCbt = nullptr;
    }
    state.pWndInit = nullptr;
}

// The dialog manager's procedure calls this for every message our window procedure passes
// on; the message maps have had their turn by then.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT nMsg, WPARAM, LPARAM) noexcept {
    if (nMsg == WM_INITDIALOG) {
        EndCreationHook();
    }
    return FALSE;
}

// Steps over a name-or-ordinal field of a dialog template: 0 for none, 0xFFFF and an
// ordinal, or a string.
const WORD* SkipNameOrOrdinal(const WORD* p) {
    if (*p == 0xFFFF) {
        return p + 2;
    }
    while (*p++ != 0) {
    }
    return p;
}

// Keeps the window class the template names: after the fixed header (DLGTEMPLATEEX or
// DLGTEMPLATE) come the menu and then the class, none of which meaning the dialog manager's.
void KeepTemplateClass(afx::ThreadState& state, LPCDLGTEMPLATEW pTemplate) {
    const auto* p = reinterpret_cast<const WORD*>(pTemplate);
    const bool bExtended = p[0] == 1 && p[1] == 0xFFFF;
    p = SkipNameOrOrdinal(p + (bExtended ? 13 : 9));
    state.atomInitClass = 0;
    state.szInitClass[0] = L'\0';
    if (*p == 0xFFFF) {
        state.atomInitClass = p[1];
    } else if (*p == 0) {
        lstrcpynW(state.szInitClass, L"#32770", ARRAYSIZE(state.szInitClass));
    } else {
        lstrcpynW(state.szInitClass, reinterpret_cast<LPCWSTR>(p), ARRAYSIZE(state.szInitClass));
    }
}

bool IsTemplateClass(const afx::ThreadState& state, HWND hWnd) {
    if (state.atomInitClass != 0) {
        return static_cast<ATOM>(::GetClassLongPtrW(hWnd, GCW_ATOM)) == state.atomInitClass;
    }
    WCHAR szClass[256] = {};
    ::GetClassNameW(hWnd, szClass, ARRAYSIZE(szClass));
    return lstrcmpiW(szClass, state.szInitClass) == 0;
}

// Attaches the dialog object to its window the moment the dialog manager creates it, so
// that every message, even those before WM_INITDIALOG, goes through the message map. Other
// windows can be made first (the thread's input method window): the dialog's is the first of
// the class its template names.
LRESULT CALLBACK CbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam) noexcept {
    auto& state = State();
    HHOOK hHook = state.hHookCbt;
    if (nCode == HCBT_CREATEWND && state.pWndInit != nullptr) {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        if (IsTemplateClass(state, hWnd)) {
            CWnd* pWnd = state.pWndInit;
            EndCreationHook();
            pWnd->SubclassWindow(hWnd);
        }
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

// RT_DIALOG, as the W functions take it (RT_DIALOG follows the program's UNICODE).
const LPCWSTR kDialogType = MAKEINTRESOURCEW(5);

}  // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CDialog::DoModal() {
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceW(hInst, MAKEINTRESOURCEW(m_nIDTemplate), kDialogType);
    HGLOBAL hTemplate = hRes != nullptr ? ::LoadResource(hInst, hRes) : nullptr;
    auto* pTemplate =
        static_cast<LPCDLGTEMPLATEW>(hTemplate != nullptr ? ::LockResource(hTemplate) : nullptr);
    if (pTemplate == nullptr || m_hWnd != nullptr) {
        return -1;
    }

    HWND hOwner = nullptr;
    if (m_pParentWnd != nullptr) {
        hOwner = m_pParentWnd->m_hWnd;
    } else if (CWnd* pMain = AfxGetMainWnd(); pMain != nullptr && pMain != this) {
        hOwner = pMain->m_hWnd;
    }

    auto& state = State();
    state.pWndInit = this;
    KeepTemplateClass(state, pTemplate);
    state.hHookCbt = ::SetWindowsHookExW(WH_CBT, &CbtFilterHook, nullptr, ::GetCurrentThreadId());
    INT_PTR nResult = ::DialogBoxIndirectParamW(hInst, pTemplate, hOwner, &AfxDlgProc, 0);
    EndCreationHook();  // when no dialog window was ever made
    return nResult;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    return OnInitDialog();
}

// F1 reaches the dialog as WM_HELP (from the focused control, passed up by the default
// processing); it asks for help as the help command does.
LRESULT CDialog::HandleHelp(WPARAM, LPARAM) {
    SendMessage(WM_COMMAND, ID_HELP, 0);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCmdMsg(UINT nID, UINT nCode, WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCmdMsg(nID, nCode, wParam, lParam)) {
        return TRUE;
    }
    // What the dialog does not handle, the application may (ID_HELP).
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_MESSAGE(WM_HELP, &CDialog::HandleHelp)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()
