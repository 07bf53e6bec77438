// Finding a program's windows and bringing them up to date, from outside the program.
#pragma once

#include <windows.h>

#include <functional>

// The program's windows, as their title bars name them.
constexpr const char* kMainCaption = "Custom GroupBox Painting Demo";
constexpr const char* kAboutCaption = "About Velmora";

// The first visible top-level window of process pid with that class and title; 0 and null
// stand for any. Null when there is none.
HWND FindTopLevel(DWORD pid, const char* pszClass, const char* pszTitle);

// Whether the window, or one of its visible children, still has something to paint. A hidden
// child never paints, so it does not count.
bool NeedsPaint(HWND hWnd);

// Dispatches every message waiting on this thread.
void PumpMessages();
// Paints everything pending for hWnd and its children now.
void PaintNow(HWND hWnd);
// Invalidates hWnd, its frame and its children, with erase, and paints them all now.
void RepaintNow(HWND hWnd);
// Where a child window lies in its parent's client area, frame included.
RECT RectInParent(HWND hParent, HWND hChild);
// Where the child's client area lies in its parent's client area.
RECT ClientRectInParent(HWND hParent, HWND hChild);

// Once the window that window() names is shown (a dialog of this thread whose modal loop is
// about to run), paints it and runs job on it, inside that loop, from a timer of this thread;
// the job ends the dialog. One job at a time.
void WhenShown(std::function<HWND()> window, std::function<void(HWND)> job);
