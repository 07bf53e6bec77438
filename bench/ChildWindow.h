// The bench's own child windows (the floor, the peers): a class registered on first use and
// the object that paints the window handed to it at creation; and any window's client rectangle.
#pragma once

#include <windows.h>

#include <velmora/Gdi.h>

// A hidden child of hParent at rc (in the parent's client area), of the class pszClass with
// pfnWndProc, registered on first use; pObject comes back from ChildObject.
HWND CreateChildWindow(const char* pszClass, WNDPROC pfnWndProc, HWND hParent, const RECT& rc,
                       const char* pszText, void* pObject);

// The object handed to CreateChildWindow, from WM_NCCREATE on; null before it and after
// WM_NCDESTROY.
void* ChildObject(HWND hWnd, UINT nMsg, LPARAM lParam);

// The client rectangle of any window.
CRect ClientRect(HWND hWnd);
