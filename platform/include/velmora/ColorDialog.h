// The system's colour chooser.
#pragma once

#include <velmora/Win32.h>

#include <commdlg.h>

class CWnd;

class CColorDialog {
public:
    // The chooser opens with clrInit selected; with no custom colours given by the caller
    // (m_cc.lpCustColors) it offers the framework's own 16.
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    // Runs the chooser, owned by the parent or else the main window. IDOK with the choice
    // in m_cc.rgbResult, or IDCANCEL when cancelled or when it cannot be shown.
    INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }

    // The framework's 16 custom colours, white at start.
    static COLORREF* GetCustomColors();

    CHOOSECOLORW m_cc{};

private:
    CWnd* m_pParentWnd;
};
