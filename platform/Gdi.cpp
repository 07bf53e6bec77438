#include <velmora/Gdi.h>

#include <velmora/Wnd.h>

BOOL CMemoryDC::CreateCompatibleDC(const CDC* pDC) {
    DeleteDC();
    m_hDC = ::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr);
    return m_hDC != nullptr;
}

BOOL CMemoryDC::DeleteDC() {
    if (m_hDC == nullptr) {
        return FALSE;
    }
    const BOOL bDeleted = ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    return bDeleted;
}

// Solid fills with the DC's own brush: no brush to make and delete. PatBlt rather than an opaque
// ExtTextOut: in a mirrored DC, Wine puts the text's opaque rectangle one pixel left of the
// pixels a fill of the same rectangle covers.
namespace {

class CDcBrush {
public:
    explicit CDcBrush(HDC hdc)
        : m_hdc(hdc),
          m_hOld(::SelectObject(hdc, ::GetStockObject(DC_BRUSH))),
          m_clrOld(::GetDCBrushColor(hdc)),
          m_clrSet(m_clrOld) {}
    ~CDcBrush() {
        if (m_clrSet != m_clrOld) {
            ::SetDCBrushColor(m_hdc, m_clrOld);
        }
        ::SelectObject(m_hdc, m_hOld);
    }
    CDcBrush(const CDcBrush&) = delete;
    CDcBrush& operator=(const CDcBrush&) = delete;

    // The brush's colour changes only where the fill's does.
    void Fill(int x, int y, int cx, int cy, COLORREF clr) {
        if (clr != m_clrSet) {
            ::SetDCBrushColor(m_hdc, clr);
            m_clrSet = clr;
        }
        ::PatBlt(m_hdc, x, y, cx, cy, PATCOPY);
    }

private:
    HDC m_hdc;
    HGDIOBJ m_hOld;
    COLORREF m_clrOld;
    // The colour the DC brush has now, kept so that Fill and the destructor can skip needless
    // changes.
    COLORREF m_clrSet;
};

}  // namespace

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    // The temporary lives until the end of this statement, so the brush is restored right after
    // the fill.
    CDcBrush(m_hDC).Fill(x, y, cx, cy, clr);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    FillSolidRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                  lpRect->bottom - lpRect->top, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    const COLORREF colors[1][2] = {{clrTopLeft, clrBottomRight}};
    DrawNestedFrames(lpRect, colors, 1);
}

void CDC::DrawNestedFrames(LPCRECT lpRect, const COLORREF (*pColors)[2], int nFrames) {
    int x = lpRect->left;
    int y = lpRect->top;
    int cx = lpRect->right - lpRect->left;
    int cy = lpRect->bottom - lpRect->top;
    if (nFrames <= 0 || cx <= 0 || cy <= 0) {
        return;
    }
    CDcBrush brush(m_hDC);
    for (int i = 0; i < nFrames && cx > 0 && cy > 0; ++i) {
        // For a 10 by 6 rectangle at (0, 0), the top covers x 0 to 8 and the left y 0 to 4; the
        // right column and bottom row run full length, so they own the two shared corners. The
        // next frame is 8 by 4 at (1, 1).
        brush.Fill(x, y, cx - 1, 1, pColors[i][0]);
        brush.Fill(x, y, 1, cy - 1, pColors[i][0]);
        brush.Fill(x + cx - 1, y, 1, cy, pColors[i][1]);
        brush.Fill(x, y + cy - 1, cx, 1, pColors[i][1]);
        ++x;
        ++y;
        // A frame takes a pixel from both sides: a 5 by 5 rectangle has room for three frames (5,
        // 3, 1), and the loop stops there even if nFrames is larger.
        cx -= 2;
        cy -= 2;
    }
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd) {
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    // The handle is no longer valid after EndPaint, and ~CDC still runs after this body.
    m_hDC = nullptr;
}
