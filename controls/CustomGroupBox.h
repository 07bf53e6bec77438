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
// text colour are read at every paint. Messages on which the button itself would draw
// (focus, pushed state, enable, text) are kept off the screen and repaint the box instead;
// WM_PRINTCLIENT prints what a paint shows.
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

    // Every default processing of the button passes here.
    LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    // Data members
    CBitmap m_bmpTile;  // the tile the parent repeats; released when the window is destroyed
    int m_cxTile = 0;   // 0 when the bitmap could not be loaded
    int m_cyTile = 0;
    bool m_bHoldingDrawing = false;  // while the button's own handling runs off the screen

private:
    // The frames and the caption, on the control's paint DC or on a DC given to print into.
    void Paint(CDC& dc);
    // Whether the button's own handling of nMsg draws on the control at once.
    static bool DrawsAtOnce(UINT nMsg);
    void RepaintOverParent();

    DECLARE_MESSAGE_MAP()
};
