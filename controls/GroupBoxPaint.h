// The custom group box's paint, as its steps: what it gathered from its window, laid out, the
// caption surface composed (the stone, the colour the parent gives, the text), the frames drawn,
// and the surface copied over the frame's top. Not installed.
#pragma once

#include <velmora/Win32.h>

#include <string>

#include <velmora/Gdi.h>
#include <velmora/Tile.h>

// What a paint needs of the control, read from its window at every paint.
struct GroupBoxState {
    HWND hWnd = nullptr;          // the control, which the colour request names
    HWND hParent = nullptr;       // asked for the text colour; null: nobody
    HFONT hFont = nullptr;        // the control's font; null: the default GUI font
    std::wstring strCaption;      // as the window holds it
    CRect rcClient;               // the control's client area
    CPoint ptInParent;            // the client origin's place in the parent's client area
    DWORD dwStyle = 0;            // its alignment and its enabled state
    bool bHideAccessKey = false;  // the keyboard cues are hidden (asked only for an "&")
};

// The frames and the caption block of the box on dc, in dc's logical units, over the stone of
// the tile as the parent tiles it from its client origin.
void PaintGroupBox(CDC& dc, const GroupBoxState& state, const CTile& tile);
