/*
 * Puts a recorder in front of the dialogs' WM_CTLCOLOR handling. Each OnCtlColor logs the request
 * before anything is set on the DC, then passes it to the base class, whose brush is returned.
 * CTestTiledDialog can instead answer button requests itself.
 */
#include "support/TestDialogs.h"

#include "resource.h"

void CtlColorLog::Record(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    ++nRequests;
    hFrom = pWnd != nullptr ? pWnd->m_hWnd : nullptr;
    nFromCustomGroup += hFrom != nullptr && ::GetDlgCtrlID(hFrom) == IDC_CUSTOM_GROUP;
    nKind = nCtlColor;
    nDcType = ::GetObjectType(pDC->m_hDC);
    BITMAP bm{};
    // Cleared first, so that a DC without a readable bitmap doesn't show the size from an earlier
    // request.
    sizeBitmap = SIZE{0, 0};
    if (::GetObjectA(::GetCurrentObject(pDC->m_hDC, OBJ_BITMAP), sizeof bm, &bm) == sizeof bm) {
        sizeBitmap = SIZE{bm.bmWidth, bm.bmHeight};
    }
    // Only a memory DC is read back; for other kinds, surface keeps the last capture.
    if (bCapture && nDcType == OBJ_MEMDC) {
        surface = CaptureDC(pDC->m_hDC, RECT{0, 0, sizeBitmap.cx, sizeBitmap.cy});
    }
}

CTestTiledDialog::CTestTiledDialog(UINT nIDTemplate, UINT nBitmapID)
    : CTiledDialog(nBitmapID, nIDTemplate, nullptr) {}

HBRUSH CTestTiledDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    m_log.Record(pDC, pWnd, nCtlColor);
    if (m_clrOwnBackground != CLR_INVALID && nCtlColor == CTLCOLOR_BTN) {
        pDC->SetTextColor(m_clrText);
        ::SetBkColor(pDC->GetSafeHdc(), m_clrOwnBackground);
        // The null brush paints nothing, so what lies behind the button stays.
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return CTiledDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

BEGIN_MESSAGE_MAP(CTestTiledDialog, CTiledDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CTestMainDialog::CTestMainDialog() : CMainDialog(nullptr) {}

HBRUSH CTestMainDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    m_log.Record(pDC, pWnd, nCtlColor);
    return CMainDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

BEGIN_MESSAGE_MAP(CTestMainDialog, CMainDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()
