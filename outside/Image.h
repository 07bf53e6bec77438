// Pictures of what a DC, a window or the screen shows, read back exactly through 32-bit DIBs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Pixels as COLORREF (0x00BBGGRR), as GDI reports them and RGB() makes them; top row first.
struct Image {
    int cx = 0;
    int cy = 0;
    std::vector<COLORREF> px;

    Image() = default;
    Image(int cxImage, int cyImage, COLORREF clrFill = 0)
        : cx(cxImage), cy(cyImage), px(static_cast<size_t>(cxImage) * cyImage, clrFill) {}

    COLORREF At(int x, int y) const { return px[static_cast<size_t>(y) * cx + x]; }
    COLORREF& At(int x, int y) { return px[static_cast<size_t>(y) * cx + x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < cx && y < cy; }
    bool Empty() const { return px.empty(); }
    bool operator==(const Image&) const = default;
};

// Where n falls within a tiling of period nPeriod that starts at 0: in [0, nPeriod), for
// negative n too.
inline int WrapInTile(int n, int nPeriod) {
    const int r = n % nPeriod;
    return r < 0 ? r + nPeriod : r;
}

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
    // Empty when there is no surface.
    Image Read() const;

private:
    int m_cx;
    int m_cy;
    HDC m_hdc;
    HBITMAP m_hbm = nullptr;
    HGDIOBJ m_hOld = nullptr;
    void* m_pBits = nullptr;
};

// What hdc shows in rc (in its logical units). Empty when it cannot be read.
Image CaptureDC(HDC hdc, const RECT& rc);
// A rectangle of the window's client area, after everything pending is painted.
Image CaptureClientRect(HWND hWnd, const RECT& rc);
// The whole client area, likewise.
Image CaptureClient(HWND hWnd);
// A rectangle of the screen: what the user sees there, overlapping windows included.
Image CaptureScreen(const RECT& rc);
// A bitmap resource, decoded to colours. Empty when the module has none.
Image LoadBitmapImage(HINSTANCE hModule, UINT nID);

// "RGB(r, g, b)", for messages about a pixel.
std::string ColorName(COLORREF clr);
