#include <velmora/TiledDialog.h>

#include <velmora/Tile.h>

CTiledDialog::CTiledDialog(UINT nBitmapID, UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent),
      m_nBitmapID(nBitmapID),
      m_clrText(::GetSysColor(COLOR_WINDOWTEXT)) {
    LoadTile(m_bmpTile, m_nBitmapID, m_cxTile, m_cyTile);
    m_brHollow.CreateStockObject(NULL_BRUSH);
}

// Once loaded, the tile stays until the window is destroyed.
void CTiledDialog::PreSubclassWindow() {
    LoadTile(m_bmpTile, m_nBitmapID, m_cxTile, m_cyTile);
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
    m_cxTile = 0;
    m_cyTile = 0;
    CDialog::OnDestroy();
}

BOOL CTiledDialog::OnEraseBkgnd(CDC* pDC) {
    CRect rcClient;
    GetClientRect(rcClient);
    // Whole tiles from the client origin, as copies of every tile would lay them; the tiles
    // start at the DC's logical origin, wherever that lies on the device.
    CRect rcFill = rcClient;
    if (m_cxTile > 0 && m_cyTile > 0) {
        rcFill = CRect(0, 0, (rcClient.Width() + m_cxTile - 1) / m_cxTile * m_cxTile,
                       (rcClient.Height() + m_cyTile - 1) / m_cyTile * m_cyTile);
    }
    CPoint ptOrigin;
    pDC->LPtoDP(&ptOrigin);
    FillWithTile(*pDC, rcFill, m_bmpTile, m_cxTile, m_cyTile, ptOrigin);
    return TRUE;
}
