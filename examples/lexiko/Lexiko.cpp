// Lexiko: a glossary's settings dialog in Greek and Cyrillic, a program built for Unicode (as a
// Visual Studio project is by default), tiled with its own papyrus, with Velmora's custom group
// box on it: the box's caption shows its letters as the system's group box does, the papyrus
// going on behind them.
#include <velmora/CustomGroupBox.h>
#include <velmora/TiledDialog.h>
#include <velmora/WinApp.h>

#include "resource.h"

class CGlossaryDialog : public CTiledDialog {
public:
    CGlossaryDialog()
        : CTiledDialog(IDB_PAPYRUS, IDD_GLOSSARY, nullptr), m_ctlScripts(IDB_PAPYRUS) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CTiledDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_SCRIPTS_GROUP, m_ctlScripts);
    }

    CCustomGroupBox m_ctlScripts;
};

class CLexikoApp : public CWinApp {
public:
    BOOL InitInstance() override {
        CGlossaryDialog dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        return FALSE;  // the dialog has closed: no message loop
    }
};

CLexikoApp theApp;

// The entry of a Unicode program (MinGW links it with -municode).
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    return AfxWinMain(hInstance);
}
