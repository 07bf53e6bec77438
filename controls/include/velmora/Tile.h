// The repeated tile, shared by the dialog that tiles and the control that continues its tiling:
// which bitmap it is, its own copy of it and its size, and filling with it as the tiling window
// shows it.
#pragma once

#include <cstdint>
#include <vector>

#include <velmora/Gdi.h>

// The remainder that is never negative, so that positions left of or above the tiling's
// origin land on the right tile pixel too.
inline int WrapTile(int n, int nTile) {
    int r = n % nTile;
    return r < 0 ? r + nTile : r;
}

// Fills rc (in dc's logical units) with the tile as a window shows it that tiles from the
// device point ptOrigin of dc: the tile's pixel (0, 0) lies there and a whole number of tiles
// from there. The pattern is anchored in device pixels, whatever dc's mapping. Without a tile
// (cxTile or cyTile 0), the dialog colour.
void FillWithTile(CDC& dc, const CRect& rc, HBITMAP hbmTile, int cxTile, int cyTile,
                  CPoint ptOrigin);

// A bitmap resource to tile with: its id and module, and, once loaded, a copy of its own, its
// size and its pixels. The module may be left unnamed (null): the one given to Load is used
// then.
class CTile {
public:
    explicit CTile(UINT nID) : m_nID(nID) {}
    CTile(const CTile&) = delete;
    CTile& operator=(const CTile&) = delete;

    // Loads the bitmap the tile names, from its module or else from hDefault, in place of the
    // one it holds. FALSE when it cannot be loaded (no module, no such bitmap): the tile then
    // holds what it held.
    BOOL Load(HINSTANCE hDefault);
    // Names bitmap nID of hModule (or, when null, of the module Load is given) and loads it.
    // FALSE when it cannot be loaded: the tile then names and holds what it did.
    BOOL Load(HINSTANCE hModule, UINT nID, HINSTANCE hDefault);
    // Deletes the copy; the tile still names its bitmap, for the next Load.
    void Release();

    bool IsLoaded() const { return m_bmp.GetSafeHandle() != nullptr; }
    HBITMAP GetBitmap() const { return m_bmp.GetSafeHandle(); }
    int Width() const { return m_cx; }  // 0 while nothing is loaded
    int Height() const { return m_cy; }

    // FillWithTile with this tile; the dialog colour while nothing is loaded.
    // The pattern brush is made at the first fill and kept with the copy, for the next fills.
    void Fill(CDC& dc, const CRect& rc, CPoint ptOrigin) const;
    // What Fill paints over a whole surface of cx x cy, written straight into its pixels (a
    // top-down 32-bit DIB section's, CBitmap::CreateDIBSection): the tile's pixel (0, 0) at
    // ptOrigin. FALSE, nothing written, while the tile has no pixels: Fill then.
    BOOL WriteTo(std::uint32_t* pBits, int cx, int cy, CPoint ptOrigin) const;

private:
    void ReadPixels();

    UINT m_nID;
    HINSTANCE m_hModule = nullptr;
    CBitmap m_bmp;
    int m_cx = 0;
    int m_cy = 0;
    std::vector<std::uint32_t> m_pixels;  // m_bmp's, rows top down; empty if unreadable
    mutable CBrush m_brPattern;           // of m_bmp, from its first Fill on
};
