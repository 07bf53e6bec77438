// The About box: the program's icon, name and credits on the same stone as the main dialog.
#pragma once

#include "controls/TiledDialog.h"

class CAboutDialog : public CTiledDialog {
public:
    CAboutDialog();
    ~CAboutDialog() override = default;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
