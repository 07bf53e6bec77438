// Answering every modal window a long run opens, so that the run goes on by itself.
#pragma once

#include <windows.h>

#include <random>
#include <string>
#include <vector>

// Answers at once every modal window the main dialog opens, so that a long run goes on: as
// each is set up it gets its answer posted, which its own loop takes first. The colour
// dialog gets a colour of its choosing, or Cancel; the About box and the help message OK.
// Anything else is noted and closed.
class ModalAnswerer {
public:
    explicit ModalAnswerer(unsigned seed);
    ~ModalAnswerer() { Stop(); }
    // From here on the windows are left to whoever else answers them.
    void Stop();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    int nColour = 0;
    int nAbout = 0;
    int nHelp = 0;
    std::vector<std::string> others;

private:
    static LRESULT CALLBACK AfterMessage(int nCode, WPARAM wParam, LPARAM lParam);

    void Answer(HWND hWnd);

    static ModalAnswerer* s_pThis;
    std::mt19937 m_rng;
    HHOOK m_hHook = nullptr;
};
