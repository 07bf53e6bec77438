// The framework's per-thread state, shared by the window and dialog sources.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <unordered_map>

class CWnd;

namespace afx {

struct ThreadState {
    ThreadState() { ++s_nLive; }
    ~ThreadState() { --s_nLive; }
    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;
    // The states of all threads alive now: one for each thread that has used the framework and
    // not yet ended. Nothing in the framework reads it; it shows a state that outlives its thread.
    static int Live() { return s_nLive; }

    DWORD dwThread = ::GetCurrentThreadId();  // whose state it is: the map's entries go with it
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
    int nDispatchDepth = 0;
    MSG current{};             // the message being dispatched, for Default()
    CWnd* pWndInit = nullptr;  // the dialog whose window is being created
    HHOOK hHookCbt = nullptr;
    // The window class its template names: an atom, or else a name ("#32770" when none).
    ATOM atomInitClass = 0;
    WCHAR szInitClass[256] = {};

private:
    inline static std::atomic<int> s_nLive = 0;
};

ThreadState& State();

}  // namespace afx
