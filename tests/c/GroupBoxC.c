/* A program of plain Win32, in C and in Unicode, that takes the group box from velmora.dll: a
 * dialog template names the class, the parent tiles its own stone with VelmoraTile_Fill and
 * gives the box the same stone with VGBM_SETTILE. What it shows is read back from the screen and
 * compared, pixel for pixel, with the stone and the letters drawn here by GDI; its texts are read
 * back through the Unicode calls. Each failed check prints a line; the exit code is their count. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include <velmora/velmora.h>

#include "Check.h"
#include "resource.h"

/* The caption block stands this far right of the box's left edge, at its top, and reaches two
 * pixels past the caption's measured extent on each side. */
enum { kCaptionLeft = 10, kCaptionMargin = 2 };

static const COLORREF kTextColor = RGB(255, 224, 64);
static const WCHAR kGreek[] = L"\x03A0\x03AD\x03C4\x03C1\x03B1";
static const WCHAR kCyrillic[] = L"\x041A\x0430\x043C\x0435\x043D\x044C";

/* Pixels as 0x00RRGGBB, top row first. */
typedef struct {
    int cx;
    int cy;
    DWORD* px;
} Image;

static DWORD Rgb(COLORREF clr) {
    return ((DWORD)GetRValue(clr) << 16) | ((DWORD)GetGValue(clr) << 8) | GetBValue(clr);
}

static BITMAPINFO TopDown32(int cx, int cy) {
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof bi);
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

/* The bitmap's own pixels. */
static Image Decode(HBITMAP hbm) {
    Image img = {0, 0, NULL};
    BITMAP bm;
    if (hbm == NULL || GetObjectW(hbm, sizeof bm, &bm) != sizeof bm) {
        return img;
    }
    BITMAPINFO bi = TopDown32(bm.bmWidth, bm.bmHeight);
    img.px = calloc((size_t)bm.bmWidth * (size_t)bm.bmHeight, sizeof(DWORD));
    HDC hdc = GetDC(NULL);
    if (img.px != NULL &&
        GetDIBits(hdc, hbm, 0, (UINT)bm.bmHeight, img.px, &bi, DIB_RGB_COLORS) == bm.bmHeight) {
        img.cx = bm.bmWidth;
        img.cy = bm.bmHeight;
    }
    ReleaseDC(NULL, hdc);
    return img;
}

/* What the screen shows in the rectangle of cx x cy at (x, y). */
static Image Screen(int x, int y, int cx, int cy) {
    Image img = {cx, cy, calloc((size_t)cx * (size_t)cy, sizeof(DWORD))};
    BITMAPINFO bi = TopDown32(cx, cy);
    void* pBits = NULL;
    HDC hdcScreen = GetDC(NULL);
    HDC hdcMem = CreateCompatibleDC(hdcScreen);
    HBITMAP hbm = CreateDIBSection(hdcMem, &bi, DIB_RGB_COLORS, &pBits, NULL, 0);
    HGDIOBJ hOld = SelectObject(hdcMem, hbm);
    BitBlt(hdcMem, 0, 0, cx, cy, hdcScreen, x, y, SRCCOPY);
    GdiFlush();
    if (img.px != NULL && pBits != NULL) {
        CopyMemory(img.px, pBits, (size_t)cx * (size_t)cy * sizeof(DWORD));
    }
    SelectObject(hdcMem, hOld);
    DeleteObject(hbm);
    DeleteDC(hdcMem);
    ReleaseDC(NULL, hdcScreen);
    return img;
}

static int Wrap(int n, int m) {
    int r = n % m;
    return r < 0 ? r + m : r;
}

/* What a parent that tiles pTile from its client origin shows at its client pixel (x, y); the
 * dialog colour without a tile. */
static DWORD Stone(const Image* pTile, int x, int y) {
    if (pTile == NULL || pTile->px == NULL) {
        return Rgb(GetSysColor(COLOR_3DFACE));
    }
    return pTile->px[Wrap(y, pTile->cy) * pTile->cx + Wrap(x, pTile->cx)] & 0xFFFFFF;
}

