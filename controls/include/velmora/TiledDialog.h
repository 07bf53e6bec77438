// A dialog whose client area is covered by a repeated bitmap, and on which the controls
// that ask for colours draw their text straight onto it in one text colour.
// The bitmap is loaded when the object is made, released when its window is destroyed, and
// loaded again when the object gets its next window (a second DoModal); while it has none
// (it could not be loaded), the dialog paints its ordinary colour. From its window's first
// erase it also holds a pattern brush of the bitmap, for every later erase, released with the
// bitmap.
#pragma once

#include <velmora/Dialog.h>
#include <velmora/Tile.h>

class CTiledDialog : public CDialog {
public:
    CTiledDialog(UINT nBitmapID, UINT nIDTemplate, CWnd* pParent);

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* pDC);
    void PreSubclassWindow() override;

    COLORREF m_clrText;  // the one text colour of the controls that ask

    DECLARE_MESSAGE_MAP()

private:
    CTile m_tile;             // with its brush, released when the window is destroyed
    CBrushHandle m_brHollow;  // the stock hollow brush
};
