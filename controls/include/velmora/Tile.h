// The repeated tile, shared by the dialog that tiles and the control that continues its tiling:
// loading it, and filling with it as the tiling window shows it.
#pragma once

#include <velmora/Gdi.h>

// The remainder that is never negative, so that positions left of or above the tiling's
// origin land on the right tile pixel too.
inline int WrapTile(int n, int nTile) {
    int r = n % nTile;
    return r < 0 ? r + nTile : r;
}

// Loads bitmap nID of hModule (or of the resource module) into bmpTile unless it holds one
// already, and its size into cxTile and cyTile: 0 and 0 when it cannot be loaded.
void LoadTile(CBitmap& bmpTile, HINSTANCE hModule, UINT nID, int& cxTile, int& cyTile);
void LoadTile(CBitmap& bmpTile, UINT nID, int& cxTile, int& cyTile);

// Fills rc (in dc's logical units) with the tile as a window shows it that tiles from the
// device point ptOrigin of dc: the tile's pixel (0, 0) lies there and a whole number of tiles
// from there. The pattern is anchored in device pixels, whatever dc's mapping. Without a tile
// (cxTile or cyTile 0), the dialog colour.
void FillWithTile(CDC& dc, const CRect& rc, HBITMAP hbmTile, int cxTile, int cyTile,
                  CPoint ptOrigin);
