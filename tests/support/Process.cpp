#include "support/Process.h"

#include <vector>

#include "support/Modal.h"

namespace {

struct Search {
    DWORD pid;
    HWND hFound;
};

BOOL CALLBACK FindMainWindow(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<Search*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    char szText[64] = {};
    ::GetWindowTextA(hWnd, szText, sizeof szText);
    if (pid == pSearch->pid && ::IsWindowVisible(hWnd) && lstrcmpA(szText, kMainCaption) == 0) {
        pSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

ProgramRun::ProgramRun(const std::string& path) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    std::vector<char> cmd(path.begin(), path.end());
    cmd.push_back('\0');
    if (!::CreateProcessA(path.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &si, &m_pi)) {
        m_pi = PROCESS_INFORMATION{};
        return;
    }
    WaitFor(
        [&] {
            Search search{m_pi.dwProcessId, nullptr};
            ::EnumWindows(&FindMainWindow, reinterpret_cast<LPARAM>(&search));
            m_hWnd = search.hFound;
            return m_hWnd != nullptr || ::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_OBJECT_0;
        },
        10000);
}

DWORD ProgramRun::WaitForExit(DWORD timeoutMs) {
    if (m_pi.hProcess == nullptr) {
        return STILL_ACTIVE;
    }
    ::WaitForSingleObject(m_pi.hProcess, timeoutMs);
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(m_pi.hProcess, &code);
    return code;
}

ProgramRun::~ProgramRun() {
    if (m_pi.hProcess != nullptr) {
        if (WaitForExit(0) == STILL_ACTIVE) {
            ::TerminateProcess(m_pi.hProcess, 1);
            ::WaitForSingleObject(m_pi.hProcess, 5000);
        }
        ::CloseHandle(m_pi.hThread);
        ::CloseHandle(m_pi.hProcess);
    }
}
