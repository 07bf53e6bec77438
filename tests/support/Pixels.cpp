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
        img.px[i] = RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
    }
    return img;
}

}  // namespace

Image CaptureDC(HDC hdcSrc, int cx, int cy) {
    if (cx <= 0 || cy <= 0) {
        return Image{};
    }
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HDC hdcMem = ::CreateCompatibleDC(hdcSrc);
    HBITMAP hbm = ::CreateDIBSection(hdcSrc, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hdcMem, hbm);
    ::BitBlt(hdcMem, 0, 0, cx, cy, hdcSrc, 0, 0, SRCCOPY);
    ::GdiFlush();
    Image img = FromDib(pBits, cx, cy);
    ::SelectObject(hdcMem, hOld);
    ::DeleteObject(hbm);
    ::DeleteDC(hdcMem);
    return img;
}

void PumpMessages() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

void PaintNow(HWND hWnd) {
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    ::GdiFlush();
}

Image CaptureClientRect(HWND hWnd, const RECT& rc) {
    PaintNow(hWnd);
    HDC hdcWindow = ::GetDC(hWnd);
    HDC hdcMem = ::CreateCompatibleDC(hdcWindow);
    int cx = rc.right - rc.left;
    int cy = rc.bottom - rc.top;
    Image img;
    if (cx > 0 && cy > 0) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = cx;
        bi.bmiHeader.biHeight = -cy;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        HBITMAP hbm = ::CreateDIBSection(hdcWindow, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        HGDIOBJ hOld = ::SelectObject(hdcMem, hbm);
        ::BitBlt(hdcMem, 0, 0, cx, cy, hdcWindow, rc.left, rc.top, SRCCOPY);
        ::GdiFlush();
        img = FromDib(pBits, cx, cy);
        ::SelectObject(hdcMem, hOld);
        ::DeleteObject(hbm);
    }
    ::DeleteDC(hdcMem);
    ::ReleaseDC(hWnd, hdcWindow);
    return img;
}

Image CaptureClient(HWND hWnd) {
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    return CaptureClientRect(hWnd, rc);
}

Image LoadBitmapImage(HINSTANCE hModule, UINT nID) {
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

std::string ColorName(COLORREF clr) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "RGB(%u, %u, %u)", GetRValue(clr), GetGValue(clr),
                  GetBValue(clr));
    return buf;
}
