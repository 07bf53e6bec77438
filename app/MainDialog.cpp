#include "app/MainDialog.h"

#include "WinApp.h"
#include "resource.h"

CMainDialog::CMainDialog(CWnd* pParent)
    : CTiledDialog(IDB_TILE, IDD_MAIN_DIALOG, pParent),
      m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)) {}

BEGIN_MESSAGE_MAP(CMainDialog, CTiledDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

void CMainDialog::DoDataExchange(CDataExchange* pDX) {
    CTiledDialog::DoDataExchange(pDX);
}

BOOL CMainDialog::OnInitDialog() {
    CTiledDialog::OnInitDialog();

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    return TRUE;
}

CPoint IconPosition(const CRect& rcClient, int cxIcon, int cyIcon) {
    return CPoint((rcClient.Width() - cxIcon + 1) / 2, (rcClient.Height() - cyIcon + 1) / 2);
}

void CMainDialog::OnPaint() {
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    int cxIcon = ::GetSystemMetrics(SM_CXICON);
    int cyIcon = ::GetSystemMetrics(SM_CYICON);
    CRect rcClient;
    GetClientRect(rcClient);
    CPoint pt = IconPosition(rcClient, cxIcon, cyIcon);
    ::DrawIcon(dc, pt.x, pt.y, m_hIcon);
}

HCURSOR CMainDialog::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}