/* Where hWnd's client origin lies in the client area of hParent. */
static POINT Offset(HWND hWnd, HWND hParent) {
    POINT pt = {0, 0};
    MapWindowPoints(hWnd, hParent, &pt, 1);
    return pt;
}

/* The box's caption block as it must look: the parent's stone under it, the caption in the
 * box's font and the text colour centred on it, drawn by GDI here. Its size comes from the
 * caption's extent. The count of pixels that differ from the stone alone is in *pnLetters. */
static Image ExpectedBlock(HWND hBox, HWND hParent, const Image* pTile, const WCHAR* pszText,
                           int* pnLetters) {
    HFONT hFont = (HFONT)SendMessageW(hBox, WM_GETFONT, 0, 0);
    HDC hdcScreen = GetDC(NULL);
    HDC hdc = CreateCompatibleDC(hdcScreen);
    HGDIOBJ hOldFont = SelectObject(hdc, hFont);
    RECT rc = {0, 0, 0, 0};
    DrawTextW(hdc, pszText, -1, &rc, DT_CALCRECT | DT_SINGLELINE);
    Image img = {rc.right + 2 * kCaptionMargin, rc.bottom, NULL};
    img.px = calloc((size_t)img.cx * (size_t)img.cy, sizeof(DWORD));
    BITMAPINFO bi = TopDown32(img.cx, img.cy);
    DWORD* pBits = NULL;
    HBITMAP hbm = CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, (void**)&pBits, NULL, 0);
    HGDIOBJ hOldBitmap = SelectObject(hdc, hbm);
    const POINT pt = Offset(hBox, hParent);
    for (int y = 0; y < img.cy; ++y) {
        for (int x = 0; x < img.cx; ++x) {
            pBits[y * img.cx + x] = Stone(pTile, pt.x + kCaptionLeft + x, pt.y + y);
        }
    }
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, kTextColor);
    RECT rcBlock = {0, 0, img.cx, img.cy};
    DrawTextW(hdc, pszText, -1, &rcBlock, DT_CENTER | DT_SINGLELINE);
    GdiFlush();
    *pnLetters = 0;
    for (int y = 0; y < img.cy; ++y) {
        for (int x = 0; x < img.cx; ++x) {
            img.px[y * img.cx + x] = pBits[y * img.cx + x] & 0xFFFFFF;
            if (img.px[y * img.cx + x] != Stone(pTile, pt.x + kCaptionLeft + x, pt.y + y)) {
                ++*pnLetters;
            }
        }
    }
    SelectObject(hdc, hOldBitmap);
    SelectObject(hdc, hOldFont);
    DeleteObject(hbm);
    DeleteDC(hdc);
    ReleaseDC(NULL, hdcScreen);
    return img;
}

/* The pixels of the box's caption block on the screen that differ from what it must show;
 * prints the first. */
static int CaptionDiffers(const char* pszWhat, HWND hBox, HWND hParent, const Image* pTile,
                          const WCHAR* pszText) {
    int nLetters = 0;
    Image expected = ExpectedBlock(hBox, hParent, pTile, pszText, &nLetters);
    POINT pt = {kCaptionLeft, 0};
    ClientToScreen(hBox, &pt);
    Image shown = Screen(pt.x, pt.y, expected.cx, expected.cy);
    int nDiffer = 0;
    for (int i = 0; i < expected.cx * expected.cy; ++i) {
        if ((shown.px[i] & 0xFFFFFF) != expected.px[i]) {
            if (nDiffer == 0) {
                printf("%s: caption pixel (%d, %d) is %06lx, expected %06lx\n", pszWhat,
                       i % expected.cx, i / expected.cx, (unsigned long)(shown.px[i] & 0xFFFFFF),
                       (unsigned long)expected.px[i]);
            }
            ++nDiffer;
        }
    }
    /* Letters drawn over the stone, or the comparison shows nothing of the caption. */
    CHECK(nLetters > 20, pszWhat);
    free(expected.px);
    free(shown.px);
    return nDiffer;
}

