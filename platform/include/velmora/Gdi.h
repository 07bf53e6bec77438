// Drawing: geometry types, graphics objects and device contexts.
// Ownership lives in the type: CBitmap, CFont and CBrush delete what they hold; CFontHandle and
// CBrushHandle only borrow (a stock object among them). CMemoryDC deletes its DC and CPaintDC
// ends its paint; CDC only borrows.
#pragma once

#include <velmora/Win32.h>

#include <type_traits>
#include <utility>

#include <velmora/Module.h>

class CDC;
class CWnd;

// The fields are set in the constructors' bodies, not by a brace list for the base: clang's
// analyzer does not see a base initialised that way and takes its fields for garbage.
struct CPoint : POINT {
    CPoint() : CPoint(0, 0) {}
    CPoint(int x0, int y0) {
        x = x0;
        y = y0;
    }
};

struct CRect : RECT {
    CRect() : CRect(0, 0, 0, 0) {}
    CRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& rc) : RECT(rc) {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    // Left not past right, top not past bottom.
    void NormalizeRect() {
        if (left > right) {
            std::swap(left, right);
        }
        if (top > bottom) {
            std::swap(top, bottom);
        }
    }
    // A friend of two CRects: C++20 finds no reversed twin to be ambiguous with, and a RECT
    // on either side converts.
    friend bool operator==(const CRect& a, const CRect& b) { return ::EqualRect(&a, &b) != FALSE; }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

template <class H, bool t_bManaged>
class CGdiObjectT {
public:
    CGdiObjectT() = default;
    explicit CGdiObjectT(H h) requires(!t_bManaged) : m_hObject(h) {}
    CGdiObjectT(const CGdiObjectT&) requires(!t_bManaged) = default;
    CGdiObjectT& operator=(const CGdiObjectT&) requires(!t_bManaged) = default;
    ~CGdiObjectT() {
        if constexpr (t_bManaged) {
            DeleteObject();
        }
    }

    operator H() const { return m_hObject; }
    H GetSafeHandle() const { return m_hObject; }

    // Takes h over (an owning wrapper first deletes what it held, unless that is h itself).
    void Attach(H h) {
        if constexpr (t_bManaged) {
            if (m_hObject != h) {
                DeleteObject();
            }
        }
        m_hObject = h;
    }
    H Detach() {
        H h = m_hObject;
        m_hObject = nullptr;
        return h;
    }

    // Deletes the object held (a borrowing wrapper only lets go of it). FALSE when empty.
    BOOL DeleteObject() {
        if (m_hObject == nullptr) {
            return FALSE;
        }
        if constexpr (t_bManaged) {
            ::DeleteObject(m_hObject);
        }
        m_hObject = nullptr;
        return TRUE;
    }

    // Borrows one of the system's stock objects, which nobody deletes.
    BOOL CreateStockObject(int nIndex) requires(!t_bManaged) {
        m_hObject = static_cast<H>(::GetStockObject(nIndex));
        return m_hObject != nullptr;
    }

    // Bitmaps.
    // The bitmap resource nIDResource (its low 16 bits) of the resource module, or of hModule.
    BOOL LoadBitmap(UINT nIDResource) requires(t_bManaged&& std::is_same_v<H, HBITMAP>) {
        return LoadBitmap(AfxGetResourceHandle(), nIDResource);
    }
    BOOL LoadBitmap(HINSTANCE hModule,
                    UINT nIDResource) requires(t_bManaged&& std::is_same_v<H, HBITMAP>) {
        Attach(::LoadBitmapW(hModule, MAKEINTRESOURCEW(nIDResource & 0xFFFF)));
        return m_hObject != nullptr;
    }
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount,
                      const void* lpBits) requires(t_bManaged&& std::is_same_v<H, HBITMAP>) {
        Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
        return m_hObject != nullptr;
    }
    // A top-down 32-bit DIB section of nWidth x nHeight, compatible with pDC; its pixels, one
    // 0x00RRGGBB each, row after row, into *ppBits when asked for, to be written before GDI
    // draws there.
    BOOL CreateDIBSection(
        const CDC* pDC, int nWidth, int nHeight,
        void** ppBits = nullptr) requires(t_bManaged&& std::is_same_v<H, HBITMAP>);
    int GetBitmap(BITMAP* pBitMap) const requires std::is_same_v<H, HBITMAP> {
        return ::GetObjectW(m_hObject, sizeof(BITMAP), pBitMap);
    }

    // Brushes. A pattern brush keeps a copy of the bitmap: the bitmap stays free to use.
    BOOL CreatePatternBrush(HBITMAP hBitmap) requires(t_bManaged&& std::is_same_v<H, HBRUSH>) {
        Attach(::CreatePatternBrush(hBitmap));
        return m_hObject != nullptr;
    }

    // Fonts.
    // Wide, so that a face name of any letters is kept.
    BOOL CreateFontIndirect(const LOGFONTW* lpLogFont) requires(
        t_bManaged&& std::is_same_v<H, HFONT>) {
        Attach(::CreateFontIndirectW(lpLogFont));
        return m_hObject != nullptr;
    }
    int GetLogFont(LOGFONTW* pLogFont) const requires std::is_same_v<H, HFONT> {
        return ::GetObjectW(m_hObject, sizeof(LOGFONTW), pLogFont);
    }

    H m_hObject = nullptr;
};

