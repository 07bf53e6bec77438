// The stage the peers are timed on, and the check that a peer paints the box's pixels before
// it is timed beside the box.
#pragma once

#include <windows.h>

#include <string>

#include "outside/Image.h"
#include "outside/Window.h"

// Only one window of those sharing a place shows at a time; before each is timed the dialog
// is painted whole, so the stone lies under it as it would.
class CStage {
public:
    explicit CStage(HWND hDlg) : m_hDlg(hDlg) {}

    void Show(HWND hWnd) {
        if (hWnd != m_hShown) {
            if (m_hShown != nullptr) {
                ::ShowWindow(m_hShown, SW_HIDE);
            }
            ::ShowWindow(hWnd, SW_SHOWNA);
            m_hShown = hWnd;
        }
        RepaintNow(m_hDlg);
    }

private:
    HWND m_hDlg;
    HWND m_hShown = nullptr;
};

// Another window painted as it is timed, over a colour the look never has, against the box's
// pixels at the same place: empty when they are the same, else the first that differs. A window
// that leaves the inside to the parent (bPaintsWholeWindow false) gets the parent's erase
// first, as the box does.
std::string CheckLook(HWND hDlg, CStage& stage, HWND hBox, HWND hOther, bool bPaintsWholeWindow);

// Empty when the two show the same pixels; otherwise the first that differs.
std::string FirstDifference(const Image& expected, const Image& actual);
