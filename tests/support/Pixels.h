// Pixels as the user sees them: read back from the real window on the screen.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct Image {
    int cx = 0;
    int cy = 0;
    std::vector<COLORREF> px;  // row-major, top row first

    COLORREF At(int x, int y) const { return px[static_cast<size_t>(y) * cx + x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < cx && y < cy; }
};

// The client area of hWnd as it is on the screen, after everything pending is painted.
Image CaptureClient(HWND hWnd);
// A rectangle of the window's client area.
Image CaptureClientRect(HWND hWnd, const RECT& rc);
// What a device context holds, through a 32-bit copy.
Image CaptureDC(HDC hdc, int cx, int cy);
// A bitmap resource, decoded to colours.
Image LoadBitmapImage(HINSTANCE hModule, UINT nID);
// Paints everything pending for hWnd and its children now.
void PaintNow(HWND hWnd);
// Dispatches every message waiting on this thread.
void PumpMessages();

std::string ColorName(COLORREF clr);