typedef struct {
    HBITMAP hbmTile; /* the parent's own stone */
    BOOL bSetTile;   /* the box's answer to VGBM_SETTILE */
    BOOL bAttached;  /* VelmoraGroupBox_Attach of the system's group box */
} Parent;

static INT_PTR CALLBACK StoneProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    Parent* pParent = (Parent*)GetWindowLongPtrW(hDlg, DWLP_USER);
    switch (nMsg) {
        case WM_INITDIALOG: {
            pParent = (Parent*)lParam;
            SetWindowLongPtrW(hDlg, DWLP_USER, (LONG_PTR)pParent);
            HINSTANCE hInstance = GetModuleHandleW(NULL);
            pParent->bSetTile = (BOOL)SendDlgItemMessageW(hDlg, IDC_GREEK, VGBM_SETTILE,
                                                          (WPARAM)hInstance, IDB_OWN_TILE);
            pParent->bAttached = VelmoraGroupBox_Attach(GetDlgItem(hDlg, IDC_ATTACHED));
            SendDlgItemMessageW(hDlg, IDC_ATTACHED, VGBM_SETTILE, (WPARAM)hInstance, IDB_OWN_TILE);
            return TRUE;
        }
        case WM_ERASEBKGND: {
            RECT rc;
            GetClientRect(hDlg, &rc);
            VelmoraTile_Fill((HDC)wParam, &rc, pParent->hbmTile);
            SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        case WM_CTLCOLORBTN:
            SetTextColor((HDC)wParam, kTextColor);
            SetBkMode((HDC)wParam, TRANSPARENT);
            return (INT_PTR)GetStockObject(NULL_BRUSH);
        default:
            (void)lParam;
            return FALSE;
    }
}

