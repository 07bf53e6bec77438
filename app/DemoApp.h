// The application: runs the main dialog and ends.
#pragma once

#include <velmora/WinApp.h>

class CDemoApp : public CWinApp {
public:
    CDemoApp();

    DECLARE_MESSAGE_MAP()

    BOOL InitInstance() override;
};

extern CDemoApp theApp;
