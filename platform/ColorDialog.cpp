#include <velmora/ColorDialog.h>

#include <commdlg.h>

#include <velmora/Module.h>
#include <velmora/WinApp.h>
#include <velmora/Wnd.h>

namespace {

// The chooser's library is loaded when a chooser first opens: imported, it and the libraries
// it needs would load at every start of the program, most of which never open a chooser.
BOOL ChooseColorOnDemand(CHOOSECOLORW* pcc) {
    using PFNCHOOSECOLOR = BOOL(WINAPI*)(CHOOSECOLORW*);
    static const PFNCHOOSECOLOR s_pfn = [] {
        HMODULE hModule = AfxLoadSystemLibrary(L"comdlg32.dll");
        FARPROC pfn = hModule != nullptr ? ::GetProcAddress(hModule, "ChooseColorW") : nullptr;
        // Through the one function type that converts to any other without a warning.
        return reinterpret_cast<PFNCHOOSECOLOR>(reinterpret_cast<void (*)()>(pfn));
    }();
    return s_pfn != nullptr && s_pfn(pcc);
}

}  // namespace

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
    return ChooseColorOnDemand(&m_cc) ? IDOK : IDCANCEL;
}
