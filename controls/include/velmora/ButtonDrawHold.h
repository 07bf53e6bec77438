// The hold of a button's own drawing, for a control that subclasses a button and paints itself.
//
// What the button draws on its own: its handling of WM_ENABLE, BM_SETSTATE, WM_SETFOCUS,
// WM_KILLFOCUS, WM_SETTEXT and WM_SETFONT with redraw (Windows' button also WM_UPDATEUISTATE)
// draws the system's look of the button at once, through a DC of its own rather than a paint:
// a control that paints itself would show that look until its next paint.
//
// How the hold keeps it off the screen: the button draws only while its window is visible, so
// the hold takes the visible bit away (WM_SETREDRAW FALSE, through DefWindowProc) while the
// button's handling runs. Code can run meanwhile in other windows of the thread, in the
// messages the button sends (BN_KILLFOCUS to its parent): there the hold lets go, so that what
// that code reads and does is real, and takes hold again afterwards only if that code left the
// window visible. When the handling returns, the window shows as that code left it. Holds
// nest: another held message, of the same window or another, inside one.
//
// A parent on another thread is not held for: the thread hooks that let go see only messages
// to their own thread's windows. There the button draws, and the caller repaints at once.
//
// What it costs: for the outermost held message of a thread, two thread hooks (WH_CALLWNDPROC,
// WH_CALLWNDPROCRET) installed and removed again, and while they are in, two hook calls for
// every message sent within the thread; a change of the visible bit when the hold begins and
// ends, and two more for each message the button sends to another window. The hold invalidates
// nothing: the caller repaints what the button would have drawn.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

// What the caller repaints once the button's handling has run.
enum class HeldDrawing : std::uint8_t {
    None,   // nothing: the window was hidden, locked or held already, or ends hidden, or is gone
    Later,  // the button's drawing was held: repaint what it would have drawn
    Now,    // not held (a parent on another thread): the button drew; repaint before returning
};

// Runs buttonHandling, the button's own handling of the message hWnd is handling, with its
// drawing held off the screen. The handling may destroy the window, and the control's object
// with it: nothing but the window's handle is read afterwards.
HeldDrawing HoldButtonDrawing(HWND hWnd, const std::function<void()>& buttonHandling);

// Whether a hold takes hWnd's visible bit away now. A window destroyed inside its held handling
// is hidden to the system, which then repaints nothing under it.
bool IsButtonDrawingHeld(HWND hWnd);
