// The About box: the program's icon, name and credits on the same stone as the main dialog.
#pragma once

#include <velmora/TiledDialog.h>

class CAboutDialog : public CTiledDialog {
public:
    CAboutDialog();

protected:
    DECLARE_MESSAGE_MAP()
};
