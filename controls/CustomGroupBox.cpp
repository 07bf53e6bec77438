#include <velmora/CustomGroupBox.h>

#include <velmora/ButtonDrawHold.h>

#include "GroupBoxPaint.h"

namespace {

// Whether a change of place or size is asked for; the system marks what stays. A frame change
// moves the client area inside the window (a border added) though the window stays put.
bool MovesOrSizes(const WINDOWPOS& pos) {
    return (pos.flags & SWP_FRAMECHANGED) != 0 ||
           (pos.flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace

CCustomGroupBox::CCustomGroupBox(UINT nBitmapID) : m_tile(nBitmapID) {}

BOOL CCustomGroupBox::SetTile(HINSTANCE hModule, UINT nBitmapID) {
    if (!m_tile.Load(hModule, nBitmapID, WindowModule())) {
        return FALSE;
    }
    if (m_hWnd != nullptr) {
        InvalidateRect(nullptr, TRUE);
    }
    return TRUE;
}

// The module that made the window; a window made with none belongs to the program.
HINSTANCE CCustomGroupBox::WindowModule() const {
    if (m_hWnd == nullptr) {
        return nullptr;
    }
    const auto hModule = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(m_hWnd, GWLP_HINSTANCE));
    return hModule != nullptr ? hModule : ::GetModuleHandleW(nullptr);
}

BEGIN_MESSAGE_MAP(CCustomGroupBox, CButton)
ON_WM_PAINT()
ON_MESSAGE(WM_PRINTCLIENT, &CCustomGroupBox::OnPrintClient)
// The button's own handling of these draws the system's group box over the control at once,
// through a DC of its own: it runs held off the screen (OnHeldDefault). Mouse and keyboard
// messages draw through BM_SETSTATE and WM_SETFOCUS, which the button sends itself.
ON_WM_ENABLE()
ON_MESSAGE(WM_SETFOCUS, &CCustomGroupBox::OnHeldDefault)
ON_MESSAGE(WM_KILLFOCUS, &CCustomGroupBox::OnHeldDefault)
ON_MESSAGE(BM_SETSTATE, &CCustomGroupBox::OnHeldDefault)
// Clears the old caption with the parent's brush, then repaints only the control: a shorter
// caption would leave letters of the old one on the parent's background.
ON_MESSAGE(WM_SETTEXT, &CCustomGroupBox::OnHeldDefault)
// Sent on the first Alt or Tab press in a dialog: Windows' button redraws at once on it (Wine
// 8's does not handle it, so no test here can show what it draws); held, it costs one repaint,
// which shows the access key's underline as the new state has it.
ON_MESSAGE(WM_UPDATEUISTATE, &CCustomGroupBox::OnHeldDefault)
ON_MESSAGE(WM_SETFONT, &CCustomGroupBox::OnSetFont)
ON_MESSAGE(WM_STYLECHANGED, &CCustomGroupBox::OnStyleChanged)
ON_MESSAGE(WM_WINDOWPOSCHANGING, &CCustomGroupBox::OnWindowPosChanging)
ON_MESSAGE(WM_WINDOWPOSCHANGED, &CCustomGroupBox::OnWindowPosChanged)
ON_WM_DESTROY()
END_MESSAGE_MAP()

// Once loaded, the tile stays until the window is destroyed.
void CCustomGroupBox::PreSubclassWindow() {
    if (!m_tile.IsLoaded()) {
        m_tile.Load(WindowModule());
    }
}

void CCustomGroupBox::OnPaint() {
    CPaintDC dc(this);
    Paint(dc);
}

// Printing (WM_PRINTCLIENT, and WM_PRINT, which sends it) gives what a paint shows, at the
// given DC's origin: the button's own handling would print the system's group box. The
// control's own DC clips the caption block of a box narrower than its caption; a DC to print
// into does not, so the print clips itself to the client area, in the DC's logical units.
LRESULT CCustomGroupBox::OnPrintClient(WPARAM wParam, LPARAM lParam) {
    if ((lParam & PRF_CLIENT) == 0 || wParam == 0) {
        return 0;
    }
    if ((lParam & PRF_CHECKVISIBLE) != 0 && !::IsWindowVisible(m_hWnd)) {
        return 0;
    }
    CDC dc(reinterpret_cast<HDC>(wParam));
    const CSavedDC saved(dc);  // the caller's clip region comes back
    CRect rcClient;
    GetClientRect(rcClient);
    dc.IntersectClipRect(rcClient);
    Paint(dc);
    return 0;
}

// What the paint needs, read afresh: font, caption, place, state and cues. The caption as the
// window holds it, so that a Unicode window's letters show as they are.
void CCustomGroupBox::Paint(CDC& dc) {
    GroupBoxState state;
    state.hWnd = m_hWnd;
    state.hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0));
    GetWindowText(state.strCaption);
    GetClientRect(state.rcClient);
    // Its client origin in the parent's client area in one conversion; with no parent, on the
    // screen.
    state.hParent = ::GetParent(m_hWnd);
    ::MapWindowPoints(m_hWnd, state.hParent, &state.ptInParent, 1);
    state.dwStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
    // The access key's underline only while the window's state shows keyboard cues; a caption
    // without an "&" has none to hide.
    state.bHideAccessKey = state.strCaption.find(L'&') != std::wstring::npos &&
                           (SendMessage(WM_QUERYUISTATE) & UISF_HIDEACCEL) != 0;
    PaintGroupBox(dc, state, m_tile);
}

