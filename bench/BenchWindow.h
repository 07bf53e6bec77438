// The bench's own child windows (the peers, the least paint, the least erase and the floor of
// their class): one window class, whose messages pass through the framework's one window
// procedure as the custom box's do, each painting in a Paint of its own. Beside them, the
// system's group box and any window's client rectangle.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

#include <velmora/Gdi.h>
#include <velmora/Wnd.h>

class CBenchWindow : public CWnd {
public:
    // A hidden child of hParent at rc (in the parent's client area) with that text. The font is
    // borrowed and must outlive the window; it answers WM_GETFONT with it, as a control does.
    CBenchWindow(HWND hParent, const RECT& rc, const char* pszText, HFONT hFont);
    CBenchWindow(const CBenchWindow&) = delete;
    CBenchWindow& operator=(const CBenchWindow&) = delete;

    HWND Handle() const { return m_hWnd; }

protected:
    // What the paint does between BeginPaint and EndPaint. Nothing here: a window of this
    // class that paints nothing is the floor of every paint of the class, the cost of getting
    // a paint at all (invalidate, dispatch, BeginPaint, EndPaint).
    virtual void Paint(HDC hdc);

    void OnPaint();
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);

    // Data members
    HFONT m_hFont;

    DECLARE_MESSAGE_MAP()
};

// A window destroyed with its holder.
struct CWindowDestroyer {
    void operator()(HWND hWnd) const { ::DestroyWindow(hWnd); }
};
using COwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, CWindowDestroyer>;

// The system's group box: a hidden child of hParent at rc with that caption and font.
HWND CreateGroupBox(HWND hParent, const RECT& rc, const char* pszCaption, HFONT hFont, int nID);

// The client rectangle of any window.
CRect ClientRect(HWND hWnd);
