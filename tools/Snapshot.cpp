// Takes pictures of the running demo from outside it, as a user at the screen sees it, and
// drives it through its states for the gallery. Runs under Wine in the program's session.
//   Snapshot shot OUT.png [--timeout MS]   the main window after its first complete paint
//   Snapshot gallery DIR [--timeout MS]    main, disabled, text-color and about pictures
//   Snapshot close [--timeout MS]          closes the program as its Exit button does
#include <windows.h>
#include <colordlg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "outside/Png.h"
#include "outside/Window.h"
#include "resource.h"

namespace {

const char kDialogClass[] = "#32770";
// A warm gold reads well on the dark stone.
constexpr int kTextRed = 255, kTextGreen = 200, kTextBlue = 64;
// How long a dialog that should open gets before its state is reported as not there.
constexpr DWORD kOptionalWaitMs = 3000;

class Deadline {
public:
    explicit Deadline(DWORD ms) : end_(GetTickCount64() + ms) {}
    bool Passed() const { return GetTickCount64() >= end_; }

private:
    ULONGLONG end_;
};

// ---- Windows of the program ----

HWND WaitTopLevel(const char* cls, const char* title, DWORD pid, DWORD timeoutMs) {
    Deadline deadline(timeoutMs);
    for (;;) {
        if (HWND found = FindTopLevel(pid, cls, title)) {
            return found;
        }
        if (deadline.Passed()) {
            return nullptr;
        }
        Sleep(20);
    }
}

bool WaitGone(HWND hwnd, DWORD timeoutMs) {
    Deadline deadline(timeoutMs);
    while (IsWindow(hwnd) && IsWindowVisible(hwnd)) {
        if (deadline.Passed()) {
            return false;
        }
        Sleep(20);
    }
    return true;
}

DWORD ProcessOf(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

// Round trip through the window's message queue: what it was asked before is handled.
void Sync(HWND hwnd) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
}

bool Capture(HWND hwnd, Image& image) {
    RECT rc;
    if (!GetWindowRect(hwnd, &rc)) {
        return false;
    }
    image = CaptureScreen(rc);
    return !image.Empty();
}

// Waits until the window and all its children have nothing left to paint for a few
// polls in a row, then until two captures a moment apart agree, and returns the last.
bool CapturePainted(HWND hwnd, DWORD timeoutMs, Image& image) {
    Deadline deadline(timeoutMs);
    int quiet = 0;
    while (quiet < 3) {
        if (!IsWindow(hwnd) || deadline.Passed()) {
            return false;
        }
        Sync(hwnd);
        quiet = NeedsPaint(hwnd) ? 0 : quiet + 1;
        Sleep(30);
    }
    Image previous;
    if (!Capture(hwnd, previous)) {
        return false;
    }
    for (;;) {
        Sleep(120);
        if (!Capture(hwnd, image)) {
            return false;
        }
        if (image == previous) {
            return true;
        }
        if (deadline.Passed()) {
            return false;
        }
        previous = std::move(image);
    }
}

bool Save(HWND hwnd, const std::string& path, DWORD timeoutMs) {
    Image image;
    if (!CapturePainted(hwnd, timeoutMs, image)) {
        std::fprintf(stderr, "Snapshot: the window did not finish painting for %s\n", path.c_str());
        return false;
    }
    if (!WritePng(path, image)) {
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", path.c_str(), image.cx, image.cy);
    return true;
}

HWND WaitMain(DWORD timeoutMs) {
    HWND main = WaitTopLevel(nullptr, kMainCaption, 0, timeoutMs);
    if (!main) {
        std::fprintf(stderr, "Snapshot: no window \"%s\" after %lu ms\n", kMainCaption,
                     static_cast<unsigned long>(timeoutMs));
    }
    return main;
}

// Clicks a button as the mouse would, and returns once the program has handled it.
bool ClickAndWait(HWND button) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

void Skip(const char* what, const char* why) {
    std::printf("skipped %s: %s\n", what, why);
}

// Presses the dialog's button nID as a click would, and waits until the dialog is gone.
bool PressToClose(HWND dialog, int nID, const char* what, DWORD timeoutMs) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
    if (!WaitGone(dialog, timeoutMs)) {
        std::fprintf(stderr, "Snapshot: %s did not close\n", what);
        return false;
    }
    return true;
}

bool CloseProgram(HWND main, DWORD timeoutMs) {
    return PressToClose(main, IDCANCEL, "the program", timeoutMs);
}

// ---- Commands ----

int Shot(const std::string& out, DWORD timeoutMs) {
    HWND main = WaitMain(timeoutMs);
    return main && Save(main, out, timeoutMs) ? 0 : 1;
}

int Close(DWORD timeoutMs) {
    HWND main = WaitMain(timeoutMs);
    return main && CloseProgram(main, timeoutMs) ? 0 : 1;
}

// The group boxes disabled, then enabled again. Returns false only on a real failure.
bool GalleryDisabled(HWND main, const std::string& dir, DWORD timeoutMs) {
    HWND check = GetDlgItem(main, IDC_ENABLE_GROUPS);
    HWND group = GetDlgItem(main, IDC_CUSTOM_GROUP);
    if (!check) {
        Skip("disabled.png", "no check box 1001");
        return true;
    }
    LRESULT before = SendMessageA(check, BM_GETCHECK, 0, 0);
    if (!ClickAndWait(check)) {
        std::fprintf(stderr, "Snapshot: the check box did not answer\n");
        return false;
    }
    bool ok = true;
    if (group && !IsWindowEnabled(group)) {
        ok = Save(main, dir + "/disabled.png", timeoutMs);
    } else {
        Skip("disabled.png", "clicking the check box left the group boxes enabled");
    }
    if (SendMessageA(check, BM_GETCHECK, 0, 0) != before) {
        ok = ClickAndWait(check) && ok;
    }
    return ok;
}

bool SetEdit(HWND dialog, int id, int value) {
    HWND edit = GetDlgItem(dialog, id);
    if (!edit) {
        return false;
    }
    std::string text = std::to_string(value);
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                               SMTO_ABORTIFHUNG, 2000, &result) != 0;
}

