// Driving modal dialogs from inside their own loops, as a user would.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <optional>

class CDialog;

// Runs dlg modally; once its window is shown, runs body inside the modal loop. If body
// leaves the dialog open, it is ended with IDABORT. Returns what DoModal returned.
INT_PTR RunModal(CDialog& dlg, const std::function<void(HWND hDlg)>& body);

// RunModal for a dialog that runs as the program runs its main dialog: as the application's
// main window, which the About box and the help message take for their owner, and above
// every other window so that what it shows can be read back.
INT_PTR RunAsMainWindow(CDialog& dlg, const std::function<void(HWND hDlg)>& body);

// Arms a one-shot watcher: when a visible top-level window of this thread with class
// "#32770" and the given caption appears (other than hExcept), runs body on it.
void WhenDialogAppears(const char* pszCaption, std::function<void(HWND)> body,
                       HWND hExcept = nullptr);
// Disarms every watcher that has not fired, for tests that arm one only as a safeguard.
void ForgetDialogWatchers();

// What the colour chooser showed and what the test then did with it.
struct ColorDialogVisit {
    bool seen = false;
    COLORREF initial = CLR_INVALID;  // the colour it opened with, read from its R/G/B fields
    HWND hOwner = nullptr;
    BOOL bOwnerEnabled = TRUE;  // whether its owner took input meanwhile
    BOOL bCanExpand = FALSE;    // whether "Define Custom Colors" can be pressed
    // Whether it opened in its full form: the custom-colour part shown, the window wide enough
    // to hold it.
    BOOL bFullForm = FALSE;
};

// Arms a watcher for the colour chooser: reads it, then sets clrChoose and presses OK, or
// presses Cancel when clrChoose is empty. The visit is filled in when it happened.
void AnswerColorDialog(std::optional<COLORREF> clrChoose, ColorDialogVisit* pVisit,
                       const std::function<void(HWND)>& before = nullptr);

// A click on button nID of the dialog, and a double-click on its colour swatch.
void Click(HWND hDlg, int nID);
void DoubleClickSwatch(HWND hDlg);

// Real key presses (SendInput) into the foreground window: the keys go down in order and up
// in reverse, then what they caused is dispatched, through the active dialog's access keys
// and navigation as in its modal loop. Alt+X is {VK_MENU, 'X'}.
void PressKeys(std::initializer_list<WORD> keys);

// A real double-click of the left button (SendInput) at a point of the screen; then what it
// caused is dispatched as PressKeys does. False when the input could not be sent.
bool DoubleClickAt(POINT ptScreen);

// In an open colour chooser: expands it, enters clr and adds it to the custom colours.
void AddCustomColor(HWND hColor, COLORREF clr);

// Waits, pumping messages, until pred holds or timeoutMs passes; returns pred().
bool WaitFor(const std::function<bool()>& pred, DWORD timeoutMs = 5000);
