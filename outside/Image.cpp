/*
 * Copies pixels out of GDI into plain arrays of colours. The captures all run through one path:
 * the source DC is blitted into a 32-bit DIB section, and its memory is then converted pixel by
 * pixel into an Image. A window is first made to finish its painting, and a bitmap resource is
 * selected into a temporary DC so that it can take the same path. A capture that fails gives an
 * empty Image.
 */
#include "outside/Image.h"

#include <cstdio>

#include "outside/Window.h"

DibSurface::DibSurface(int cx, int cy) : m_cx(cx), m_cy(cy) {
    HDC hdcScreen = ::GetDC(nullptr);
    m_hdc = ::CreateCompatibleDC(hdcScreen);
    if (cx > 0 && cy > 0) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = cx;
        bi.bmiHeader.biHeight = -cy;  // top row first
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        m_hbm = ::CreateDIBSection(hdcScreen, &bi, DIB_RGB_COLORS, &m_pBits, nullptr, 0);
        if (m_hbm != nullptr) {
            m_hOld = ::SelectObject(m_hdc, m_hbm);
        }
    }
    ::ReleaseDC(nullptr, hdcScreen);
}

// GDI does not delete a bitmap that is still selected into a DC, so the old one goes back in
// first.
DibSurface::~DibSurface() {
    if (m_hbm != nullptr) {
        ::SelectObject(m_hdc, m_hOld);
        ::DeleteObject(m_hbm);
    }
    ::DeleteDC(m_hdc);
}

// GDI may batch drawing calls, so they are flushed before the memory is read directly.
Image DibSurface::Read() const {
    if (m_pBits == nullptr) {
        return Image{};
    }
    ::GdiFlush();
    Image img(m_cx, m_cy);
    const auto* p = static_cast<const DWORD*>(m_pBits);
    for (size_t i = 0; i < img.px.size(); ++i) {
        // The DIB has blue in its low byte, COLORREF has red there: 0x00112233 becomes RGB(0x11,
        // 0x22, 0x33), which is 0x00332211. Rows of 32-bit pixels have no padding, so one index
        // runs through them all.
        const DWORD bgra = p[i];
        img.px[i] = RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
    }
    return img;
}

Image CaptureDC(HDC hdc, const RECT& rc) {
    const int cx = rc.right - rc.left;
    const int cy = rc.bottom - rc.top;
    if (hdc == nullptr || cx <= 0 || cy <= 0) {
        return Image{};
    }
    DibSurface surface(cx, cy);
    if (surface.Bits() == nullptr ||
        !::BitBlt(surface.Dc(), 0, 0, cx, cy, hdc, rc.left, rc.top, SRCCOPY | CAPTUREBLT)) {
        return Image{};
    }
    return surface.Read();
}

Image CaptureClientRect(HWND hWnd, const RECT& rc) {
    PaintNow(hWnd);
    HDC hdcWindow = ::GetDC(hWnd);
    Image img = CaptureDC(hdcWindow, rc);
    ::ReleaseDC(hWnd, hdcWindow);
    return img;
}

Image CaptureClient(HWND hWnd) {
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    return CaptureClientRect(hWnd, rc);
}

Image CaptureScreen(const RECT& rc) {
    HDC hdcScreen = ::GetDC(nullptr);
    Image img = CaptureDC(hdcScreen, rc);
    ::ReleaseDC(nullptr, hdcScreen);
    return img;
}

Image LoadBitmapImage(HINSTANCE hModule, UINT nID) {
    // As a DIB section the bitmap keeps its own colours instead of being converted to the
    // display's format.
    HBITMAP hbm = static_cast<HBITMAP>(
        ::LoadImageA(hModule, MAKEINTRESOURCEA(nID), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (hbm == nullptr) {
        return Image{};
    }
    BITMAP bm{};
    ::GetObjectA(hbm, sizeof bm, &bm);
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdc, hbm);
    Image img = CaptureDC(hdc, RECT{0, 0, bm.bmWidth, bm.bmHeight});
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    ::DeleteObject(hbm);
    return img;
}

std::string ColorName(COLORREF clr) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "RGB(%u, %u, %u)", GetRValue(clr), GetGValue(clr),
                  GetBValue(clr));
    return buf;
}
