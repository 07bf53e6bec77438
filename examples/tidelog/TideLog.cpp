// Tide Log: its settings dialog, tiled with the program's own slate, and Velmora's custom group
// box on it, whose caption continues the slate behind its letters.
#include <velmora/CustomGroupBox.h>
#include <velmora/TiledDialog.h>
#include <velmora/WinApp.h>

#include "resource.h"

class CSettingsDialog : public CTiledDialog {
public:
    CSettingsDialog() : CTiledDialog(IDB_SLATE, IDD_SETTINGS, nullptr), m_ctlTides(IDB_SLATE) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CTiledDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_TIDES_GROUP, m_ctlTides);
    }

    CCustomGroupBox m_ctlTides;
};

class CTideLogApp : public CWinApp {
public:
    BOOL InitInstance() override {
        CSettingsDialog dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        return FALSE;  // the dialog has closed: no message loop
    }
};

CTideLogApp theApp;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    return AfxWinMain(hInstance);
}
