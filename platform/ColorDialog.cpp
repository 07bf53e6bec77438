#include "ColorDialog.h"

#include <commdlg.h>

#include "WinApp.h"
#include "Wnd.h"

COLORREF* CColorDialog::GetCustomColors() {
    static COLORREF s_acrCustom[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                       0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                       0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    return s_acrCustom;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : m_pParentWnd(pParentWnd) {
    m_cc.lStructSize = sizeof m_cc;
    m_cc.rgbResult = clrInit;
    m_cc.Flags = dwFlags | CC_RGBINIT;
    m_cc.lpCustColors = GetCustomColors();
}

INT_PTR CColorDialog::DoModal() {
    CWnd* pOwner = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    m_cc.hwndOwner = pOwner != nullptr ? pOwner->m_hWnd : nullptr;
    if (m_cc.lpCustColors == nullptr) {
        m_cc.lpCustColors = GetCustomColors();  // the chooser needs an array
    }
    return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}
