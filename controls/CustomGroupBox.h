// A group box that paints itself: three nested one-pixel frames, and a caption composed
// off-screen over the parent's tiled background, so the stone runs on behind the letters.
#pragma once

#include "Wnd.h"

class CCustomGroupBox : public CButton {
public:
    CCustomGroupBox();
    ~CCustomGroupBox() override = default;

protected:
    void OnPaint();
    void OnEnable(BOOL bEnable);
    void OnDestroy();

    // Data members
    CBitmap m_bmpTile;  // the tile the parent repeats; released when the window is destroyed
    int m_cxTile = 0;   // 0 when the bitmap could not be loaded
    int m_cyTile = 0;

    DECLARE_MESSAGE_MAP()
};
