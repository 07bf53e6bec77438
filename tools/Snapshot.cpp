// Takes pictures of the running demo from outside it, as a user at the screen sees it, and
// drives it through its states for the gallery. Runs under Wine in the program's session.
//   Snapshot shot OUT.png [--timeout MS]   the main window after its first complete paint
//   Snapshot gallery DIR [--timeout MS]    main, disabled, text-color and about pictures
//   Snapshot close [--timeout MS]          closes the program as its Exit button does
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kMainTitle[] = "Custom GroupBox Painting Demo";
const char kAboutTitle[] = "About Velmora";
const char kDialogClass[] = "#32770";
constexpr int kEnableGroups = 1001;
constexpr int kCustomGroup = 1000;
constexpr int kSetTextColor = 1004;
constexpr UINT kAboutCommand = 0x0010;
// Colour dialog edits for red, green and blue.
constexpr int kEditRed = 706, kEditGreen = 707, kEditBlue = 708;
// A warm gold reads well on the dark stone.
constexpr int kTextRed = 255, kTextGreen = 200, kTextBlue = 64;
// How long a dialog that should open gets before its state is reported as not there.
constexpr DWORD kOptionalWaitMs = 3000;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // BGRX, top row first
    bool operator==(const Image&) const = default;
};

class Deadline {
public:
    explicit Deadline(DWORD ms) : end_(GetTickCount64() + ms) {}
    bool Passed() const { return GetTickCount64() >= end_; }

private:
    ULONGLONG end_;
};

// ---- PNG ----

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[n] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& body) {
    PutBe32(out, static_cast<uint32_t>(body.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutBe32(out, Crc32(out.data() + start, out.size() - start));
}

// RGB, 8 bits a channel, no filtering, the zlib stream in stored deflate blocks.
std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(image.height) * (1 + 3 * image.width));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
            raw.push_back(static_cast<uint8_t>(p >> 16));
            raw.push_back(static_cast<uint8_t>(p >> 8));
            raw.push_back(static_cast<uint8_t>(p));
        }
    }
    std::vector<uint8_t> zlib = {0x78, 0x01};
    size_t pos = 0;
    do {
        size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        bool last = pos + n == raw.size();
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(static_cast<uint8_t>(n));
        zlib.push_back(static_cast<uint8_t>(n >> 8));
        zlib.push_back(static_cast<uint8_t>(~n));
        zlib.push_back(static_cast<uint8_t>(~n >> 8));
        zlib.insert(zlib.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    PutBe32(zlib, Adler32(raw));

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBe32(header, static_cast<uint32_t>(image.width));
    PutBe32(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

bool WritePng(const std::string& path, const Image& image) {
    std::vector<uint8_t> png = EncodePng(image);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "Snapshot: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "Snapshot: writing %s failed\n", path.c_str());
    }
    return ok;
}

// ---- Windows of the program ----

struct FindTopLevel {
    const char* cls;  // nullptr for any class
    const char* title;
    DWORD pid;  // 0 for any process
    HWND found = nullptr;
};

BOOL CALLBACK MatchTopLevel(HWND hwnd, LPARAM lParam) {
    auto* find = reinterpret_cast<FindTopLevel*>(lParam);
    if (!IsWindowVisible(hwnd)) {
        return TRUE;
    }
    char text[256] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    if (std::strcmp(text, find->title) != 0) {
        return TRUE;
    }
    if (find->cls) {
        char cls[64] = {};
        GetClassNameA(hwnd, cls, sizeof cls);
        if (std::strcmp(cls, find->cls) != 0) {
            return TRUE;
        }
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (find->pid && pid != find->pid) {
        return TRUE;
    }
    find->found = hwnd;
    return FALSE;
}

HWND WaitTopLevel(const char* cls, const char* title, DWORD pid, DWORD timeoutMs) {
    Deadline deadline(timeoutMs);
    for (;;) {
        FindTopLevel find{cls, title, pid};
        EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&find));
        if (find.found) {
            return find.found;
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

BOOL CALLBACK ChildNeedsPaint(HWND child, LPARAM lParam) {
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(lParam) = true;
        return FALSE;
    }
    return TRUE;
}

bool NeedsPaint(HWND hwnd) {
    if (GetUpdateRect(hwnd, nullptr, FALSE)) {
        return true;
    }
    bool pending = false;
    EnumChildWindows(hwnd, ChildNeedsPaint, reinterpret_cast<LPARAM>(&pending));
    return pending;
}

// Round trip through the window's message queue: what it was asked before is handled.
void Sync(HWND hwnd) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
}

bool Capture(HWND hwnd, Image& image) {
    RECT rc;
    if (!GetWindowRect(hwnd, &rc) || rc.right <= rc.left || rc.bottom <= rc.top) {
        return false;
    }
    image.width = rc.right - rc.left;
    image.height = rc.bottom - rc.top;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = image.width;
    bmi.bmiHeader.biHeight = -image.height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (mem && dib) {
        HGDIOBJ old = SelectObject(mem, dib);
        ok = BitBlt(mem, 0, 0, image.width, image.height, screen, rc.left, rc.top,
                    SRCCOPY | CAPTUREBLT) != FALSE;
        GdiFlush();
        if (ok) {
            const auto* p = static_cast<const uint32_t*>(bits);
            image.pixels.assign(p, p + static_cast<size_t>(image.width) * image.height);
            for (uint32_t& px : image.pixels) {
                px &= 0x00FFFFFF;
            }
        }
        SelectObject(mem, old);
    }
    if (dib) {
        DeleteObject(dib);
    }
    if (mem) {
        DeleteDC(mem);
    }
    ReleaseDC(nullptr, screen);
    return ok;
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
    std::printf("wrote %s (%dx%d)\n", path.c_str(), image.width, image.height);
    return true;
}

HWND WaitMain(DWORD timeoutMs) {
    HWND main = WaitTopLevel(nullptr, kMainTitle, 0, timeoutMs);
    if (!main) {
        std::fprintf(stderr, "Snapshot: no window \"%s\" after %lu ms\n", kMainTitle,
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

bool CloseProgram(HWND main, DWORD timeoutMs) {
    PostMessageA(main, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (!WaitGone(main, timeoutMs)) {
        std::fprintf(stderr, "Snapshot: the program did not close\n");
        return false;
    }
    return true;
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
    HWND check = GetDlgItem(main, kEnableGroups);
    HWND group = GetDlgItem(main, kCustomGroup);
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
    HWND button = GetDlgItem(main, kSetTextColor);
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
    if (!SetEdit(color, kEditRed, kTextRed) || !SetEdit(color, kEditGreen, kTextGreen) ||
        !SetEdit(color, kEditBlue, kTextBlue)) {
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
    PostMessageA(main, WM_SYSCOMMAND, kAboutCommand, 0);
    HWND about = WaitTopLevel(kDialogClass, kAboutTitle, ProcessOf(main), kOptionalWaitMs);
    if (!about) {
        Skip("about.png", "the system menu command opened no About box");
        return true;
    }
    bool ok = Save(about, dir + "/about.png", timeoutMs);
    PostMessageA(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    if (!WaitGone(about, timeoutMs)) {
        std::fprintf(stderr, "Snapshot: the About box did not close\n");
        return false;
    }
    return ok;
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
