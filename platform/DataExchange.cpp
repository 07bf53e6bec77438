#include <velmora/DataExchange.h>

#include <velmora/Wnd.h>

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND hCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (hCtrl == nullptr) {
        Fail();
    }
    return hCtrl;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // A control attached by an earlier exchange is skipped: SubclassWindow refuses an object that
    // has a window, which would fail the exchange.
    if (pDX->Failed() || rControl.m_hWnd != nullptr) {
        return;
    }
    HWND hCtrl = pDX->PrepareCtrl(nIDC);
    if (hCtrl != nullptr && !rControl.SubclassWindow(hCtrl)) {
        pDX->Fail();
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, BOOL& value) {
    if (pDX->Failed()) {
        return;
    }
    HWND hCtrl = pDX->PrepareCtrl(nIDC);
    if (hCtrl == nullptr) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<BOOL>(::SendMessageW(hCtrl, BM_GETCHECK, 0, 0));
    } else {
        ::SendMessageW(hCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}