// Where a rectangle of the screen lies in the parent's client area; with no parent, it stays
// on the screen. The one place that says where the control lies in its parent.
CRect CCustomGroupBox::InParent(CRect rcOnScreen) const {
    if (CWnd* pParent = GetParent()) {
        pParent->ScreenToClient(rcOnScreen);
    }
    return rcOnScreen;
}

// The button's own handling of the message being handled, which would draw on the control at
// once: what it would have drawn is repainted ours. Its handling may destroy the window, and
// the object with it (a PostNcDestroy that deletes it): after it, nothing of the object is
// touched unless the window is still there and still this object's.
LRESULT CCustomGroupBox::OnHeldDefault(WPARAM, LPARAM) {
    const HWND hWnd = m_hWnd;
    LRESULT result = 0;
    const HeldDrawing repaint = HoldButtonDrawing(hWnd, [&] { result = Default(); });
    if (repaint != HeldDrawing::None && CWnd::IsAttached(this, hWnd)) {
        RepaintOverParent();
        if (repaint == HeldDrawing::Now) {
            // Not held, so drawn on: the parent repaints under the control, then the control,
            // before this returns. On two threads the two windows would paint in no fixed order.
            ::RedrawWindow(::GetParent(hWnd), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
    }
    return result;
}

// With redraw, the button only invalidates the control, which paints its frames and caption
// block alone: the letters and top lines of a larger font would stay. Without, it draws nothing,
// and the box's next paint, whenever it comes, puts the block of the new font over the old
// one's: the parent repaints under the box then too.
LRESULT CCustomGroupBox::OnSetFont(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(lParam) != 0) {
        return OnHeldDefault(wParam, lParam);
    }
    const HWND hWnd = m_hWnd;
    const LRESULT result = Default();
    RepaintOverParentIfShown(hWnd);
    return result;
}

// The caption block's place follows the alignment and the layout: a change of either moves it,
// and the old block would stay on the parent's background at the next paint.
LRESULT CCustomGroupBox::OnStyleChanged(WPARAM wParam, LPARAM lParam) {
    const auto* pStyles = reinterpret_cast<const STYLESTRUCT*>(lParam);
    const DWORD dwChanged = pStyles->styleOld ^ pStyles->styleNew;
    const HWND hWnd = m_hWnd;
    const LRESULT result = Default();
    if ((static_cast<int>(wParam) == GWL_STYLE && (dwChanged & BS_CENTER) != 0) ||
        (static_cast<int>(wParam) == GWL_EXSTYLE && (dwChanged & WS_EX_LAYOUTRTL) != 0)) {
        RepaintOverParentIfShown(hWnd);
    }
    return result;
}

// Without drawing now: the repaint comes with the next paint of the parent and the box. A
// hidden box has nothing on the screen to take away; under a redraw lock (no WS_VISIBLE either)
// the parent's repaint would wipe the box's look while the box cannot paint.
void CCustomGroupBox::RepaintOverParentIfShown(HWND hWnd) {
    if (CWnd::IsAttached(this, hWnd) && ::IsWindowVisible(hWnd)) {
        RepaintOverParent();
    }
}

// The control paints only its frames and caption: the parent's background must come back
// under the rest of it as well. The parent clips no children, so its repaint comes first and
// takes the control's along.
void CCustomGroupBox::RepaintOverParent() {
    if (CWnd* pParent = GetParent()) {
        CRect rcWindow;
        ::GetWindowRect(m_hWnd, rcWindow);
        pParent->InvalidateRect(InParent(rcWindow), TRUE);
    }
    InvalidateRect(nullptr, TRUE);
}

// A move or a resize in the parent: the system would copy the control's old pixels to the new
// place, whose stone is another, and repaint the parent only where nothing covers it now. The
// parent repaints under the old place here and under the new one once the move is made; a
// caller that asks for no redraw repaints as it sees fit.
LRESULT CCustomGroupBox::OnWindowPosChanging(WPARAM, LPARAM lParam) {
    auto* pPos = reinterpret_cast<WINDOWPOS*>(lParam);
    if (MovesOrSizes(*pPos)) {
        pPos->flags |= SWP_NOCOPYBITS;
        if ((pPos->flags & SWP_NOREDRAW) == 0 && ::IsWindowVisible(m_hWnd)) {
            RepaintOverParent();
        }
    }
    return Default();
}

LRESULT CCustomGroupBox::OnWindowPosChanged(WPARAM, LPARAM lParam) {
    const WINDOWPOS pos = *reinterpret_cast<const WINDOWPOS*>(lParam);
    const HWND hWnd = m_hWnd;
    LRESULT result = Default();
    if (MovesOrSizes(pos) && (pos.flags & SWP_NOREDRAW) == 0 && CWnd::IsAttached(this, hWnd) &&
        ::IsWindowVisible(hWnd)) {
        RepaintOverParent();
    }
    return result;
}

void CCustomGroupBox::OnEnable(BOOL bEnable) {
    // The button's handling runs held off the screen; the next paint reads the new state, and
    // the whole control changes its look.
    const HWND hWnd = m_hWnd;
    OnHeldDefault(static_cast<WPARAM>(bEnable), 0);
    if (CWnd::IsAttached(this, hWnd)) {
        InvalidateRect(nullptr, TRUE);
    }
}

void CCustomGroupBox::OnDestroy() {
    // Destroyed inside the button's held handling (by an override of the default processing):
    // to the system the window is hidden already, so it repaints nothing of the parent under it.
    if (IsButtonDrawingHeld(m_hWnd)) {
        RepaintOverParent();
    }
    m_tile.Release();
    CButton::OnDestroy();
}
