/*
 * Copies what another window shows into a memory bitmap once, then answers each WM_PAINT with a
 * single copy of it. The constructor fills the bitmap before it creates the window that paints
 * from it.
 */
#include "Floor.h"

#include "ChildWindow.h"

CFloor::CFloor(HWND hParent, const CRect& rc, HWND hPicture) : m_cx(rc.Width()), m_cy(rc.Height()) {
    CDC dcPicture(::GetDC(hPicture));
    m_dcReady.CreateCompatibleDC(&dcPicture);
    m_bmpReady.CreateBitmap(m_cx, m_cy, dcPicture.GetDeviceCaps(PLANES),
                            dcPicture.GetDeviceCaps(BITSPIXEL), nullptr);
    m_bmpSelected.emplace(m_dcReady.GetSafeHdc(), m_bmpReady.m_hObject);
    // Takes the pixels as they are on the screen now, so hPicture must be visible and already
    // painted.
    m_dcReady.BitBlt(0, 0, m_cx, m_cy, &dcPicture, 0, 0, SRCCOPY);
    ::ReleaseDC(hPicture, dcPicture);

    m_hWnd = CreateChildWindow("VelmoraBenchFloor", &CFloor::WndProc, hParent, rc, "", this);
}

CFloor::~CFloor() {
    if (m_hWnd != nullptr) {
        ::DestroyWindow(m_hWnd);
    }
}

LRESULT CALLBACK CFloor::WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept {
    auto* pThis = static_cast<CFloor*>(ChildObject(hWnd, nMsg, lParam));
    if (pThis != nullptr && nMsg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(hWnd, &ps);
        ::BitBlt(hdc, 0, 0, pThis->m_cx, pThis->m_cy, pThis->m_dcReady, 0, 0, SRCCOPY);
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    if (pThis != nullptr && nMsg == WM_NCDESTROY) {
        // The parent may destroy this window first; the null handle then keeps the destructor from
        // destroying it again.
        pThis->m_hWnd = nullptr;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}
