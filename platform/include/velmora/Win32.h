// <windows.h> as every header of the framework includes it, the same whatever the including
// program's UNICODE. windows.h names each function of text twice (GetWindowTextA and
// GetWindowTextW) and makes the plain name a macro for one of them, after UNICODE: a member
// named so (CWnd::GetWindowText, CString::LoadString) would be another member in a Unicode
// program than in the library, and would not link. Here each macro that names a member of the
// framework becomes a function of that name doing what the macro did (the A or the W function,
// after the program's UNICODE), so the members keep their names and a program's own
// ::GetWindowText(...) works as before. The functions have internal linkage: sources of one
// program built with and without UNICODE each keep their own. The framework itself calls the
// A and W functions by their names, never these.
#pragma once

#include <windows.h>

#ifdef UNICODE
#define VELMORA_AW(name) name##W
#else
#define VELMORA_AW(name) name##A
#endif

#ifdef AppendMenu
#undef AppendMenu
static inline BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem) {
    return VELMORA_AW(AppendMenu)(hMenu, uFlags, uIDNewItem, lpNewItem);
}
#endif

#ifdef CreateFontIndirect
#undef CreateFontIndirect
static inline HFONT CreateFontIndirect(const LOGFONT* lplf) {
    return VELMORA_AW(CreateFontIndirect)(lplf);
}
#endif

#ifdef DefWindowProc
#undef DefWindowProc
static inline LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return VELMORA_AW(DefWindowProc)(hWnd, Msg, wParam, lParam);
}
#endif

#ifdef DrawText
#undef DrawText
static inline int DrawText(HDC hdc, LPCTSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    return VELMORA_AW(DrawText)(hdc, lpchText, cchText, lprc, format);
}
#endif

#ifdef GetWindowText
#undef GetWindowText
static inline int GetWindowText(HWND hWnd, LPTSTR lpString, int nMaxCount) {
    return VELMORA_AW(GetWindowText)(hWnd, lpString, nMaxCount);
}
#endif

#ifdef LoadBitmap
#undef LoadBitmap
static inline HBITMAP LoadBitmap(HINSTANCE hInstance, LPCTSTR lpBitmapName) {
    return VELMORA_AW(LoadBitmap)(hInstance, lpBitmapName);
}
#endif

#ifdef LoadIcon
#undef LoadIcon
static inline HICON LoadIcon(HINSTANCE hInstance, LPCTSTR lpIconName) {
    return VELMORA_AW(LoadIcon)(hInstance, lpIconName);
}
#endif

#ifdef LoadString
#undef LoadString
static inline int LoadString(HINSTANCE hInstance, UINT uID, LPTSTR lpBuffer, int cchBufferMax) {
    return VELMORA_AW(LoadString)(hInstance, uID, lpBuffer, cchBufferMax);
}
#endif

#ifdef SendMessage
#undef SendMessage
static inline LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return VELMORA_AW(SendMessage)(hWnd, Msg, wParam, lParam);
}
#endif

#undef VELMORA_AW
