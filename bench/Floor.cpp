/*
 * Subclasses a system group box and gives it an empty paint.
 */
#include "Floor.h"

#include "BenchWindow.h"

CBoxFloor::CBoxFloor(HWND hParent, const RECT& rc, const char* pszCaption, HFONT hFont, int nID) {
    SubclassWindow(CreateGroupBox(hParent, rc, pszCaption, hFont, nID));
}

BEGIN_MESSAGE_MAP(CBoxFloor, CCustomGroupBox)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CBoxFloor::OnPaint() {
    // Beginning the paint validates the window; without it WM_PAINT would keep coming.
    CPaintDC dc(this);
}
