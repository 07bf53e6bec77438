/*
 * Judges a captured dialog image against colours worked out here rather than against a stored
 * picture. One check redraws the caption off screen to learn which pixels its letters cover, then
 * expects the letter colour there and the repeated tile elsewhere. The other compares the screen
 * with a list of frame pixels around the control's top-left corner. Both place the control with
 * RectInParent, count the mismatches and word just the first.
 */
#include "support/Caption.h"

#include <cstdio>
#include <vector>

COLORREF Stone(int x, int y) {
    const Image& tile = TileImage();
    // A C++ remainder takes the sign of its dividend, so the tile size is added and the remainder
    // taken again: in a tile 64 wide, x = -1 gives -1, then 63.
    return tile.At(((x % tile.cx) + tile.cx) % tile.cx, ((y % tile.cy) + tile.cy) % tile.cy);
}

namespace {

std::string Where(int x, int y, COLORREF is, COLORREF expected) {
    char szWhere[32];
    std::snprintf(szWhere, sizeof szWhere, "(%d, %d) is ", x, y);
    return szWhere + ColorName(is) + ", expected " + ColorName(expected);
}

}  // namespace

CaptionLook LookAtCaption(const Image& screen, HWND hDlg, HWND hGroup, COLORREF clrLetters) {
    CaptionLook look;
    char szText[128] = {};
    ::GetWindowTextA(hGroup, szText, sizeof szText);
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(hGroup, WM_GETFONT, 0, 0));

    // Where the letters fall: the caption drawn white on black, centred in the block.
    HDC hdcScreen = ::GetDC(nullptr);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    HGDIOBJ hOldFont = ::SelectObject(hdc, hFont);
    RECT rcText = {0, 0, 0, 0};
    ::DrawTextA(hdc, szText, -1, &rcText, DT_CALCRECT | DT_SINGLELINE);
    const int cx = rcText.right + 4;
    const int cy = rcText.bottom;
    look.cyText = cy;
    HBITMAP hbm = ::CreateCompatibleBitmap(hdcScreen, cx, cy);
    HGDIOBJ hOldBitmap = ::SelectObject(hdc, hbm);
    ::PatBlt(hdc, 0, 0, cx, cy, BLACKNESS);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, RGB(255, 255, 255));
    RECT rcBlock = {0, 0, cx, cy};
    ::DrawTextA(hdc, szText, -1, &rcBlock, DT_CENTER | DT_SINGLELINE);
    Image mask = CaptureDC(hdc, cx, cy);
    ::SelectObject(hdc, hOldBitmap);
    ::SelectObject(hdc, hOldFont);
    ::DeleteObject(hbm);
    ::DeleteDC(hdc);
    ::ReleaseDC(nullptr, hdcScreen);

    RECT rc = RectInParent(hDlg, hGroup);
    look.rcBlock = {rc.left + 10, rc.top, rc.left + 10 + cx, rc.top + cy};
    for (int j = 0; j < cy; ++j) {
        for (int i = 0; i < cx; ++i) {
            const int x = look.rcBlock.left + i, y = look.rcBlock.top + j;
            // Any shade but black is a letter, so a smoothed edge is also expected in the full
            // letter colour.
            const bool bLetter = mask.At(i, j) != RGB(0, 0, 0);
            const COLORREF expected = bLetter ? clrLetters : Stone(x, y);
            // No RGB value equals CLR_INVALID, so a block pixel outside the image counts as wrong.
            const COLORREF is = screen.Contains(x, y) ? screen.At(x, y) : CLR_INVALID;
            look.nLetters += bLetter && is == clrLetters;
            if (is != expected && look.nWrong++ == 0) {
                look.first = Where(x, y, is, expected);
            }
        }
    }
    return look;
}

int FrameCornerDifferences(const Image& screen, HWND hDlg, HWND hGroup, int half,
                           std::string* pFirst) {
    const RECT rc = RectInParent(hDlg, hGroup);
    struct Pixel {
        int x, y;
        COLORREF clr;
    };
    std::vector<Pixel> pixels;
    const COLORREF kLines[3] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(0, 0, 0)};
    for (int x = 0; x < 10; ++x) {
        pixels.push_back({x, half - 1, Stone(rc.left + x, rc.top + half - 1)});
    }
    // Line k starts k pixels in and k down. Both runs hold the corner (k, half + k), so a wrong
    // corner counts twice.
    for (int k = 0; k < 3; ++k) {
        for (int x = k; x < 10; ++x) {
            pixels.push_back({x, half + k, kLines[k]});
        }
        for (int y = half + k; y < half + 12; ++y) {
            pixels.push_back({k, y, kLines[k]});
        }
    }
    int nWrong = 0;
    for (const Pixel& p : pixels) {
        const int x = rc.left + p.x, y = rc.top + p.y;
        const COLORREF is = screen.Contains(x, y) ? screen.At(x, y) : CLR_INVALID;
        if (is != p.clr && nWrong++ == 0) {
            *pFirst = "control " + Where(p.x, p.y, is, p.clr);
        }
    }
    return nWrong;
}
