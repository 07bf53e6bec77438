// The least paint of the custom group box's design: what any paint that composes the caption
// off-screen over the parent's stone, making and releasing its objects within the paint, must
// do, and nothing more. One copy of the control's font, one memory DC, one DIB section, the
// stone filled with a pattern brush, the colour asked of the parent, the caption drawn, three
// frames, one copy onto the control, everything released; and the caption (as wide text),
// place, enabled state, style and keyboard cues read once each, and the glyph metrics of the
// caption's first and last letter, by which the box widens its block for italic letters. It paints
// what the box paints on a plain window DC (the bench checks that pixel for pixel) and nothing of
// what the box does for printing into mapped, mirrored or transformed DCs; the box is measured
// against it.
#pragma once

#include <windows.h>

#include <velmora/Gdi.h>
#include <velmora/Tile.h>

class CLimitBox {
public:
    // A hidden child of the tiled parent at rc (in its client area), with that caption; the font
    // is borrowed and must outlive it. It answers WM_GETFONT with it, as a control does.
    CLimitBox(HWND hParent, const RECT& rc, const char* pszCaption, HFONT hFont);
    ~CLimitBox();
    CLimitBox(const CLimitBox&) = delete;
    CLimitBox& operator=(const CLimitBox&) = delete;

    HWND Handle() const { return m_hWnd; }

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept;
    void Paint(HDC hdc);

    // Data members
    HWND m_hWnd = nullptr;
    HFONT m_hFont;
    CTile m_tile;  // kept between paints, as the box keeps it
};
