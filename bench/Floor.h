// The floor of the custom box's paint: a custom box whose paint is empty. Its window is a
// button subclassed by the same class, so a paint of it costs what any paint of the box costs
// before the box's own work (invalidate, the erase, dispatch through the framework and the
// message map, BeginPaint, EndPaint) and nothing more; a paint of the box less the floor's,
// timed in the same round, is the box's own work. The floor of the bench's own windows is
// CBenchWindow itself (BenchWindow.h).
#pragma once

#include <windows.h>

#include <velmora/CustomGroupBox.h>

class CBoxFloor : public CCustomGroupBox {
public:
    // A hidden button group box, child of hParent at rc with that caption and font.
    CBoxFloor(HWND hParent, const RECT& rc, const char* pszCaption, HFONT hFont, int nID);

    HWND Handle() const { return m_hWnd; }

protected:
    // Found before the box's own entry: the paint begins and ends, and draws nothing.
    void OnPaint();

    DECLARE_MESSAGE_MAP()
};
