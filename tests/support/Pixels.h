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
// The stone tile, bitmap 129 of this executable, decoded once.
const Image& TileImage();
// Where a child window lies in its parent's client area.
RECT RectInParent(HWND hParent, HWND hChild);

// A 32-bit top-down surface of cx x cy in a memory DC, zeroed, for drawing into and
// reading back exactly.
class DibSurface {
public:
    DibSurface(int cx, int cy);
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    HDC Dc() const { return m_hdc; }
    const DWORD* Bits() const { return static_cast<const DWORD*>(m_pBits); }
    Image Read() const;

private:
    int m_cx;
    int m_cy;
    HDC m_hdc;
    HBITMAP m_hbm = nullptr;
    HGDIOBJ m_hOld = nullptr;
    void* m_pBits = nullptr;
};
// Paints everything pending for hWnd and its children now.
void PaintNow(HWND hWnd);
// Dispatches every message waiting on this thread.
void PumpMessages();

std::string ColorName(COLORREF clr);
