// The framework's per-thread state, shared by the window and dialog sources.
#pragma once

#include <windows.h>

#include <memory>
#include <unordered_map>

class CWnd;

namespace afx {

struct ThreadState {
    ThreadState() = default;
    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;

    DWORD dwThread = ::GetCurrentThreadId();  // whose state it is: the map's entries go with it
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
    int nDispatchDepth = 0;
    MSG current{};             // the message being dispatched, for Default()
    CWnd* pWndInit = nullptr;  // the dialog whose window is being created
    HHOOK hHookCbt = nullptr;
    // The window class its template names: an atom, or else a name ("#32770" when none).
    ATOM atomInitClass = 0;
    WCHAR szInitClass[256] = {};
};

ThreadState& State();

}  // namespace afx
