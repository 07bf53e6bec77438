/*
 * Makes hidden child windows and ties those of the bench's own classes to the object that paints
 * them. CreateChildWindow sends the object's pointer along with the creation; the window procedure
 * is to pass its messages to ChildObject, which stores the pointer in the window and returns it.
 */
#include "ChildWindow.h"

HWND CreateChildWindow(const char* pszClass, WNDPROC pfnWndProc, HWND hParent, const RECT& rc,
                       const char* pszText, void* pObject) {
    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    // A class already registered keeps its first procedure: a later call with the same name and
    // another pfnWndProc does not change it.
    if (!::GetClassInfoA(hInstance, pszClass, &wc)) {
        wc.lpfnWndProc = pfnWndProc;
        wc.hInstance = hInstance;
        wc.lpszClassName = pszClass;
        ::RegisterClassA(&wc);
    }
    return ::CreateWindowExA(0, pszClass, pszText, WS_CHILD, rc.left, rc.top, rc.right - rc.left,
                             rc.bottom - rc.top, hParent, nullptr, hInstance, pObject);
}

void* ChildObject(HWND hWnd, UINT nMsg, LPARAM lParam) {
    if (nMsg == WM_NCCREATE) {
        const auto* pCreate = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(pCreate->lpCreateParams));
    }
    // Read before the clearing below, so the handler of WM_NCDESTROY still gets the object and can
    // drop its handle.
    void* pObject = reinterpret_cast<void*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (nMsg == WM_NCDESTROY) {
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
    }
    return pObject;
}

HWND CreateGroupBox(HWND hParent, const RECT& rc, const char* pszCaption, HFONT hFont, int nID) {
    HWND hWnd = ::CreateWindowExA(0, "BUTTON", pszCaption, WS_CHILD | BS_GROUPBOX, rc.left, rc.top,
                                  rc.right - rc.left, rc.bottom - rc.top, hParent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)),
                                  ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    return hWnd;
}

CRect ClientRect(HWND hWnd) {
    CRect rc;
    ::GetClientRect(hWnd, rc);
    return rc;
}
