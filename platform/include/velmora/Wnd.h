// Windows: CWnd, the map from HWND to CWnd*, the one window procedure, and CButton.
#pragma once

#include <velmora/Win32.h>

#include <string>

#include <velmora/Gdi.h>
#include <velmora/Menu.h>
#include <velmora/MessageMap.h>
#include <velmora/String.h>

class CDataExchange;

// The window procedure of every window that has a CWnd attached.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept;

// For a DLL built on the framework, as it is freed while the process goes on (DllMain's
// DLL_PROCESS_DETACH): each thread's state goes, and with it the callback in the DLL's code that
// would release it when its thread ends. No window may be attached by then.
void AfxReleaseThreadStates();

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    // Destroys the window if it is still attached. On another thread than the window's, which
    // cannot destroy it, the object lets go of it instead: the window gets back the procedure it
    // had before it was subclassed, in its character set, and lives on; its thread no longer
    // finds the object for it. That thread must not be inside a message of the window meanwhile.
    ~CWnd() override;

    // The object attached to hWnd, or else a temporary wrapper that lives until the
    // outermost message dispatch returns. Null for a null handle.
    static CWnd* FromHandle(HWND hWnd);
    // The object attached to hWnd, a window of the calling thread, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Whether hWnd is still a window with pWnd attached. Reads nothing of *pWnd, so it may be
    // asked after a call that can have destroyed the window or deleted the object.
    static bool IsAttached(const CWnd* pWnd, HWND hWnd) {
        return hWnd != nullptr && FromHandlePermanent(hWnd) == pWnd;
    }

    // Attaches this object to an existing window and routes its messages through the
    // message map; the window's own procedure then does the default processing. A Unicode
    // window stays Unicode (IsWindowUnicode): its messages, text ones too, reach the map and
    // the original procedure as they came.
    BOOL SubclassWindow(HWND hWnd);

    operator HWND() const { return m_hWnd; }

    BOOL DestroyWindow();
    LRESULT SendMessage(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageW(m_hWnd, nMsg, wParam, lParam);
    }

    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // The text as the window holds it, every letter of it.
    void GetWindowText(CString& rString) const;
    void GetWindowText(std::wstring& rString) const;
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    HICON SetIcon(HICON hIcon, BOOL bBigIcon) {
        return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL,
                                                   reinterpret_cast<LPARAM>(hIcon)));
    }
    // The window's own, changeable system menu; empty when it has none.
    CMenu GetSystemMenu(BOOL bRevert) const { return CMenu(::GetSystemMenu(m_hWnd, bRevert)); }

    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) {
        ::InvalidateRect(m_hWnd, lpRect, bErase);
    }
    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void ScreenToClient(LPRECT lpRect) const {
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
    }

    // Runs DoDataExchange: TRUE moves the controls' state into the members, FALSE the other
    // way. FALSE when an exchange failed (a control that is not there).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    HWND m_hWnd = nullptr;

protected:
    // The default processing of the message being handled: the window's original
    // procedure, or DefWindowProc.
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam);
    virtual void DoDataExchange(CDataExchange* pDX);
    // Called when this object has been attached to a window, before its first message
    // through the message map.
    virtual void PreSubclassWindow() {}
    // Called after the window is gone and this object detached from it.
    virtual void PostNcDestroy() {}

    // The default processing, for handlers that let a message go on.
    void OnDestroy() { Default(); }
    void OnSysCommand(UINT, LPARAM) { Default(); }
    HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }

    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM) noexcept;
    bool OnWndMsg(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    void Detach();

    WNDPROC m_pfnSuper = nullptr;
    bool m_bTemporary = false;
    bool m_bUnicode = false;  // the window was Unicode when attached, and is kept so
};

// A button control, the program's group boxes among them: painted by the system.
class CButton : public CWnd {};

namespace afx {

template <class T, auto F>
LRESULT EraseBkgndThunk(CCmdTarget* p, UINT, WPARAM wParam, LPARAM) {
    static_assert(kHasSignature<F, BOOL(CDC*)>, "handler must be BOOL OnEraseBkgnd(CDC*)");
    CDC dc(reinterpret_cast<HDC>(wParam));
    return (Target<T, F>(p)->*F)(&dc);
}

}  // namespace afx

// BOOL OnEraseBkgnd(CDC* pDC)
#define ON_WM_ERASEBKGND() \
    {WM_ERASEBKGND, 0, 0, &afx::EraseBkgndThunk<ThisClass, &ThisClass::OnEraseBkgnd>},

namespace afx {

template <class T, auto F>
LRESULT CtlColorThunk(CCmdTarget* p, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    static_assert(kHasSignature<F, HBRUSH(CDC*, CWnd*, UINT)>,
                  "handler must be HBRUSH OnCtlColor(CDC*, CWnd*, UINT)");
    CDC dc(reinterpret_cast<HDC>(wParam));
    CWnd* pWnd = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
    return reinterpret_cast<LRESULT>((Target<T, F>(p)->*F)(&dc, pWnd, nMsg - WM_CTLCOLORMSGBOX));
}

}  // namespace afx

// HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
#define ON_WM_CTLCOLOR() \
    {afx::kCtlColorEntry, 0, 0, &afx::CtlColorThunk<ThisClass, &ThisClass::OnCtlColor>},

namespace afx {

template <class T, auto F>
LRESULT LButtonDblClkThunk(CCmdTarget* p, UINT, WPARAM wParam, LPARAM lParam) {
    static_assert(kHasSignature<F, void(UINT, CPoint)>,
                  "handler must be void OnLButtonDblClk(UINT, CPoint)");
    // Client coordinates are signed 16-bit values.
    CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    (Target<T, F>(p)->*F)(static_cast<UINT>(wParam), point);
    return 0;
}

}  // namespace afx

// void OnLButtonDblClk(UINT nFlags, CPoint point)
#define ON_WM_LBUTTONDBLCLK() \
    {WM_LBUTTONDBLCLK, 0, 0, &afx::LButtonDblClkThunk<ThisClass, &ThisClass::OnLButtonDblClk>},
