#include "Gdi.h"

#include "String.h"
#include "Wnd.h"

CDC::~CDC() {
    if (m_bOwned) {
        DeleteDC();
    }
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    DeleteDC();
    m_hDC = ::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr);
    m_bOwned = m_hDC != nullptr;
    return m_hDC != nullptr;
}

BOOL CDC::DeleteDC() {
    if (m_hDC == nullptr) {
        return FALSE;
    }
    BOOL bDeleted = m_bOwned ? ::DeleteDC(m_hDC) : FALSE;
    m_hDC = nullptr;
    m_bOwned = false;
    return bDeleted;
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return DrawText(str, str.GetLength(), lpRect, nFormat);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    // An opaque empty text is the cheapest solid fill: no brush to make and delete.
    COLORREF clrOld = ::SetBkColor(m_hDC, clr);
    RECT rc = {x, y, x + cx, y + cy};
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, clrOld);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    FillSolidRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                  lpRect->bottom - lpRect->top, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    int x = lpRect->left;
    int y = lpRect->top;
    int cx = lpRect->right - lpRect->left;
    int cy = lpRect->bottom - lpRect->top;
    if (cx <= 0 || cy <= 0) {
        return;
    }
    COLORREF clrOld = ::SetBkColor(m_hDC, clrTopLeft);
    RECT top = {x, y, x + cx - 1, y + 1};
    RECT left = {x, y, x + 1, y + cy - 1};
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &top, nullptr, 0, nullptr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &left, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, clrBottomRight);
    RECT right = {x + cx - 1, y, x + cx, y + cy};
    RECT bottom = {x, y + cy - 1, x + cx, y + cy};
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &right, nullptr, 0, nullptr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &bottom, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, clrOld);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd) {
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    m_hDC = nullptr;
}
