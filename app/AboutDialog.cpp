#include "app/AboutDialog.h"

#include "resource.h"

CAboutDialog::CAboutDialog() : CTiledDialog(IDB_TILE, IDD_ABOUTBOX, nullptr) {}

// Nothing of its own: "OK", Escape and the close box are the dialog's usual handling.
BEGIN_MESSAGE_MAP(CAboutDialog, CTiledDialog)
END_MESSAGE_MAP()
