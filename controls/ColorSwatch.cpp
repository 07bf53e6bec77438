#include <velmora/ColorSwatch.h>

#include <velmora/ColorDialog.h>

BEGIN_MESSAGE_MAP(CColorSwatch, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

BOOL CColorSwatch::OnEraseBkgnd(CDC* pDC) {
    CRect rc;
    GetClientRect(rc);
    pDC->FillSolidRect(rc, m_clrColor);
    return TRUE;
}

void CColorSwatch::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(rc);
    // Raised outer edge, light grey ring, sunken inner edge. The inside is left to the
    // erase, so a new colour shows only after an invalidation with erase.
    dc.Draw3dRect(rc, RGB(255, 255, 255), RGB(0, 0, 0));
    rc.InflateRect(-1, -1);
    dc.Draw3dRect(rc, RGB(192, 192, 192), RGB(192, 192, 192));
    rc.InflateRect(-1, -1);
    dc.Draw3dRect(rc, RGB(0, 0, 0), RGB(255, 255, 255));
}

void CColorSwatch::OnLButtonDblClk(UINT, CPoint) {
    // The static's own handling tells an SS_NOTIFY parent about the double-click.
    Default();

    CColorDialog dlg(m_clrColor, 0, nullptr);
    if (m_pCustColors != nullptr) {
        dlg.m_cc.lpCustColors = m_pCustColors;
    } else {
        // The framework's own colours are shown but may not be redefined.
        dlg.m_cc.Flags |= CC_PREVENTFULLOPEN;
    }
    if (dlg.DoModal() == IDCANCEL) {
        return;
    }

    m_clrColor = dlg.m_cc.rgbResult;
    InvalidateRect(nullptr, TRUE);

    NMCOLORSWATCH nm{};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = CSN_COLORCHANGED;
    nm.clrColor = m_clrColor;
    // Without a parent there is nobody to tell; the colour is kept all the same.
    if (CWnd* pParent = GetParent()) {
        pParent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    }
}
