// The program's one window: the demonstration on a tiled background.
#pragma once

#include "controls/CustomGroupBox.h"
#include "controls/TiledDialog.h"

class CMainDialog : public CTiledDialog {
public:
    explicit CMainDialog(CWnd* pParent);
    ~CMainDialog() override = default;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    CCustomGroupBox m_ctlCustomGroup;
    HICON m_hIcon;  // shared, never released

    DECLARE_MESSAGE_MAP()
};

// Where a minimised dialog draws its icon: centred in the client area, rounding as the
// system's own minimised windows do.
CPoint IconPosition(const CRect& rcClient, int cxIcon, int cyIcon);
