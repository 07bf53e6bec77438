// Modal dialogs from templates, and the data exchange between controls and members.
#pragma once

#include "Wnd.h"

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

class CDialog : public CWnd {
public:
    CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Creates the dialog from its template in the resource module and runs its modal loop;
    // the owner (the parent, else the main window) is disabled meanwhile. Returns the code
    // given to EndDialog, or -1 when the template is missing or the dialog cannot be made.
    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    void EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

    BOOL OnCmdMsg(UINT nID, UINT nCode, WPARAM wParam, LPARAM lParam) override;

protected:
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    LRESULT HandleHelp(WPARAM wParam, LPARAM lParam);
};
