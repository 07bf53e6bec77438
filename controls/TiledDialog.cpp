#include "TiledDialog.h"

#include "TileMath.h"

CTiledDialog::CTiledDialog(UINT nBitmapID, UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent),
      m_nBitmapID(nBitmapID),
      m_clrText(::GetSysColor(COLOR_WINDOWTEXT)) {
    LoadTile();
    m_brHollow.CreateStockObject(NULL_BRUSH);
}

// Once loaded, the tile stays until the window is destroyed.
void CTiledDialog::LoadTile() {
    if (m_bmpTile.GetSafeHandle() != nullptr) {
        return;
    }
    m_cxTile = 0;
    m_cyTile = 0;
    BITMAP bm{};
    if (m_bmpTile.LoadBitmap(m_nBitmapID) && m_bmpTile.GetBitmap(&bm) == sizeof bm) {
        m_cxTile = bm.bmWidth;
        m_cyTile = bm.bmHeight;
    }
}

void CTiledDialog::PreSubclassWindow() {
    LoadTile();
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
    if (m_cxTile <= 0 || m_cyTile <= 0) {
        // No tile: the dialog's ordinary colour, rather than nothing.
        pDC->FillSolidRect(rcClient, ::GetSysColor(COLOR_3DFACE));
        return TRUE;
    }

    // One fill with the tile as a pattern paints what a copy of every whole tile would, and
    // needs no memory DC: under Wine selecting a bitmap into one costs more than the copies.
    int cx = rcClient.Width();
    int cy = rcClient.Height();
    if (cx <= 0 || cy <= 0) {
        return TRUE;
    }
    CRect rcTiles(0, 0, (cx + m_cxTile - 1) / m_cxTile * m_cxTile,
                  (cy + m_cyTile - 1) / m_cyTile * m_cyTile);
    CBrush brTile;
    brTile.CreatePatternBrush(m_bmpTile);
    // The pattern is anchored in device units, the tiles at the DC's logical origin.
    CPoint ptOrigin;
    pDC->LPtoDP(&ptOrigin);
    CPoint ptOld = pDC->SetBrushOrg(WrapTile(ptOrigin.x, m_cxTile), WrapTile(ptOrigin.y, m_cyTile));
    pDC->FillRect(rcTiles, brTile);
    pDC->SetBrushOrg(ptOld.x, ptOld.y);
    return TRUE;
}
