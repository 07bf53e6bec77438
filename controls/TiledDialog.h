// A dialog whose client area is covered by a repeated bitmap, and on which the controls
// that ask for colours draw their text straight onto it in one text colour.
#pragma once

#include "Dialog.h"

class CTiledDialog : public CDialog {
public:
    CTiledDialog(UINT nBitmapID, UINT nIDTemplate, CWnd* pParent);

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* pDC);

    UINT m_nBitmapID;
    CBitmap m_bmpTile;  // released when the window is destroyed
    int m_cxTile = 0;   // 0 when the bitmap could not be loaded
    int m_cyTile = 0;
    CBrush m_brHollow;  // the stock hollow brush
    COLORREF m_clrText;

    DECLARE_MESSAGE_MAP()
};
