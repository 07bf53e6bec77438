#include "outside/Window.h"

#include <cstring>
#include <utility>

namespace {

struct Search {
    DWORD pid;
    const char* pszClass;
    const char* pszTitle;
    HWND hFound;
};

// A null title matches any window. The text is cut to 255 characters, so a longer pszTitle matches
// nothing.
bool Named(HWND hWnd, const char* pszTitle) {
    char szText[256] = {};
    ::GetWindowTextA(hWnd, szText, sizeof szText);
    return pszTitle == nullptr || std::strcmp(szText, pszTitle) == 0;
}

bool OfClass(HWND hWnd, const char* pszClass) {
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    return pszClass == nullptr || std::strcmp(szClass, pszClass) == 0;
}

// A pid of 0 stands for any process; hidden windows are passed over.
BOOL CALLBACK MatchTopLevel(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<Search*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (::IsWindowVisible(hWnd) && (pSearch->pid == 0 || pid == pSearch->pid) &&
        Named(hWnd, pSearch->pszTitle) && OfClass(hWnd, pSearch->pszClass)) {
        pSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK ChildNeedsPaint(HWND hChild, LPARAM lParam) {
    if (::IsWindowVisible(hChild) && ::GetUpdateRect(hChild, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(lParam) = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindTopLevel(DWORD pid, const char* pszClass, const char* pszTitle) {
    Search search{pid, pszClass, pszTitle, nullptr};
    ::EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

// Looks at the window itself, then at its visible descendants, as EnumChildWindows also visits
// children of children. The update regions are only queried, not validated.
bool NeedsPaint(HWND hWnd) {
    if (::GetUpdateRect(hWnd, nullptr, FALSE)) {
        return true;
    }
    bool bPending = false;
    ::EnumChildWindows(hWnd, &ChildNeedsPaint, reinterpret_cast<LPARAM>(&bPending));
    return bPending;
}

void PumpMessages() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Paints only what is already invalid. The queue is emptied next, since handling its messages can
// cause more drawing, and the flush comes last to push out this thread's batched GDI calls.
void PaintNow(HWND hWnd) {
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    ::GdiFlush();
}

void RepaintNow(HWND hWnd) {
    ::RedrawWindow(hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    PaintNow(hWnd);
}

// The RECT is mapped as two points, from the screen (the null window) to hParent's client area.
RECT RectInParent(HWND hParent, HWND hChild) {
    RECT rc;
    ::GetWindowRect(hChild, &rc);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

RECT ClientRectInParent(HWND hParent, HWND hChild) {
    RECT rc;
    ::GetClientRect(hChild, &rc);
    ::MapWindowPoints(hChild, hParent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

namespace {

struct ShownJob {
    std::function<HWND()> window;
    std::function<void(HWND)> job;
    UINT_PTR idTimer = 0;
};
ShownJob s_shownJob;

void CALLBACK RunShownJob(HWND, UINT, UINT_PTR idEvent, DWORD) noexcept {
    if (idEvent != s_shownJob.idTimer) {
        return;
    }
    HWND hWnd = s_shownJob.window();
    if (hWnd == nullptr || !::IsWindowVisible(hWnd)) {
        return;
    }
    ::KillTimer(nullptr, idEvent);
    s_shownJob.idTimer = 0;
    const std::function<void(HWND)> job = std::move(s_shownJob.job);
    s_shownJob = {};
    PaintNow(hWnd);
    job(hWnd);
}

}  // namespace

void WhenShown(std::function<HWND()> window, std::function<void(HWND)> job) {
    if (s_shownJob.idTimer != 0) {
        ::KillTimer(nullptr, s_shownJob.idTimer);
    }
    s_shownJob.window = std::move(window);
    s_shownJob.job = std::move(job);
    s_shownJob.idTimer = ::SetTimer(nullptr, 0, 20, &RunShownJob);
}
