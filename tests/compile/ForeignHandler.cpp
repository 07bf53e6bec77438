// A dialog's message map as a program writes one. Built with VELMORA_FOREIGN_HANDLER, one entry
// names a handler of another dialog, which would be called on an object of the wrong class: the
// build must stop there. Without it, every entry names a handler of the map's class or a base's,
// and the same map builds.
#include <velmora/Dialog.h>

namespace {

class CAboutBox : public CDialog {
public:
    CAboutBox() : CDialog(100) {}
    void OnCredits() {}
};

class CMainBox : public CDialog {
public:
    CMainBox() : CDialog(101) {}

protected:
    void OnGreet() {}

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainBox, CDialog)
#ifdef VELMORA_FOREIGN_HANDLER
ON_BN_CLICKED(1001, &CAboutBox::OnCredits)
#else
ON_BN_CLICKED(1001, &CMainBox::OnGreet)
#endif
ON_COMMAND(IDCANCEL, &CMainBox::OnCancel)  // the base's handler
END_MESSAGE_MAP()

}  // namespace

// Something for the map to be reached from, so that it is compiled in full.
INT_PTR RunMainBox() {
    CMainBox dlg;
    return dlg.DoModal();
}
