#include "app/DemoApp.h"

#include "app/MainDialog.h"

CDemoApp theApp;

BEGIN_MESSAGE_MAP(CDemoApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CDemoApp::CDemoApp() : CWinApp(nullptr) {}

BOOL CDemoApp::InitInstance() {
    CMainDialog dlg(nullptr);
    m_pMainWnd = &dlg;
    dlg.DoModal();

    // The dialog has closed: end without a message loop of our own.
    return FALSE;
}
