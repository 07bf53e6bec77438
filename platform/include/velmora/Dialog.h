// Modal dialogs from templates.
#pragma once

#include <velmora/DataExchange.h>
#include <velmora/Wnd.h>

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
