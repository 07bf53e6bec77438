// Processes started from the tests: the real program, worked from outside, and this test
// executable again.
#pragma once

#include <windows.h>

#include <string>

#include "outside/Window.h"

// A process started from path, ended by the destructor if it has not ended by then.
class ChildProcess {
public:
    // With no args the command line is the path alone. bShareOutput: the child writes to this
    // process's standard handles.
    explicit ChildProcess(const std::string& path, const std::string& args = "",
                          bool bShareOutput = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pi.hProcess != nullptr; }
    DWORD Id() const { return m_pi.dwProcessId; }
    bool HasEnded() const;
    // Waits for the process to end; its exit code, or STILL_ACTIVE on time-out.
    DWORD WaitForExit(DWORD timeoutMs = 10000);

private:
    PROCESS_INFORMATION m_pi{};
};

class ProgramRun {
public:
    // Starts the program at the Wine path and waits for its main window, the one of that title.
    explicit ProgramRun(const std::string& path = VELMORA_EXE, const char* pszTitle = kMainCaption);

    bool Started() const { return m_process.Started(); }
    HWND Window() const { return m_hWnd; }
    DWORD WaitForExit(DWORD timeoutMs = 10000) { return m_process.WaitForExit(timeoutMs); }

private:
    ChildProcess m_process;
    HWND m_hWnd = nullptr;
};

// Runs this test executable again with the given arguments, sharing its output; the exit
// code, or STILL_ACTIVE when it has not ended in time (it is ended then).
DWORD RunThisExecutable(const std::string& args, DWORD timeoutMs);
