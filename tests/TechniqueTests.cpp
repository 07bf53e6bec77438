// The pictures of docs/technique.md tell the truth: the picture tool is run for real, the
// caption surface it shows is compared with the stone the dialog shows there, and the
// committed pictures with the ones it makes now.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "support/GroupBoxModel.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace {

struct HandleCloser {
    void operator()(HANDLE h) const { ::CloseHandle(h); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

struct FindCloser {
    void operator()(HANDLE h) const { ::FindClose(h); }
};

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// The names of the PNG files in a folder.
std::set<std::string> Pictures(const std::string& dir) {
    std::set<std::string> names;
    WIN32_FIND_DATAA fd;
    std::unique_ptr<void, FindCloser> find(::FindFirstFileA((dir + "\\*.png").c_str(), &fd));
    if (find.get() == INVALID_HANDLE_VALUE) {
        find.release();
        return names;
    }
    do {
        names.insert(fd.cFileName);
    } while (::FindNextFileA(find.get(), &fd));
    return names;
}

// A decoded PNG: RGB, top row first.
struct Png {
    int cx = 0;
    int cy = 0;
    std::vector<unsigned char> rgb;

    COLORREF At(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * cx + x) * 3];
        return RGB(p[0], p[1], p[2]);
    }
};

Png Decode(const std::vector<unsigned char>& bytes) {
    Png png;
    int n = 0;
    unsigned char* p = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &png.cx,
                                             &png.cy, &n, 3);
    if (p != nullptr) {
        png.rgb.assign(p, p + static_cast<size_t>(png.cx) * png.cy * 3);
        stbi_image_free(p);
    }
    return png;
}

// One run of the picture tool into a fresh folder, with what it printed.
struct ToolRun {
    std::string dir;
    std::string output;
    DWORD exitCode = STILL_ACTIVE;
};

ToolRun RunTool() {
    ToolRun run;
    char temp[MAX_PATH];
    ::GetTempPathA(sizeof temp, temp);
    run.dir = std::string(temp) + "velmora-technique-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(run.dir.c_str(), nullptr);

    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE hRead = nullptr;
    HANDLE hWrite = nullptr;
    if (!::CreatePipe(&hRead, &hWrite, &sa, 0)) {
        return run;
    }
    Handle read(hRead);
    Handle write(hWrite);
    ::SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = hWrite;
    si.hStdError = hWrite;
    si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    std::string command = std::string("\"") + VELMORA_TECHNIQUE_EXE + "\" \"" + run.dir + "\"";
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                          &pi)) {
        return run;
    }
    Handle process(pi.hProcess);
    Handle thread(pi.hThread);
    // What it prints is a few lines, well within the pipe's buffer, so it never waits for us.
    if (::WaitForSingleObject(pi.hProcess, 90000) != WAIT_OBJECT_0) {
        ::TerminateProcess(pi.hProcess, 1);
        ::WaitForSingleObject(pi.hProcess, 5000);
    }
    ::GetExitCodeProcess(pi.hProcess, &run.exitCode);
    write.reset();
    // All it printed is in the pipe now: read that much. Waiting for the pipe's end could last
    // for ever, since a process the tool made start (Wine's explorer.exe for the desktop, when
    // none was running) inherits the pipe and keeps it open.
    char buffer[4096];
    DWORD nAvailable = 0;
    while (::PeekNamedPipe(hRead, nullptr, 0, nullptr, &nAvailable, nullptr) && nAvailable > 0) {
        DWORD nRead = 0;
        if (!::ReadFile(hRead, buffer, std::min<DWORD>(sizeof buffer, nAvailable), &nRead,
                        nullptr) ||
            nRead == 0) {
            break;
        }
        run.output.append(buffer, nRead);
    }
    return run;
}

class TechniquePictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_run = new ToolRun(RunTool()); }
    static void TearDownTestSuite() {
        for (const std::string& name : Pictures(s_run->dir)) {
            ::DeleteFileA((s_run->dir + "\\" + name).c_str());
        }
        ::RemoveDirectoryA(s_run->dir.c_str());
        delete s_run;
        s_run = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(s_run->exitCode, 0u) << "the picture tool failed:\n" << s_run->output;
    }

    static ToolRun* s_run;
};

ToolRun* TechniquePictures::s_run = nullptr;

// The surface as the parent received it, above the same rectangle of the dialog's background:
// every pixel of both, in every cell of the magnified grid, is the stone the tiled dialog shows
// at that place of its client area.
TEST_F(TechniquePictures, SurfaceIsTheStoneOfTheDialogItContinues) {
    const size_t at = s_run->output.find("surface.png");
    ASSERT_NE(at, std::string::npos) << s_run->output;
    int x0 = 0, y0 = 0, cx = 0, cy = 0;
    const size_t block = s_run->output.find("block at", at);
    ASSERT_NE(block, std::string::npos) << s_run->output;
    ASSERT_EQ(
        std::sscanf(s_run->output.c_str() + block, "block at %d,%d size %dx%d", &x0, &y0, &cx, &cy),
        4)
        << s_run->output;
    ASSERT_GT(cx, 0);
    ASSERT_GT(cy, 0);

    const Png png = Decode(ReadBytes(s_run->dir + "\\surface.png"));
    ASSERT_GT(png.cx, 1);
    // n cells of a pitch p take n * p + 1 pixels, with a grid line before each and after the last.
    const int nPitch = (png.cx - 1) / cx;
    ASSERT_GE(nPitch, 2);
    ASSERT_EQ(png.cx, cx * nPitch + 1);
    const int cyHalf = cy * nPitch + 1;
    const int cyGap = png.cy - 2 * cyHalf;
    ASSERT_GE(cyGap, 0) << png.cy;

    int nWrong = 0;
    std::string first;
    for (int half = 0; half < 2; ++half) {
        const int top = half * (cyHalf + cyGap);
        for (int j = 0; j < cy; ++j) {
            for (int i = 0; i < cx; ++i) {
                const COLORREF clr = Stone(x0 + i, y0 + j);
                for (int v = 1; v < nPitch; ++v) {
                    for (int u = 1; u < nPitch; ++u) {
                        COLORREF is = png.At(i * nPitch + u, top + j * nPitch + v);
                        if (is != clr && nWrong++ == 0) {
                            first = std::string(half == 0 ? "surface" : "background") + " pixel (" +
                                    std::to_string(i) + ", " + std::to_string(j) + ") shows " +
                                    ColorName(is) + ", the dialog " + ColorName(clr);
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(nWrong, 0) << first;
}

// A change of look that leaves the docs behind fails here until make screenshots is run.
TEST_F(TechniquePictures, CommittedPicturesAreWhatTheToolMakesNow) {
    const std::string committed = VELMORA_TECHNIQUE_DOCS;
    const std::set<std::string> fresh = Pictures(s_run->dir);
    ASSERT_FALSE(fresh.empty()) << s_run->output;
    EXPECT_EQ(Pictures(committed), fresh) << "the pictures in docs/technique are not the ones "
                                             "the tool makes: run make screenshots";
    for (const std::string& name : fresh) {
        const std::vector<unsigned char> now = ReadBytes(s_run->dir + "\\" + name);
        EXPECT_FALSE(now.empty()) << name;
        EXPECT_TRUE(ReadBytes(committed + "\\" + name) == now)
            << "docs/technique/" << name << " is stale: run make screenshots";
    }
}

}  // namespace
