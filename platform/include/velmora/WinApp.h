// The application object and the framework's entry.
#pragma once

#include <velmora/Win32.h>

#include <velmora/MessageMap.h>
#include <velmora/Module.h>

class CWnd;

// The framework's help command.
constexpr UINT ID_HELP = 0xE146;

class CWinApp : public CCmdTarget {
public:
    // Registers this object as the one application of the process.
    explicit CWinApp(LPCWSTR pszAppName = nullptr);
    ~CWinApp() override;

    // Called once by the framework's entry; FALSE ends the process without a message loop.
    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return 0; }
    // The message loop, for an application whose InitInstance returns TRUE.
    virtual int Run();

    // Icon nIDResource of the resource module at the system's standard icon size; null if absent.
    HICON LoadIcon(UINT nIDResource) const;

    // The framework's handler of ID_HELP. The program ships no help file, so it says so.
    void OnHelp();

    LPCWSTR m_pszAppName;  // the title of the framework's message boxes
    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;  // reset to null when its window or its object is destroyed
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// The framework's entry: runs the application object's start-up and returns the exit code.
int AfxWinMain(HINSTANCE hInstance);
