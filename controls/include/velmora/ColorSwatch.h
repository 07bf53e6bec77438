// A small colour well: shows one colour inside a three-ring border, lets the user pick
// another by double-clicking, and tells its parent with a WM_NOTIFY.
#pragma once

#include <velmora/Wnd.h>

// The one notification the swatch sends: the user accepted a colour.
constexpr UINT CSN_COLORCHANGED = 0;

// Travels as the NMHDR* of WM_NOTIFY; valid only for the length of the send.
struct NMCOLORSWATCH {
    NMHDR hdr;
    COLORREF clrColor;
};

class CColorSwatch : public CWnd {
public:
    CColorSwatch() = default;

    // Data members, written directly by the owner, who invalidates the swatch after
    // changing the colour.
    COLORREF m_clrColor = 0;
    // 16 custom colours lent to the colour dialog, which may rewrite them; not owned.
    COLORREF* m_pCustColors = nullptr;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnLButtonDblClk(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
