// The floor of a paint: a window whose paint is one BitBlt of a ready bitmap, a copy of what
// another window shows. Its paint is nearly all the fixed cost of getting a paint at all
// (invalidate, dispatch, BeginPaint, EndPaint), which is the machine's; a paint less the
// floor's, timed in the same round, is the painter's own work.
#pragma once

#include <windows.h>

#include <optional>

#include <velmora/Gdi.h>

class CFloor {
public:
    // A hidden child of hParent at rc (in the parent's client area) that shows what hPicture
    // shows now at its client origin.
    CFloor(HWND hParent, const CRect& rc, HWND hPicture);
    ~CFloor();
    CFloor(const CFloor&) = delete;
    CFloor& operator=(const CFloor&) = delete;

    HWND Handle() const { return m_hWnd; }

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept;

    // Data members
    int m_cx;
    int m_cy;
    CMemoryDC m_dcReady;
    CBitmap m_bmpReady;
    std::optional<CSelection<HBITMAP>> m_bmpSelected;  // goes before the bitmap and the DC
    HWND m_hWnd = nullptr;
};
