// The data exchange between a dialog's controls and its members (CWnd::UpdateData).
#pragma once

#include <velmora/Win32.h>

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    // The control nIDC of the dialog; null, and the exchange failed, when there is none.
    HWND PrepareCtrl(int nIDC);
    void Fail() { m_bFailed = true; }
    bool Failed() const { return m_bFailed; }

    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    CWnd* m_pDlgWnd;

private:
    bool m_bFailed = false;
};

// Attaches rControl to control nIDC the first time; later exchanges leave it alone.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// The check state of button nIDC, in or out.
void DDX_Check(CDataExchange* pDX, int nIDC, BOOL& value);
