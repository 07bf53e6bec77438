// The bench's own child windows (the floor, the peers): a class registered on first use and
// the object that paints the window handed to it at creation; the system's group box; and any
// window's client rectangle.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

#include <velmora/Gdi.h>

// A hidden child of hParent at rc (in the parent's client area), of the class pszClass with
// pfnWndProc, registered on first use; pObject comes back from ChildObject.
HWND CreateChildWindow(const char* pszClass, WNDPROC pfnWndProc, HWND hParent, const RECT& rc,
                       const char* pszText, void* pObject);

// The object handed to CreateChildWindow, from WM_NCCREATE on; null before it and after
// WM_NCDESTROY.
void* ChildObject(HWND hWnd, UINT nMsg, LPARAM lParam);

// A window destroyed with its holder.
struct CWindowDestroyer {
    void operator()(HWND hWnd) const { ::DestroyWindow(hWnd); }
};
using COwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, CWindowDestroyer>;

// The system's group box: a hidden child of hParent at rc with that caption and font.
HWND CreateGroupBox(HWND hParent, const RECT& rc, const char* pszCaption, HFONT hFont, int nID);

// The client rectangle of any window.
CRect ClientRect(HWND hWnd);