/* Paints everything that is due, now. */
static void Flush(HWND hDlg) {
    RedrawWindow(hDlg, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    GdiFlush();
}

/* Every pixel of the parent that no child covers shows its stone. */
static int StoneDiffers(HWND hDlg, const Image* pTile) {
    RECT arcChild[16];
    int nChildren = 0;
    for (HWND h = GetWindow(hDlg, GW_CHILD); h != NULL && nChildren < 16;
         h = GetWindow(h, GW_HWNDNEXT)) {
        GetWindowRect(h, &arcChild[nChildren]);
        MapWindowPoints(NULL, hDlg, (POINT*)&arcChild[nChildren], 2);
        ++nChildren;
    }
    RECT rc;
    GetClientRect(hDlg, &rc);
    POINT pt = {0, 0};
    ClientToScreen(hDlg, &pt);
    Image shown = Screen(pt.x, pt.y, rc.right, rc.bottom);
    int nDiffer = 0;
    for (int y = 0; y < rc.bottom; ++y) {
        for (int x = 0; x < rc.right; ++x) {
            POINT ptClient = {x, y};
            BOOL bCovered = FALSE;
            for (int i = 0; i < nChildren && !bCovered; ++i) {
                bCovered = PtInRect(&arcChild[i], ptClient);
            }
            if (!bCovered && (shown.px[y * rc.right + x] & 0xFFFFFF) != Stone(pTile, x, y)) {
                ++nDiffer;
            }
        }
    }
    free(shown.px);
    return nDiffer;
}

static BOOL TextIs(HWND hWnd, const WCHAR* pszText) {
    WCHAR sz[64] = L"";
    GetWindowTextW(hWnd, sz, (int)(sizeof sz / sizeof sz[0]));
    return wcscmp(sz, pszText) == 0 && GetWindowTextLengthW(hWnd) == (int)wcslen(pszText);
}

int main(void) {
    const HINSTANCE hInstance = GetModuleHandleW(NULL);
    const HMODULE hLibrary = GetModuleHandleW(L"velmora.dll");

    CHECK(VelmoraGroupBox_Register(), "the class is registered");
    CHECK(VelmoraGroupBox_Register(), "registering again changes nothing");
    WNDCLASSEXW wc = {sizeof wc, 0, NULL, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL};
    CHECK(GetClassInfoExW(hInstance, VELMORA_GROUPBOX_CLASSW, &wc), "the class serves this module");

    Parent parent = {LoadBitmapW(hInstance, MAKEINTRESOURCEW(IDB_OWN_TILE)), FALSE, FALSE};
    Image tileOwn = Decode(parent.hbmTile);
    HBITMAP hbmDefault = LoadBitmapW(hInstance, MAKEINTRESOURCEW(VELMORA_IDB_TILE));
    Image tileDefault = Decode(hbmDefault);
    CHECK(tileOwn.px != NULL && tileDefault.px != NULL, "the program's two stones decode");

    HWND hDlg = CreateDialogParamW(hInstance, MAKEINTRESOURCEW(IDD_STONE), NULL, StoneProc,
                                   (LPARAM)&parent);
    CHECK(hDlg != NULL, "the template that names the class makes a dialog");
    if (hDlg == NULL) {
        return Verdict();
    }
    HWND hGreek = GetDlgItem(hDlg, IDC_GREEK);
    HWND hDefault = GetDlgItem(hDlg, IDC_DEFAULT_TILE);
    HWND hAttached = GetDlgItem(hDlg, IDC_ATTACHED);
    /* Made by CreateWindowExA, with the module of the library, which has no tile. */
    RECT rcPlain = {210, 70, 290, 120};
    MapDialogRect(hDlg, &rcPlain);
    HWND hPlain =
        CreateWindowExA(0, VELMORA_GROUPBOX_CLASSA, "Plain", WS_CHILD | WS_VISIBLE, rcPlain.left,
                        rcPlain.top, rcPlain.right - rcPlain.left, rcPlain.bottom - rcPlain.top,
                        hDlg, (HMENU)(INT_PTR)IDC_PLAIN, hLibrary, NULL);
    SendMessageW(hPlain, WM_SETFONT, SendMessageW(hGreek, WM_GETFONT, 0, 0), FALSE);
    SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    Flush(hDlg);

    /* The parent's own tiling, and the boxes' captions over the stone they were given. */
    CHECK(StoneDiffers(hDlg, &tileOwn) == 0, "the parent shows its stone, from its client origin");
    CHECK(parent.bSetTile, "VGBM_SETTILE loads the program's bitmap");
    CHECK(IsWindowUnicode(hGreek), "a window of the class is Unicode");
    CHECK(TextIs(hGreek, kGreek), "the template's Greek caption reads back");
    CHECK(CaptionDiffers("Greek", hGreek, hDlg, &tileOwn, kGreek) == 0,
          "the Greek caption over the parent's stone");
    CHECK(CaptionDiffers("default tile", hDefault, hDlg, &tileDefault, L"Default") == 0,
          "without VGBM_SETTILE, the bitmap of the default id of the template's module");
    CHECK(parent.bAttached, "the system's group box is attached");
    CHECK(CaptionDiffers("attached", hAttached, hDlg, &tileOwn, L"Attached") == 0,
          "the attached box paints as a box of the class");
    CHECK(hPlain != NULL && IsWindowUnicode(hPlain) && TextIs(hPlain, L"Plain"),
          "made by CreateWindowExA: Unicode, its ANSI text converted");
    CHECK((GetWindowLongW(hPlain, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX &&
              (SendMessageW(hPlain, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) != 0,
          "a window of the class is a group box whatever type its style named");
    CHECK(CaptionDiffers("no tile", hPlain, hDlg, NULL, L"Plain") == 0,
          "a module without the default bitmap: the dialog colour");

    /* The text round trip, and the new caption on the screen. */
    SetWindowTextW(hGreek, kCyrillic);
    CHECK(TextIs(hGreek, kCyrillic), "the Cyrillic caption reads back");
    Flush(hDlg);
    CHECK(CaptionDiffers("Cyrillic", hGreek, hDlg, &tileOwn, kCyrillic) == 0,
          "the Cyrillic caption over the parent's stone");

    /* The tile message's refusals, and its getter. */
    const HBITMAP hbmBox = (HBITMAP)SendMessageW(hGreek, VGBM_GETTILE, 0, 0);
    CHECK(hbmBox != NULL && hbmBox != parent.hbmTile, "the box holds its own copy of the tile");
    CHECK(!SendMessageW(hGreek, VGBM_SETTILE, (WPARAM)hInstance, 999), "a bitmap the module lacks");
    CHECK(!SendMessageW(hGreek, VGBM_SETTILE, (WPARAM)&g_nFailed, IDB_OWN_TILE),
          "an address that is no module");
    CHECK((HBITMAP)SendMessageW(hGreek, VGBM_GETTILE, 0, 0) == hbmBox,
          "a refused tile leaves the box's own");
    /* A module loaded as a data file or as an image resource: a copy of this program, which is
     * another file than the one running. */
    WCHAR szProgram[MAX_PATH] = L"";
    WCHAR szCopy[MAX_PATH + 8] = L"";
    GetModuleFileNameW(NULL, szProgram, MAX_PATH);
    swprintf(szCopy, sizeof szCopy / sizeof szCopy[0], L"%ls.copy", szProgram);
    CHECK(CopyFileW(szProgram, szCopy, FALSE), "a copy of the program");
    static const DWORD kAsData[] = {LOAD_LIBRARY_AS_DATAFILE, LOAD_LIBRARY_AS_IMAGE_RESOURCE};
    for (size_t i = 0; i < sizeof kAsData / sizeof kAsData[0]; ++i) {
        HMODULE hData = LoadLibraryExW(szCopy, NULL, kAsData[i]);
        CHECK(hData != NULL && hData != hInstance, "the copy loads as data");
        const HBITMAP hbmBefore = (HBITMAP)SendMessageW(hGreek, VGBM_GETTILE, 0, 0);
        CHECK(SendMessageW(hGreek, VGBM_SETTILE, (WPARAM)hData, IDB_OWN_TILE),
              i == 0 ? "a module loaded as a data file" : "a module loaded as an image resource");
        CHECK((HBITMAP)SendMessageW(hGreek, VGBM_GETTILE, 0, 0) != hbmBefore, "its tile taken");
        SendMessageW(hGreek, VGBM_SETTILE, (WPARAM)hInstance, IDB_OWN_TILE);
        FreeLibrary(hData);
    }
    DeleteFileW(szCopy);
    CHECK(SendMessageW(hDefault, VGBM_SETTILE, 0, IDB_OWN_TILE),
          "no module: the module the window was made with");
    Flush(hDlg);
    CHECK(CaptionDiffers("set from its own module", hDefault, hDlg, &tileOwn, L"Default") == 0,
          "the new tile shows at once");

    /* What the attach refuses, and what the fill does without a tile. */
    HWND hPush = GetDlgItem(hDlg, IDC_PUSH);
    CHECK(!VelmoraGroupBox_Attach(NULL), "no window");
    CHECK(!VelmoraGroupBox_Attach(hPush), "a push button");
    CHECK(!VelmoraGroupBox_Attach(hAttached), "a box already");
    CHECK(!VelmoraGroupBox_Attach(hGreek), "a window of the class");

    /* A system's group box attached once it is shown and painted: its look goes at once or with
     * the next paint, the box's takes its place (its tile the default one of the program). */
    RECT rcLate = {150, 90, 205, 135};
    MapDialogRect(hDlg, &rcLate);
    HWND hLate = CreateWindowExW(0, L"BUTTON", L"Late", WS_CHILD | WS_VISIBLE | BS_GROUPBOX,
                                 rcLate.left, rcLate.top, rcLate.right - rcLate.left,
                                 rcLate.bottom - rcLate.top, hDlg, NULL, hInstance, NULL);
    SendMessageW(hLate, WM_SETFONT, SendMessageW(hGreek, WM_GETFONT, 0, 0), FALSE);
    Flush(hDlg);
    CHECK(!GetUpdateRect(hLate, NULL, FALSE), "the system's box painted");
    CHECK(VelmoraGroupBox_Attach(hLate), "attached once shown and painted");
    CHECK(GetUpdateRect(hLate, NULL, FALSE) ||
              CaptionDiffers("attached late", hLate, hDlg, &tileDefault, L"Late") == 0,
          "the attach leaves the box to be repainted");
    Flush(hDlg);
    CHECK(CaptionDiffers("attached late, painted", hLate, hDlg, &tileDefault, L"Late") == 0,
          "then the box shows its own look");

    RECT rc = {0, 0, 4, 4};
    HDC hdcScreen = GetDC(NULL);
    HDC hdcMem = CreateCompatibleDC(hdcScreen);
    HBITMAP hbmMem = CreateCompatibleBitmap(hdcScreen, 4, 4);
    HGDIOBJ hOld = SelectObject(hdcMem, hbmMem);
    CHECK(
        !VelmoraTile_Fill(hdcMem, &rc, NULL) && GetPixel(hdcMem, 3, 3) == GetSysColor(COLOR_3DFACE),
        "no tile: the dialog colour");
    CHECK(!VelmoraTile_Fill(NULL, &rc, parent.hbmTile) && !VelmoraTile_Fill(hdcMem, NULL, NULL),
          "no DC or no rectangle");
    /* An object that is no bitmap: the dialog colour. */
    HBRUSH hbrHatch = CreateHatchBrush(HS_CROSS, RGB(1, 2, 3));
    CHECK(!VelmoraTile_Fill(hdcMem, &rc, (HBITMAP)hbrHatch) &&
              GetPixel(hdcMem, 0, 0) == GetSysColor(COLOR_3DFACE) &&
              GetPixel(hdcMem, 3, 3) == GetSysColor(COLOR_3DFACE),
          "a hatch brush for a bitmap: the dialog colour");
    DeleteObject(hbrHatch);
    /* The tile's pixel (0, 0) at the logical origin, wherever the viewport puts it. */
    SetViewportOrgEx(hdcMem, 1, 2, NULL);
    const RECT rcMoved = {-1, -2, 3, 2};
    CHECK(VelmoraTile_Fill(hdcMem, &rcMoved, parent.hbmTile), "the fill with the viewport moved");
    int nMisplaced = 0;
    for (int y = -2; y < 2; ++y) {
        for (int x = -1; x < 3; ++x) {
            nMisplaced += Rgb(GetPixel(hdcMem, x, y)) != Stone(&tileOwn, x, y);
        }
    }
    CHECK(nMisplaced == 0, "the tile from the logical origin, the viewport moved");
    SetViewportOrgEx(hdcMem, 0, 0, NULL);
    SelectObject(hdcMem, hOld);
    DeleteObject(hbmMem);
    DeleteDC(hdcMem);
    ReleaseDC(NULL, hdcScreen);

    /* The box goes with its window, and its tile with it. */
    const HBITMAP hbmHeld = (HBITMAP)SendMessageW(hGreek, VGBM_GETTILE, 0, 0);
    DestroyWindow(hDlg);
    CHECK(GetObjectType(hbmHeld) == 0, "the box's tile is released with its window");

    DeleteObject(parent.hbmTile);
    DeleteObject(hbmDefault);
    free(tileOwn.px);
    free(tileDefault.px);
    return Verdict();
}
