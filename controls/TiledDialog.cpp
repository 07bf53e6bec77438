#include "TiledDialog.h"

CTiledDialog::CTiledDialog(UINT nBitmapID, UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent),
      m_nBitmapID(nBitmapID),
      m_clrText(::GetSysColor(COLOR_WINDOWTEXT)) {
    m_bmpTile.LoadBitmap(m_nBitmapID);
    m_brHollow.CreateStockObject(NULL_BRUSH);
    BITMAP bm{};
    if (m_bmpTile.GetSafeHandle() != nullptr && m_bmpTile.GetBitmap(&bm) == sizeof bm) {
        m_cxTile = bm.bmWidth;
        m_cyTile = bm.bmHeight;
    }
}

void CTiledDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

BEGIN_MESSAGE_MAP(CTiledDialog, CDialog)
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

HBRUSH CTiledDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_EDIT || nCtlColor == CTLCOLOR_LISTBOX) {
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_clrText);
    return m_brHollow;
}

void CTiledDialog::OnDestroy() {
    m_bmpTile.DeleteObject();
    CDialog::OnDestroy();
}

BOOL CTiledDialog::OnEraseBkgnd(CDC* pDC) {
    CRect rcClient;
    GetClientRect(rcClient);
    if (m_cxTile <= 0 || m_cyTile <= 0) {
        // No tile: the dialog's ordinary colour, rather than nothing.
        pDC->FillSolidRect(rcClient, ::GetSysColor(COLOR_3DFACE));
        return TRUE;
    }

    CDC dcTile;
    dcTile.CreateCompatibleDC(pDC);
    CBitmapHandle bmpOld = dcTile.SelectObject(m_bmpTile);
    int cx = rcClient.Width();
    int cy = rcClient.Height();
    for (int y = 0; y < cy; y += m_cyTile) {
        for (int x = 0; x < cx; x += m_cxTile) {
            pDC->BitBlt(x, y, m_cxTile, m_cyTile, &dcTile, 0, 0, SRCCOPY);
        }
    }
    dcTile.SelectObject(bmpOld);
    return TRUE;
}
