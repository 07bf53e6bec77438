/*
 * Starts processes and waits for them with a time limit. ChildProcess owns the process and thread
 * handles, and a null hProcess means that the start failed. ProgramRun adds the search for the
 * main window, while RunThisExecutable starts the current executable again and returns its exit
 * code.
 */
#include "support/Process.h"

#include <vector>

#include "support/Modal.h"

ChildProcess::ChildProcess(const std::string& path, const std::string& args, bool bShareOutput) {
    const std::string command = args.empty() ? path : "\"" + path + "\" " + args;
    std::vector<char> cmd(command.begin(), command.end());
    cmd.push_back('\0');
    STARTUPINFOA si{};
    si.cb = sizeof si;
    if (bShareOutput) {
        si.dwFlags = STARTF_USESTDHANDLES;
        // These handles work in the child only if it inherits them, which is why bShareOutput is
        // also passed as the inherit flag below.
        si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
        si.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    }
    if (!::CreateProcessA(path.c_str(), cmd.data(), nullptr, nullptr, bShareOutput, 0, nullptr,
                          nullptr, &si, &m_pi)) {
        m_pi = PROCESS_INFORMATION{};
    }
}

bool ChildProcess::HasEnded() const {
    // A zero time-out only polls. A process that never started counts as ended.
    return m_pi.hProcess == nullptr || ::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_OBJECT_0;
}

DWORD ChildProcess::WaitForExit(DWORD timeoutMs) {
    if (m_pi.hProcess == nullptr) {
        return STILL_ACTIVE;
    }
    ::WaitForSingleObject(m_pi.hProcess, timeoutMs);
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(m_pi.hProcess, &code);
    return code;
}

ChildProcess::~ChildProcess() {
    if (m_pi.hProcess != nullptr) {
        if (WaitForExit(0) == STILL_ACTIVE) {
            ::TerminateProcess(m_pi.hProcess, 1);
            ::WaitForSingleObject(m_pi.hProcess, 5000);
        }
        ::CloseHandle(m_pi.hThread);
        ::CloseHandle(m_pi.hProcess);
    }
}

ProgramRun::ProgramRun(const std::string& path, const char* pszTitle) : m_process(path) {
    if (!m_process.Started()) {
        return;
    }
    WaitFor(
        [&] {
            // The wait stops early if the process ends without showing its window; m_hWnd is then
            // null.
            m_hWnd = FindTopLevel(m_process.Id(), nullptr, pszTitle);
            return m_hWnd != nullptr || m_process.HasEnded();
        },
        10000);
}

DWORD RunThisExecutable(const std::string& args, DWORD timeoutMs) {
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szPath, sizeof szPath);
    // The child is destroyed on return, after its exit code is taken, so one that outlasts the
    // time-out is terminated here.
    ChildProcess child(szPath, args, true);
    return child.WaitForExit(timeoutMs);
}
