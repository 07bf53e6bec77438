// A group box that paints itself: three nested one-pixel frames, and a caption composed
// off-screen over the parent's tiled background, so the stone runs on behind the letters.
//
// What it needs of its parent and its window:
// - the parent tiles bitmap 129 from its client origin over its whole client area and does
//   not clip its children (no WS_CLIPCHILDREN): the box paints only its frames and caption
//   block, and the parent's background shows everywhere else inside it;
// - the parent answers WM_CTLCOLORBTN by setting the text colour of the DC it gets (brush
//   and background mode are not used);
// - the control has a font (WM_SETFONT); without one it uses the default GUI font.
// Between paints it keeps only the tile and its size; the enabled state, caption, font and
// text colour are read at every paint. The tile is released when the window is destroyed and
// loaded again when the object is attached to its next window; while it has none (it could
// not be loaded), the box paints on the dialog colour, as the tiled dialog does.
// Messages on which the button itself would draw (focus, pushed state, enable, text, font, UI
// state) are kept off the screen and repaint the box and the parent's background under it
// instead; so does any move or resize in the parent (no bits are copied). WM_PRINTCLIENT
// prints what a paint shows, clipped to the control, in the DC's own units.
#pragma once

#include "Wnd.h"

class CCustomGroupBox : public CButton {
public:
    CCustomGroupBox();

protected:
    void OnPaint();
    void OnEnable(BOOL bEnable);
    void OnDestroy();
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnWindowPosChanging(WPARAM wParam, LPARAM lParam);
    LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);

    // A new window: the tile comes back if an earlier window released it.
    void PreSubclassWindow() override;

    // Data members
    CBitmap m_bmpTile;  // the tile the parent repeats; released when the window is destroyed
    int m_cxTile = 0;   // 0 while there is no tile
    int m_cyTile = 0;

private:
    // The frames and the caption, on the control's paint DC or on a DC given to print into.
    void Paint(CDC& dc);
    // The button's own handling of a message on which it draws, held off the screen
    // (ButtonDrawHold.h); with a parent on another thread not held, and repainted over before
    // it returns.
    LRESULT OnHeldDefault(WPARAM wParam, LPARAM lParam);
    void CopyControlFont(CFont& font) const;
    CRect InParent(CRect rcOnScreen) const;
    // The parent repaints its background under the control's window, and so the control.
    void RepaintOverParent();

    DECLARE_MESSAGE_MAP()
};
