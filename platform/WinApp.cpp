#include <velmora/WinApp.h>

#include <velmora/Wnd.h>

namespace {
CWinApp* g_pApp = nullptr;
}  // namespace

CWinApp::CWinApp(LPCWSTR pszAppName) : m_pszAppName(pszAppName) {
    g_pApp = this;
}

CWinApp::~CWinApp() {
    // If another application object has registered since, its pointer stays.
    if (g_pApp == this) {
        g_pApp = nullptr;
    }
}

int CWinApp::Run() {
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return ExitInstance();
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
}

void CWinApp::OnHelp() {
    CWnd* pMain = AfxGetMainWnd();
    ::MessageBoxW(pMain != nullptr ? pMain->m_hWnd : nullptr,
                  L"No help is available for this program.",
                  m_pszAppName != nullptr ? m_pszAppName : L"Help", MB_OK | MB_ICONINFORMATION);
}

CWinApp* AfxGetApp() {
    return g_pApp;
}

CWnd* AfxGetMainWnd() {
    return g_pApp != nullptr ? g_pApp->m_pMainWnd : nullptr;
}

int AfxWinMain(HINSTANCE hInstance) {
    AfxSetInstanceHandle(hInstance);
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr) {
        return -1;
    }
    pApp->m_hInstance = hInstance;
    if (!pApp->InitInstance()) {
        // A main window made before InitInstance failed is destroyed while the application object
        // is still there.
        if (CWnd* pMain = pApp->m_pMainWnd; pMain != nullptr) {
            pMain->DestroyWindow();
        }
        return pApp->ExitInstance();
    }
    return pApp->Run();
}