using CBitmap = CGdiObjectT<HBITMAP, true>;
using CFont = CGdiObjectT<HFONT, true>;
using CFontHandle = CGdiObjectT<HFONT, false>;
using CBrush = CGdiObjectT<HBRUSH, true>;
using CBrushHandle = CGdiObjectT<HBRUSH, false>;

// An object selected into a device context for the life of the guard, which then selects
// back the object it replaced, whichever way the scope is left.
template <class H>
class CSelection {
public:
    CSelection(HDC hdc, H hObject)
        : m_hdc(hdc), m_hOld(static_cast<H>(::SelectObject(hdc, hObject))) {}
    ~CSelection() {
        if (m_hOld != nullptr) {
            ::SelectObject(m_hdc, m_hOld);
        }
    }
    CSelection(const CSelection&) = delete;
    CSelection& operator=(const CSelection&) = delete;

    // Whether the selection took place.
    explicit operator bool() const { return m_hOld != nullptr; }

private:
    HDC m_hdc;
    H m_hOld;
};

// The DC's state (mapping, layout, clip region, selections, colours) kept for the life of the
// guard, then put back, whichever way the scope is left.
class CSavedDC {
public:
    explicit CSavedDC(HDC hdc) : m_hdc(hdc), m_nSaved(::SaveDC(hdc)) {}
    ~CSavedDC() {
        if (m_nSaved != 0) {
            ::RestoreDC(m_hdc, m_nSaved);
        }
    }
    CSavedDC(const CSavedDC&) = delete;
    CSavedDC& operator=(const CSavedDC&) = delete;

private:
    HDC m_hdc;
    int m_nSaved;
};

// A device context borrowed: one that came with a message, or a window's. Nothing here
// releases it; CMemoryDC and CPaintDC are the ones that own theirs.
class CDC {
public:
    CDC() = default;
    explicit CDC(HDC hBorrowed) : m_hDC(hBorrowed) {}
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    ~CDC() = default;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    // Selects a bitmap or a font until the guard goes; keep the guard in a scope that ends
    // before the DC and the object do.
    template <class H, bool M>
    [[nodiscard]] CSelection<H> SelectObject(const CGdiObjectT<H, M>& object) requires(
        std::is_same_v<H, HBITMAP> || std::is_same_v<H, HFONT>) {
        return CSelection<H>(m_hDC, object.m_hObject);
    }

    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop) {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->m_hDC, xSrc, ySrc, dwRop);
    }
    int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
        return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
    }
    int DrawText(LPCWSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
        return ::DrawTextW(m_hDC, lpszString, nCount, lpRect, nFormat);
    }
    // One-pixel frame inside the rectangle: top and left in the first colour, right and
    // bottom (with the top-right and bottom-left pixels) in the second.
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    // Frames one inside the other, each as Draw3dRect draws it: the first along the inside of
    // the rectangle, each next one a pixel further in, in the colours pColors[i] names. The
    // DC's brush is borrowed once for all of them and comes back with its colour.
    void DrawNestedFrames(LPCRECT lpRect, const COLORREF (*pColors)[2], int nFrames);
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    // Fills without selecting the brush into the DC.
    int FillRect(LPCRECT lpRect, const CBrush& brush) {
        return ::FillRect(m_hDC, lpRect, brush.m_hObject);
    }
    // Where a pattern brush's pixel (0, 0) lies, in device units; hands back the old origin.
    CPoint SetBrushOrg(int x, int y) {
        POINT pt = {0, 0};
        ::SetBrushOrgEx(m_hDC, x, y, &pt);
        return CPoint(pt.x, pt.y);
    }

    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    COLORREF SetTextColor(COLORREF clr) { return ::SetTextColor(m_hDC, clr); }
    BOOL LPtoDP(LPPOINT lpPoints, int nCount = 1) const {
        return ::LPtoDP(m_hDC, lpPoints, nCount);
    }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }
    // The clip region narrowed, in logical units.
    int IntersectClipRect(LPCRECT lpRect) {
        return ::IntersectClipRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }

    HDC m_hDC = nullptr;
};

// A memory DC of its own, compatible with another (or with the screen): deleted with the object.
class CMemoryDC : public CDC {
public:
    CMemoryDC() = default;
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;
    ~CMemoryDC() { DeleteDC(); }

    // A new DC compatible with pDC, or with the screen when null; the one held before is deleted.
    BOOL CreateCompatibleDC(const CDC* pDC);
    BOOL DeleteDC();
};

// Painting of a window: BeginPaint on construction, EndPaint (which validates the update
// region) on destruction.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    ~CPaintDC();

    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};

// The header of a top-down 32-bit DIB of nWidth x nHeight, one 0x00RRGGBB a pixel, row after
// row: the format of CreateDIBSection here, and of pixels read with GetDIBits.
inline BITMAPINFO TopDownDibInfo(int nWidth, int nHeight) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = nWidth;
    bi.bmiHeader.biHeight = -nHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

template <class H, bool t_bManaged>
BOOL CGdiObjectT<H, t_bManaged>::CreateDIBSection(
    const CDC* pDC, int nWidth, int nHeight,
    void** ppBits) requires(t_bManaged&& std::is_same_v<H, HBITMAP>) {
    const BITMAPINFO bi = TopDownDibInfo(nWidth, nHeight);
    void* pBits = nullptr;
    Attach(::CreateDIBSection(pDC->m_hDC, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0));
    if (ppBits != nullptr) {
        *ppBits = m_hObject != nullptr ? pBits : nullptr;
    }
    return m_hObject != nullptr;
}
