// The floor of the start-up figures: the main dialog's template shown by the dialog manager
// alone, with none of the program's framework, tiling or controls.
#include <windows.h>

#include "resource.h"

namespace {

INT_PTR CALLBACK BareDialogProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM) {
    if (nMsg == WM_INITDIALOG) {
        return TRUE;
    }
    // The benchmark closes the window as it closes the program's, with WM_CLOSE.
    if (nMsg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        ::EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    return static_cast<int>(::DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_MAIN_DIALOG), nullptr,
                                              &BareDialogProc, 0));
}
