// The example program of someone else's (examples/tidelog), as ConsumerTests.sh builds it by
// every route a program takes the libraries: started, and read back from the screen. Its dialog
// shows the program's own slate, and the box's caption stands over it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "support/GroupBoxModel.h"
#include "support/Modal.h"
#include "support/Process.h"
#include "outside/Image.h"
#include "outside/Window.h"

namespace {

// The example's window, as its template names it.
constexpr const char* kExampleCaption = "Tide Log Settings";

struct FreeModule {
    void operator()(HMODULE hModule) const { ::FreeLibrary(hModule); }
};
using ModulePtr = std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeModule>;

BOOL CALLBACK AddResourceId(HMODULE, LPCSTR, LPSTR pszName, LONG_PTR lParam) {
    if (IS_INTRESOURCE(pszName)) {
        reinterpret_cast<std::vector<UINT>*>(lParam)->push_back(
            static_cast<UINT>(reinterpret_cast<ULONG_PTR>(pszName)));
    }
    return TRUE;
}

// The numeric ids of the module's resources of one type.
std::vector<UINT> ResourceIds(HMODULE hModule, LPCSTR pszType) {
    std::vector<UINT> ids;
    ::EnumResourceNamesA(hModule, pszType, AddResourceId, reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

// A dialog that does nothing of its own.
INT_PTR CALLBACK InertDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// The dialog's first group box.
HWND FindGroupBox(HWND hDlg) {
    for (HWND h = ::GetWindow(hDlg, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char szClass[16] = {};
        ::GetClassNameA(h, szClass, sizeof szClass);
        if (lstrcmpiA(szClass, "Button") == 0 &&
            (::GetWindowLongA(h, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) {
            return h;
        }
    }
    return nullptr;
}

// What the client area of another process's window shows once it has painted everything:
// two captures in a row that agree, as that process's drawing reaches the screen.
Image SettledClient(HWND hWnd) {
    RepaintNow(hWnd);
    Image img;
    WaitFor(
        [&] {
            if (::GetUpdateRect(hWnd, nullptr, FALSE) != FALSE) {
                return false;
            }
            Image next = CaptureClient(hWnd);
            const bool bSettled = next == img;
            img = std::move(next);
            return bSettled;
        },
        5000);
    return img;
}

// The routes ConsumerTests.sh builds the examples by, as the tests' CMakeLists.txt names them.
std::vector<std::string> Routes() {
    std::istringstream names(VELMORA_CONSUMER_ROUTES);
    std::vector<std::string> routes;
    for (std::string route; names >> route;) {
        routes.push_back(route);
    }
    return routes;
}

class ConsumerExample : public ::testing::TestWithParam<std::string> {};

TEST_P(ConsumerExample, CaptionStandsOverItsOwnSlate) {
    const std::string path =
        std::string(VELMORA_CONSUMER_DIR) + "/" + GetParam() + "/tidelog/build/TideLog.exe";
    // Its resources, read from its file: one tile and one dialog of its own.
    ModulePtr example(::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_NE(example, nullptr) << path << " is not there: see the test Consumer." << GetParam();
    const std::vector<UINT> tiles = ResourceIds(example.get(), RT_BITMAP);
    const std::vector<UINT> dialogs = ResourceIds(example.get(), RT_DIALOG);
    ASSERT_EQ(tiles.size(), 1u);
    ASSERT_EQ(dialogs.size(), 1u);
    const Image slate = LoadBitmapImage(example.get(), tiles[0]);
    ASSERT_FALSE(slate.Empty());
    ASSERT_NE(slate, LoadedTile()) << "the example's tile is its own, not the demo's stone";

    ProgramRun run(path, kExampleCaption);
    ASSERT_NE(run.Window(), nullptr) << path << " showed no window \"" << kExampleCaption << '"';
    const HWND hDlg = run.Window();
    const HWND hGroup = FindGroupBox(hDlg);
    ASSERT_NE(hGroup, nullptr);
    ::SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    // The parent alone, the box hidden: the slate, tiled from the client origin. The rows above
    // the box hold no control.
    ::ShowWindow(hGroup, SW_HIDE);
    const Image parent = SettledClient(hDlg);
    const RECT rcGroup = RectInParent(hDlg, hGroup);
    ASSERT_GT(rcGroup.top, 0);
    int nOffSlate = 0;
    for (int y = 0; y < rcGroup.top; ++y) {
        for (int x = 0; x < parent.cx; ++x) {
            nOffSlate +=
                parent.At(x, y) != slate.At(WrapInTile(x, slate.cx), WrapInTile(y, slate.cy));
        }
    }
    EXPECT_EQ(nOffSlate, 0) << "pixels above the box that are not the example's slate";

    // The box as the model draws it over what the parent showed there. Its font is the one the
    // dialog manager makes from the example's template, here made in this process too: a font
    // of the example's process is no handle of this one.
    ::ShowWindow(hGroup, SW_SHOWNA);
    const Image both = SettledClient(hDlg);
    const HWND hTwin = ::CreateDialogParamA(example.get(), MAKEINTRESOURCEA(dialogs[0]), nullptr,
                                            InertDialogProc, 0);
    ASSERT_NE(hTwin, nullptr);
    Scene s = SceneOf(hGroup, ::GetSysColor(COLOR_WINDOWTEXT));
    s.hFont = FontOf(::GetDlgItem(hTwin, ::GetDlgCtrlID(hGroup)));
    s.pParent = &parent;
    EXPECT_TRUE(MatchesModel(both, s, ExpectControl(s)));
    ::DestroyWindow(hTwin);

    ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(run.WaitForExit(), 0u);
}

// Every way a program of its own takes the libraries.
INSTANTIATE_TEST_SUITE_P(Routes, ConsumerExample, ::testing::ValuesIn(Routes()),
                         [](const auto& info) { return info.param; });

}  // namespace
