// The program's one window: the demonstration on a tiled background.
#pragma once

#include <velmora/ColorSwatch.h>
#include <velmora/CustomGroupBox.h>
#include <velmora/TiledDialog.h>

class CMainDialog : public CTiledDialog {
public:
    explicit CMainDialog(CWnd* pParent);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnEnableGroups();
    void OnSetTextColor();
    void OnSwatchChanged(NMHDR* pNMHDR, LRESULT* pResult);

    // Data members
    CColorSwatch m_ctlSwatch;
    CButton m_ctlDefaultGroup;
    CCustomGroupBox m_ctlCustomGroup;
    BOOL m_bEnableGroups;          // follows the check box
    HICON m_hIcon;                 // shared, never released
    COLORREF m_acrCustColors[16];  // the custom colours of both colour dialogs

    DECLARE_MESSAGE_MAP()
};
