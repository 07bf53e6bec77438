#include <velmora/Tile.h>

#include <algorithm>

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
    m_brPattern.DeleteObject();  // of the bitmap it replaces
    m_bmp.Attach(bmp.Detach());
    m_cx = bm.bmWidth;
    m_cy = bm.bmHeight;
    ReadPixels();
    m_hModule = hModule;
    m_nID = nID;
    return TRUE;
}

// Read once, so that a surface of the paint takes the stone as a copy of memory: under Wine a
// pattern brush made, placed, filled with and deleted costs more.
void CTile::ReadPixels() {
    m_pixels.assign(static_cast<size_t>(m_cx) * static_cast<size_t>(m_cy), 0);
    BITMAPINFO bi = TopDownDibInfo(m_cx, m_cy);
    const HDC hdcScreen = ::GetDC(nullptr);
    if (hdcScreen == nullptr || ::GetDIBits(hdcScreen, m_bmp, 0, static_cast<UINT>(m_cy),
                                            m_pixels.data(), &bi, DIB_RGB_COLORS) != m_cy) {
        m_pixels.clear();
    }
    if (hdcScreen != nullptr) {
        ::ReleaseDC(nullptr, hdcScreen);
    }
}

BOOL CTile::WriteTo(std::uint32_t* pBits, int cx, int cy, CPoint ptOrigin) const {
    if (m_pixels.empty() || pBits == nullptr) {
        return FALSE;
    }
    const int txFirst = WrapTile(-ptOrigin.x, m_cx);
    for (int y = 0; y < cy; ++y) {
        const std::uint32_t* pTileRow =
            m_pixels.data() + static_cast<size_t>(WrapTile(y - ptOrigin.y, m_cy)) * m_cx;
        std::uint32_t* pRow = pBits + static_cast<size_t>(y) * static_cast<size_t>(cx);
        for (int x = 0, tx = txFirst; x < cx; tx = 0) {
            const int n = std::min(cx - x, m_cx - tx);
            std::copy_n(pTileRow + tx, n, pRow + x);
            x += n;
        }
    }
    return TRUE;
}

void CTile::Release() {
    m_brPattern.DeleteObject();
    m_pixels.clear();
    m_bmp.DeleteObject();
    m_cx = 0;
    m_cy = 0;
}

namespace {

// One fill with the tile as a pattern paints what a copy of every tile would, and needs no
// memory DC: under Wine selecting a bitmap into one costs more than the copies. The DC's brush
// origin is put back where it was another than the fill's (a window's erase DC has the fill's).
void FillWithPattern(CDC& dc, const CRect& rc, const CBrush& brTile, int cxTile, int cyTile,
                     CPoint ptOrigin) {
    if (cxTile <= 0 || cyTile <= 0) {
        dc.FillSolidRect(rc, ::GetSysColor(COLOR_3DFACE));
        return;
    }
    const CPoint ptBrush(WrapTile(ptOrigin.x, cxTile), WrapTile(ptOrigin.y, cyTile));
    const CPoint ptOld = dc.SetBrushOrg(ptBrush.x, ptBrush.y);
    dc.FillRect(rc, brTile);
    if (ptOld.x != ptBrush.x || ptOld.y != ptBrush.y) {
        dc.SetBrushOrg(ptOld.x, ptOld.y);
    }
}

}  // namespace

void FillWithTile(CDC& dc, const CRect& rc, HBITMAP hbmTile, int cxTile, int cyTile,
                  CPoint ptOrigin) {
    CBrush brTile;
    if (cxTile > 0 && cyTile > 0) {
        brTile.CreatePatternBrush(hbmTile);
    }
    FillWithPattern(dc, rc, brTile, cxTile, cyTile, ptOrigin);
}

// The brush is made once for all the fills of this copy, not at every erase.
void CTile::Fill(CDC& dc, const CRect& rc, CPoint ptOrigin) const {
    if (m_brPattern.GetSafeHandle() == nullptr && IsLoaded()) {
        m_brPattern.CreatePatternBrush(m_bmp);
    }
    FillWithPattern(dc, rc, m_brPattern, m_cx, m_cy, ptOrigin);
}
