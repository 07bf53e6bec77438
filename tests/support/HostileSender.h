// Random but valid messages to a dialog and its controls.
#pragma once

#include <windows.h>

#include <random>
#include <vector>

// Random messages of every kind a dialog and its controls take, with valid arguments: no
// pointer or handle that the message reads or writes is random. Left out: what ends the
// dialog by itself (IDOK, IDCANCEL, close, Enter, Escape) and what enters one of the
// system's own loops, which would wait for a user (moving, sizing, menus: system keys,
// F10, the right button's release, which asks for a context menu).
class HostileSender {
public:
    HostileSender(HWND hDlg, std::mt19937& rng);

    size_t Targets() const { return m_targets.size(); }

    void SendOne();

private:
    unsigned Below(size_t n) { return static_cast<unsigned>(m_rng() % n); }
    template <typename T, size_t N>
    T Pick(const T (&values)[N]) {
        return values[Below(N)];
    }

    void Mouse(HWND hTarget);
    void Keyboard(HWND hTarget);
    void Enable(HWND hTarget);
    void PaintOrErase(HWND hTarget);
    void ColourRequest(HWND hTarget);
    void Notify(HWND hTarget);
    void Command(HWND hTarget);
    void SysCommand(HWND hTarget);

    HWND m_hDlg;
    std::mt19937& m_rng;
    std::vector<HWND> m_targets;
};
