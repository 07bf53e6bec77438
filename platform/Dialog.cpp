#include "Dialog.h"

#include "WinApp.h"
#include "WndState.h"

using afx::State;

namespace {

// The dialog manager's procedure calls this for every message our window procedure passes
// on; the message maps have had their turn by then.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) noexcept {
    return FALSE;
}

bool IsDialogClass(HWND hWnd) {
    char szClass[16] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    return lstrcmpA(szClass, "#32770") == 0;
}

// Attaches the dialog object to its window the moment the dialog manager creates it, so
// that every message, even those before WM_INITDIALOG, goes through the message map.
LRESULT CALLBACK CbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam) noexcept {
    auto& state = State();
    HHOOK hHook = state.hHookCbt;
    if (nCode == HCBT_CREATEWND && state.pWndInit != nullptr) {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        if (IsDialogClass(hWnd)) {
            CWnd* pWnd = state.pWndInit;
            state.pWndInit = nullptr;
            ::UnhookWindowsHookEx(state.hHookCbt);
            state.hHookCbt = nullptr;
            pWnd->SubclassWindow(hWnd);
        }
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

}  // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CDialog::DoModal() {
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceA(hInst, MAKEINTRESOURCEA(m_nIDTemplate), RT_DIALOG);
    HGLOBAL hTemplate = hRes != nullptr ? ::LoadResource(hInst, hRes) : nullptr;
    auto* pTemplate =
        static_cast<LPCDLGTEMPLATEA>(hTemplate != nullptr ? ::LockResource(hTemplate) : nullptr);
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
    state.hHookCbt = ::SetWindowsHookExA(WH_CBT, &CbtFilterHook, nullptr, ::GetCurrentThreadId());
    INT_PTR nResult = ::DialogBoxIndirectParamA(hInst, pTemplate, hOwner, &AfxDlgProc, 0);
    if (state.hHookCbt != nullptr) {  // no dialog window was ever created
        ::UnhookWindowsHookEx(state.hHookCbt);
        state.hHookCbt = nullptr;
    }
    state.pWndInit = nullptr;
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
