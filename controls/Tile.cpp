#include <velmora/Tile.h>

void LoadTile(CBitmap& bmpTile, HINSTANCE hModule, UINT nID, int& cxTile, int& cyTile) {
    if (bmpTile.GetSafeHandle() != nullptr) {
        return;
    }
    cxTile = 0;
    cyTile = 0;
    BITMAP bm{};
    if (bmpTile.LoadBitmap(hModule, nID) && bmpTile.GetBitmap(&bm) == sizeof bm) {
        cxTile = bm.bmWidth;
        cyTile = bm.bmHeight;
    }
}

void LoadTile(CBitmap& bmpTile, UINT nID, int& cxTile, int& cyTile) {
    LoadTile(bmpTile, AfxGetResourceHandle(), nID, cxTile, cyTile);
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