bool GalleryTextColor(HWND main, const std::string& dir, DWORD timeoutMs) {
    HWND button = GetDlgItem(main, IDC_SET_TEXT_COLOR);
    if (!button) {
        Skip("text-color.png", "no button 1004");
        return true;
    }
    // Posted: the click opens a modal dialog and does not return until it closes.
    PostMessageA(button, BM_CLICK, 0, 0);
    HWND color = WaitTopLevel(kDialogClass, "Color", ProcessOf(main), kOptionalWaitMs);
    if (!color) {
        Skip("text-color.png", "the button opened no colour dialog");
        return true;
    }
    Sync(color);
    if (!SetEdit(color, COLOR_RED, kTextRed) || !SetEdit(color, COLOR_GREEN, kTextGreen) ||
        !SetEdit(color, COLOR_BLUE, kTextBlue)) {
        std::fprintf(stderr, "Snapshot: the colour dialog has no R/G/B edits\n");
        PostMessageA(color, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return false;
    }
    HWND ok = GetDlgItem(color, IDOK);
    PostMessageA(color, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    if (!WaitGone(color, timeoutMs)) {
        std::fprintf(stderr, "Snapshot: the colour dialog did not close\n");
        return false;
    }
    return Save(main, dir + "/text-color.png", timeoutMs);
}

bool GalleryAbout(HWND main, const std::string& dir, DWORD timeoutMs) {
    PostMessageA(main, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    HWND about = WaitTopLevel(kDialogClass, kAboutCaption, ProcessOf(main), kOptionalWaitMs);
    if (!about) {
        Skip("about.png", "the system menu command opened no About box");
        return true;
    }
    bool ok = Save(about, dir + "/about.png", timeoutMs);
    return PressToClose(about, IDOK, "the About box", timeoutMs) && ok;
}

int Gallery(const std::string& dir, DWORD timeoutMs) {
    CreateDirectoryA(dir.c_str(), nullptr);
    HWND main = WaitMain(timeoutMs);
    if (!main || !Save(main, dir + "/main.png", timeoutMs)) {
        return 1;
    }
    bool ok = GalleryDisabled(main, dir, timeoutMs);
    ok = GalleryTextColor(main, dir, timeoutMs) && ok;
    ok = GalleryAbout(main, dir, timeoutMs) && ok;
    ok = CloseProgram(main, timeoutMs) && ok;
    return ok ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: Snapshot shot OUT.png [--timeout MS]\n"
                 "       Snapshot gallery DIR [--timeout MS]\n"
                 "       Snapshot close [--timeout MS]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    DWORD timeoutMs = 20000;
    for (size_t i = 0; i < args.size();) {
        if (args[i] == "--timeout" && i + 1 < args.size()) {
            timeoutMs = static_cast<DWORD>(std::strtoul(args[i + 1].c_str(), nullptr, 10));
            args.erase(args.begin() + i, args.begin() + i + 2);
        } else {
            ++i;
        }
    }
    // Lines reach a pipe at once, so a caller sees progress as it happens.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (args.size() == 2 && args[0] == "shot") {
        return Shot(args[1], timeoutMs);
    }
    if (args.size() == 2 && args[0] == "gallery") {
        return Gallery(args[1], timeoutMs);
    }
    if (args.size() == 1 && args[0] == "close") {
        return Close(timeoutMs);
    }
    return Usage();
}
