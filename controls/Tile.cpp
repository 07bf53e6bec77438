#include <velmora/Tile.h>

BOOL CTile::Load(HINSTANCE hDefault) {
    return Load(m_hModule, m_nID, hDefault);
}

// Into a bitmap of its own first, so that one that cannot be loaded leaves the tile held.
BOOL CTile::Load(HINSTANCE hModule, UINT nID, HINSTANCE hDefault) {
    const HINSTANCE hFrom = hModule != nullptr ? hModule : hDefault;
    if (hFrom == nullptr) {
        return FALSE;
    }
    CBitmap bmp;
    BITMAP bm{};
    if (!bmp.LoadBitmap(hFrom, nID) || bmp.GetBitmap(&bm) != sizeof bm || bm.bmWidth <= 0 ||
        bm.bmHeight <= 0) {
        return FALSE;
    }
    m_bmp.Attach(bmp.Detach());
    m_cx = bm.bmWidth;
    m_cy = bm.bmHeight;
    m_hModule = hModule;
    m_nID = nID;
    return TRUE;
}

void CTile::Release() {
    m_bmp.DeleteObject();
    m_cx = 0;
    m_cy = 0;
}

// One fill with the tile as a pattern paints what a copy of every tile would, and needs no
// memory DC: under Wine selecting a bitmap into one costs more than the copies.
void FillWithTile(CDC& dc, const CRect& rc, HBITMAP hbmTile, int cxTile, int cyTile,
                  CPoint ptOrigin) {
    if (cxTile <= 0 || cyTile <= 0) {
        dc.FillSolidRect(rc, ::GetSysColor(COLOR_3DFACE));
        return;
    }
    CBrush brTile;
    brTile.CreatePatternBrush(hbmTile);
    CPoint ptOld = dc.SetBrushOrg(WrapTile(ptOrigin.x, cxTile), WrapTile(ptOrigin.y, cyTile));
    dc.FillRect(rc, brTile);
    dc.SetBrushOrg(ptOld.x, ptOld.y);
}
