#include "BenchWindow.h"

#include <string>

namespace {

constexpr const wchar_t* kBenchClass = L"VelmoraBenchWindow";

// The bench's captions are ASCII.
std::wstring Widened(const char* psz) {
    std::wstring str;
    for (; *psz != '\0'; ++psz) {
        str += static_cast<wchar_t>(static_cast<unsigned char>(*psz));
    }
    return str;
}

}  // namespace

// Made by the system's own procedure and then attached, as a dialog's controls are: its
// messages go through the framework's procedure, and a WM_CTLCOLORBTN naming it finds its
// object, as it finds the custom box's, with no temporary wrapper made for the answer.
CBenchWindow::CBenchWindow(HWND hParent, const RECT& rc, const char* pszText, HFONT hFont)
    : m_hFont(hFont) {
    const HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    if (!::GetClassInfoW(hInstance, kBenchClass, &wc)) {
        wc.lpfnWndProc = &::DefWindowProcW;
        wc.hInstance = hInstance;
        wc.lpszClassName = kBenchClass;
        ::RegisterClassW(&wc);
    }
    SubclassWindow(::CreateWindowExW(0, kBenchClass, Widened(pszText).c_str(), WS_CHILD, rc.left,
                                     rc.top, rc.right - rc.left, rc.bottom - rc.top, hParent,
                                     nullptr, hInstance, nullptr));
}

BEGIN_MESSAGE_MAP(CBenchWindow, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_GETFONT, &CBenchWindow::OnGetFont)
END_MESSAGE_MAP()

void CBenchWindow::Paint(HDC) {}

void CBenchWindow::OnPaint() {
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    Paint(hdc);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CBenchWindow::OnGetFont(WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>(m_hFont);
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
