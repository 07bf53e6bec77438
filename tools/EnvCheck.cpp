// Checks, inside a Wine session, what every picture of the program depends on: Wine can open
// windows on the display, the dialog font resolves to Wine's raster "MS Sans Serif", 13 pixels
// high at 96 dpi, and the display keeps every colour exactly. Prints nothing and exits 0 when
// all holds; otherwise prints one line, the cause and the remedy, and exits 1.
//   EnvCheck [--user-display]
// On the user's own display the program runs at any depth: a display that does not keep
// colours exactly is then only reported, and the status is 0.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kDensity = 96;
constexpr int kFontHeight = 13;  // sserife.fon's 8-point face at 96 dpi

int Fail(const char* what) {
    std::printf("%s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool bUserDisplay = argc > 1 && std::strcmp(argv[1], "--user-display") == 0;

    // Wine that cannot open the X display still hands out a screen DC, of its null driver,
    // and fails only when a window is made.
    HWND hwndProbe = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                       nullptr, nullptr);
    HDC hdcScreen = hwndProbe != nullptr ? ::GetDC(nullptr) : nullptr;
    if (hwndProbe != nullptr) {
        ::DestroyWindow(hwndProbe);
    }
    if (hdcScreen == nullptr) {
        char szDisplay[256] = "(none)";
        ::GetEnvironmentVariableA("DISPLAY", szDisplay, sizeof szDisplay);
        char szLine[512];
        std::snprintf(szLine, sizeof szLine,
                      "Wine cannot open windows on the display %s (X refused it, or it is not "
                      "there): check DISPLAY and XAUTHORITY, or run without DISPLAY to get a "
                      "private display",
                      szDisplay);
        return Fail(szLine);
    }
    const int nDensity = ::GetDeviceCaps(hdcScreen, LOGPIXELSY);
    const int nBits = ::GetDeviceCaps(hdcScreen, BITSPIXEL);

    // The font as the dialog manager makes it for an 8-point DS_SETFONT template.
    LOGFONTA lf{};
    lf.lfHeight = -::MulDiv(8, nDensity, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT hFont = ::CreateFontIndirectA(&lf);
    HGDIOBJ hOld = ::SelectObject(hdcScreen, hFont);
    char szFace[LF_FACESIZE] = {};
    ::GetTextFaceA(hdcScreen, LF_FACESIZE, szFace);
    TEXTMETRICA tm{};
    ::GetTextMetricsA(hdcScreen, &tm);
    ::SelectObject(hdcScreen, hOld);
    ::DeleteObject(hFont);

    // A colour no reduced depth keeps, through a bitmap of the display's own format.
    const COLORREF clrProbe = RGB(0x13, 0x57, 0x9B);
    HDC hdcMem = ::CreateCompatibleDC(hdcScreen);
    HBITMAP hbm = ::CreateCompatibleBitmap(hdcScreen, 1, 1);
    HGDIOBJ hbmOld = ::SelectObject(hdcMem, hbm);
    ::SetPixel(hdcMem, 0, 0, clrProbe);
    const COLORREF clrBack = ::GetPixel(hdcMem, 0, 0);
    ::SelectObject(hdcMem, hbmOld);
    ::DeleteObject(hbm);
    ::DeleteDC(hdcMem);
    ::ReleaseDC(nullptr, hdcScreen);

    char szLine[512];
    const bool bRaster = (tm.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) == 0;
    if (std::strcmp(szFace, "MS Sans Serif") != 0 || !bRaster) {
        std::snprintf(szLine, sizeof szLine,
                      "Wine's fonts are not in use: \"MS Sans Serif\" resolves to %s \"%s\", not "
                      "Wine's raster face; reinstall fonts-wine (apt-get install --reinstall "
                      "fonts-wine), or make clean if the prefix has fonts of its own",
                      bRaster ? "the raster" : "the scalable", szFace);
        return Fail(szLine);
    }
    if (nDensity != kDensity) {
        std::snprintf(szLine, sizeof szLine,
                      "the Wine prefix's screen density is %d dpi, not %d: remove the prefix "
                      "(make clean) so that it is made anew",
                      nDensity, kDensity);
        return Fail(szLine);
    }
    if (tm.tmHeight != kFontHeight) {
        std::snprintf(szLine, sizeof szLine,
                      "\"MS Sans Serif\" 8 pt is %ld pixels high, not %d: Wine's sserife.fon is "
                      "not the one fonts-wine installs; reinstall fonts-wine",
                      static_cast<long>(tm.tmHeight), kFontHeight);
        return Fail(szLine);
    }
    if (nBits < 24 || clrBack != clrProbe) {
        if (bUserDisplay) {
            std::printf(
                "the display has %d bits per pixel: the program runs there, but its "
                "colours are not exact (the tests and pictures use a private display)\n",
                nBits);
            return 0;
        }
        std::snprintf(szLine, sizeof szLine,
                      "the display has %d bits per pixel and does not keep colours exactly: "
                      "use a 24-bit display, or run without DISPLAY to get a private one",
                      nBits);
        return Fail(szLine);
    }
    return 0;
}
