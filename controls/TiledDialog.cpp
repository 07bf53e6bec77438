#include <velmora/TiledDialog.h>

#include <velmora/Tile.h>

CTiledDialog::CTiledDialog(UINT nBitmapID, UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_clrText(::GetSysColor(COLOR_WINDOWTEXT)), m_tile(nBitmapID) {
    m_tile.Load(AfxGetResourceHandle());
    m_brHollow.CreateStockObject(NULL_BRUSH);
}

// Once loaded, the tile stays until the window is destroyed.
void CTiledDialog::PreSubclassWindow() {
    if (!m_tile.IsLoaded()) {
        m_tile.Load(AfxGetResourceHandle());
    }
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
    m_tile.Release();
    CDialog::OnDestroy();
}

BOOL CTiledDialog::OnEraseBkgnd(CDC* pDC) {
    CRect rcClient;
    GetClientRect(rcClient);
    // Whole tiles from the client origin, as copies of every tile would lay them; the tiles
    // start at the DC's logical origin, wherever that lies on the device.
    CRect rcFill = rcClient;
    if (const int cx = m_tile.Width(), cy = m_tile.Height(); cx > 0 && cy > 0) {
        rcFill = CRect(0, 0, (rcClient.Width() + cx - 1) / cx * cx,
                       (rcClient.Height() + cy - 1) / cy * cy);
    }
    CPoint ptOrigin;
    pDC->LPtoDP(&ptOrigin);
    m_tile.Fill(*pDC, rcFill, ptOrigin);
    return TRUE;
}
