// The application: runs the main dialog and ends.
#pragma once

#include "WinApp.h"

class CDemoApp : public CWinApp {
public:
    CDemoApp();
    ~CDemoApp() override = default;

    DECLARE_MESSAGE_MAP()

    BOOL InitInstance() override;
};

extern CDemoApp theApp;
