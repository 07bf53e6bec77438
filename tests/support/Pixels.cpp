/*
 * Turns what GDI has drawn into plain arrays of colours. The capture functions paint what is
 * pending, copy the source with BitBlt into a 32-bit DibSurface, and read that surface's memory
 * into an Image. Going through one known format makes the pixel layout the same whatever the
 * source's depth.
 */
#include "support/Pixels.h"

#include <cstdio>

namespace {

Image FromDib(const void* pBits, int cx, int cy) {
    Image img;
    img.cx = cx;
    img.cy = cy;
    img.px.resize(static_cast<size_t>(cx) * cy);
    const auto* p = static_cast<const DWORD*>(pBits);
    for (size_t i = 0; i < img.px.size(); ++i) {
        DWORD bgra = p[i];
        // A 32-bit DIB pixel holds blue in its lowest byte, a COLORREF red. The pixel 0x00112233
        // thus becomes RGB(0x11, 0x22, 0x33), stored as 0x00332211.
        img.px[i] = RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
    }
    return img;
}

}  // namespace

DibSurface::DibSurface(int cx, int cy) : m_cx(cx), m_cy(cy) {
    HDC hdcScreen = ::GetDC(nullptr);
    m_hdc = ::CreateCompatibleDC(hdcScreen);
    // With an empty size no bitmap is made and m_pBits stays null, which Read answers with an
    // empty Image.
    if (cx > 0 && cy > 0) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = cx;
        bi.bmiHeader.biHeight = -cy;  // top row first
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        m_hbm = ::CreateDIBSection(hdcScreen, &bi, DIB_RGB_COLORS, &m_pBits, nullptr, 0);
        // The previous bitmap is kept so that the destructor can select it back: a bitmap must not
        // be deleted while it is selected into a DC.
        m_hOld = ::SelectObject(m_hdc, m_hbm);
    }
    ::ReleaseDC(nullptr, hdcScreen);
}

DibSurface::~DibSurface() {
    if (m_hbm != nullptr) {
        ::SelectObject(m_hdc, m_hOld);
        ::DeleteObject(m_hbm);
    }
    ::DeleteDC(m_hdc);
}

Image DibSurface::Read() const {
    if (m_pBits == nullptr) {
        return Image{};
    }
    ::GdiFlush();
    return FromDib(m_pBits, m_cx, m_cy);
}

Image CaptureDC(HDC hdcSrc, int cx, int cy) {
    DibSurface surface(cx, cy);
    ::BitBlt(surface.Dc(), 0, 0, cx, cy, hdcSrc, 0, 0, SRCCOPY);
    return surface.Read();
}

void PumpMessages() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Without RDW_INVALIDATE this paints only what is already invalid. The final flush pushes out
// batched drawing before the window is read.
void PaintNow(HWND hWnd) {
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    ::GdiFlush();
}

Image CaptureClientRect(HWND hWnd, const RECT& rc) {
    PaintNow(hWnd);
    int cx = rc.right - rc.left;
    int cy = rc.bottom - rc.top;
    DibSurface surface(cx, cy);
    HDC hdcWindow = ::GetDC(hWnd);
    ::BitBlt(surface.Dc(), 0, 0, cx, cy, hdcWindow, rc.left, rc.top, SRCCOPY);
    ::ReleaseDC(hWnd, hdcWindow);
    return surface.Read();
}

Image CaptureClient(HWND hWnd) {
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    return CaptureClientRect(hWnd, rc);
}

Image LoadBitmapImage(HINSTANCE hModule, UINT nID) {
    // LR_CREATEDIBSECTION keeps the colours stored in the resource instead of converting them to
    // the display's format.
    HBITMAP hbm = static_cast<HBITMAP>(
        ::LoadImageA(hModule, MAKEINTRESOURCEA(nID), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (hbm == nullptr) {
        return Image{};
    }
    BITMAP bm{};
    ::GetObjectA(hbm, sizeof bm, &bm);
    HDC hdcScreen = ::GetDC(nullptr);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    HGDIOBJ hOld = ::SelectObject(hdc, hbm);
    Image img = CaptureDC(hdc, bm.bmWidth, bm.bmHeight);
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    ::ReleaseDC(nullptr, hdcScreen);
    ::DeleteObject(hbm);
    return img;
}

const Image& TileImage() {
    static const Image s_tile = LoadBitmapImage(::GetModuleHandleA(nullptr), 129);
    return s_tile;
}

RECT RectInParent(HWND hParent, HWND hChild) {
    RECT rc;
    ::GetWindowRect(hChild, &rc);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

std::string ColorName(COLORREF clr) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "RGB(%u, %u, %u)", GetRValue(clr), GetGValue(clr),
                  GetBValue(clr));
    return buf;
}
