// The program's dialogs with what the tests look at in reach, and a record of the colour
// requests they answer.
#pragma once

#include <windows.h>

#include <velmora/TiledDialog.h>

#include "app/MainDialog.h"
#include "outside/Image.h"
#include "outside/Window.h"
#include "resource.h"

// Who asked a dialog for colours last, and what the device context it brought held then.
struct CtlColorLog {
    bool bCapture = false;  // whether to read the context's bitmap back
    int nRequests = 0;
    int nFromCustomGroup = 0;  // requests of control 1000: one for each paint of it
    HWND hFrom = nullptr;
    UINT nKind = 0;
    DWORD nDcType = 0;
    SIZE sizeBitmap{};
    Image surface;

    void Record(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
};

// A tiled dialog on one of the tests' templates, of the stone tile unless told otherwise.
class CTestTiledDialog : public CTiledDialog {
public:
    explicit CTestTiledDialog(UINT nIDTemplate, UINT nBitmapID = IDB_TILE);
    using CTiledDialog::m_clrText;
    CtlColorLog m_log;
    // When set, a button's request gets the text colour and this background colour only: the
    // background mode stays as the DC has it.
    COLORREF m_clrOwnBackground = CLR_INVALID;

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()
};

// The program's main dialog, with no parent.
class CTestMainDialog : public CMainDialog {
public:
    CTestMainDialog();
    using CMainDialog::m_acrCustColors;
    using CMainDialog::m_bEnableGroups;
    using CMainDialog::m_clrText;
    using CMainDialog::m_ctlCustomGroup;
    using CMainDialog::m_ctlDefaultGroup;
    using CMainDialog::m_ctlSwatch;
    using CMainDialog::m_hIcon;
    CtlColorLog m_log;

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()
};
