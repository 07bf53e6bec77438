#include "app/MainDialog.h"

#include <velmora/ColorDialog.h>
#include <velmora/WinApp.h>

#include "app/AboutDialog.h"
#include "resource.h"

namespace {

// Where a minimised dialog draws its icon: centred in the client area, rounding as the
// system's own minimised windows do.
CPoint IconPosition(const CRect& rcClient, int cxIcon, int cyIcon) {
    // The added 1 rounds an odd remainder up: a client 37 wide and an icon 32 wide give (37 - 32 +
    // 1) / 2 = 3, leaving 2 on the right.
    return CPoint((rcClient.Width() - cxIcon + 1) / 2, (rcClient.Height() - cyIcon + 1) / 2);
}

}  // namespace

CMainDialog::CMainDialog(CWnd* pParent)
    : CTiledDialog(IDB_TILE, IDD_MAIN_DIALOG, pParent), m_hIcon(nullptr) {
    m_bEnableGroups = TRUE;
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

BEGIN_MESSAGE_MAP(CMainDialog, CTiledDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_ENABLE_GROUPS, &CMainDialog::OnEnableGroups)
ON_BN_CLICKED(IDC_SET_TEXT_COLOR, &CMainDialog::OnSetTextColor)
ON_NOTIFY(CSN_COLORCHANGED, IDC_COLOR_SWATCH, &CMainDialog::OnSwatchChanged)
END_MESSAGE_MAP()

void CMainDialog::DoDataExchange(CDataExchange* pDX) {
    CTiledDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COLOR_SWATCH, m_ctlSwatch);
    DDX_Control(pDX, IDC_DEFAULT_GROUP, m_ctlDefaultGroup);
    DDX_Control(pDX, IDC_CUSTOM_GROUP, m_ctlCustomGroup);
    DDX_Check(pDX, IDC_ENABLE_GROUPS, m_bEnableGroups);
}

BOOL CMainDialog::OnInitDialog() {
    CTiledDialog::OnInitDialog();

    // The About box is reached from the system menu, after the system's own entries.
    CMenu menuSys = GetSystemMenu(FALSE);
    if (menuSys.GetSafeHmenu() != nullptr) {
        CString strAbout;
        strAbout.LoadString(IDS_ABOUTBOX);
        if (!strAbout.IsEmpty()) {
            menuSys.AppendMenu(MF_SEPARATOR);
            menuSys.AppendMenu(MF_STRING, IDM_ABOUTBOX, strAbout);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // Both colour dialogs offer, and may redefine, the same custom colours.
    for (COLORREF& clr : m_acrCustColors) {
        clr = RGB(255, 255, 255);
    }
    m_ctlSwatch.m_pCustColors = m_acrCustColors;
    return TRUE;
}

// The system keeps the low four bits of a command id for itself.
void CMainDialog::OnSysCommand(UINT nID, LPARAM lParam) {
    // The mask turns 0x0012 into 0x0010, so IDM_ABOUTBOX must have its own low four bits clear or
    // this never matches.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDialog dlgAbout;
        dlgAbout.DoModal();
    } else {
        CTiledDialog::OnSysCommand(nID, lParam);
    }
}

void CMainDialog::OnPaint() {
    if (!IsIconic()) {
        // The default procedure calls BeginPaint itself, so no CPaintDC may be made before it:
        // that would validate the area and leave nothing to paint.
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

void CMainDialog::OnEnableGroups() {
    // Brings the check box's new state into m_bEnableGroups through DoDataExchange; the calls
    // below would otherwise use the old one.
    UpdateData(TRUE);
    m_ctlCustomGroup.EnableWindow(m_bEnableGroups);
    m_ctlDefaultGroup.EnableWindow(m_bEnableGroups);
    Invalidate(TRUE);
}

void CMainDialog::OnSetTextColor() {
    CColorDialog dlg(m_clrText, 0, nullptr);
    // The dialog writes custom colours back through this pointer, so the array must outlive
    // DoModal; as a member it also keeps them for the next opening.
    dlg.m_cc.lpCustColors = m_acrCustColors;
    if (dlg.DoModal() == IDCANCEL) {
        return;
    }
    m_clrText = dlg.m_cc.rgbResult;
    m_ctlSwatch.m_clrColor = m_clrText;
    m_ctlSwatch.Invalidate(TRUE);
    Invalidate(TRUE);
}

// The swatch has already taken the colour and repaints itself; the record carries it.
void CMainDialog::OnSwatchChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    m_clrText = reinterpret_cast<NMCOLORSWATCH*>(pNMHDR)->clrColor;
    Invalidate(TRUE);
    *pResult = 1;
}
