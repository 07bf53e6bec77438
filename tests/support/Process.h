// The real program, started and worked from outside.
#pragma once

#include <windows.h>

#include <string>

class ProgramRun {
public:
    // Starts the program at the Wine path and waits for its main window.
    explicit ProgramRun(const std::string& path = VELMORA_EXE);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return m_pi.hProcess != nullptr; }
    HWND Window() const { return m_hWnd; }
    // Waits for the process to end; its exit code, or STILL_ACTIVE on time-out.
    DWORD WaitForExit(DWORD timeoutMs = 10000);

private:
    PROCESS_INFORMATION m_pi{};
    HWND m_hWnd = nullptr;
};

// The main window of the program, as its title bar names it.
constexpr const char* kMainCaption = "Custom GroupBox Painting Demo";
