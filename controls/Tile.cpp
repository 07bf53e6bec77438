#include <velmora/Tile.h>

#include <algorithm>
#include <utility>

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
    Release();
    m_bmp.Attach(bmp.Detach());
    m_cx = bm.bmWidth;
    m_cy = bm.bmHeight;
    m_hModule = hModule;
    m_nID = nID;
    return TRUE;
}

void CTile::Release() {
    m_brPattern.DeleteObject();
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_bmp.DeleteObject();
    m_cx = 0;
    m_cy = 0;
}

namespace {

// One fill with the tile as a pattern paints what a copy of every tile would, and needs no
// memory DC: under Wine selecting a bitmap into one costs more than the copies. The DC's brush
// origin comes back, where it was another than the fill's.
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

void CTile::Fill(CDC& dc, const CRect& rc, CPoint ptOrigin) const {
    if (m_brPattern.GetSafeHandle() == nullptr && IsLoaded()) {
        m_brPattern.CreatePatternBrush(m_bmp);
    }
    FillWithPattern(dc, rc, m_brPattern, m_cx, m_cy, ptOrigin);
}

// Each row of the DIB: the tile's row that lies there, from the column the origin gives, in
// spans of whole tile rows.
void CTile::FillDib(CDC& dc, std::uint32_t* pBits, int cx, int cy, CPoint ptOrigin) const {
    if (m_pixels.empty() && IsLoaded()) {
        std::vector<std::uint32_t> pixels(static_cast<size_t>(m_cx) * static_cast<size_t>(m_cy));
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = m_cx;
        bi.bmiHeader.biHeight = -m_cy;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        HDC hdcScreen = ::GetDC(nullptr);
        if (::GetDIBits(hdcScreen, m_bmp, 0, static_cast<UINT>(m_cy), pixels.data(), &bi,
                        DIB_RGB_COLORS) == m_cy) {
            m_pixels = std::move(pixels);
        }
        ::ReleaseDC(nullptr, hdcScreen);
    }
    if (pBits == nullptr || m_pixels.empty()) {
        // Not Fill: its brush would stay with a tile that needs none.
        FillWithTile(dc, CRect(0, 0, cx, cy), m_bmp, m_cx, m_cy, ptOrigin);
        return;
    }
    const int txStart = WrapTile(-ptOrigin.x, m_cx);
    for (int y = 0; y < cy; ++y) {
        const std::uint32_t* pRow =
            m_pixels.data() + static_cast<size_t>(WrapTile(y - ptOrigin.y, m_cy)) * m_cx;
        std::uint32_t* pOut = pBits + static_cast<size_t>(y) * cx;
        for (int x = 0, tx = txStart; x < cx;) {
            const int n = std::min(cx - x, m_cx - tx);
            std::copy(pRow + tx, pRow + tx + n, pOut + x);
            x += n;
            tx = 0;
        }
    }
}
