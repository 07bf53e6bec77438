// The example programs of someone else's (examples/), as ConsumerTests.sh builds them by every
// route a program takes the libraries: started, and read back from the screen. Tide Log's dialog
// shows the program's own slate, and the box's caption stands over it; Lexiko, built for
// Unicode, keeps every letter of its Greek and Cyrillic texts, and its box shows them as the
// system's group box does, over its own papyrus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

// Lexiko's texts as its template has them, by the ids of its resource.h (0: the dialog's
// title). The first control is its group box.
struct LexikoText {
    const char* label;
    int nID;
    const wchar_t* text;
};
const LexikoText kLexikoTexts[] = {
    // "Λεξικό · Словарь"
    {"title", 0,
     L"\u039b\u03b5\u03be\u03b9\u03ba\u03cc \u00b7 \u0421\u043b\u043e\u0432\u0430\u0440\u044c"},
    // "Ρυθμίσεις · Настройки"
    {"group box", 1301,
     L"\u03a1\u03c5\u03b8\u03bc\u03af\u03c3\u03b5\u03b9\u03c2 \u00b7 "
     L"\u041d\u0430\u0441\u0442\u0440\u043e\u0439\u043a\u0438"},
    // "Γλώσσα: Язык"
    {"static text", 1302, L"\u0393\u03bb\u03ce\u03c3\u03c3\u03b1: \u042f\u0437\u044b\u043a"},
    // "Τόνοι και ударения"
    {"check box", 1304,
     L"\u03a4\u03cc\u03bd\u03bf\u03b9 \u03ba\u03b1\u03b9 "
     L"\u0443\u0434\u0430\u0440\u0435\u043d\u0438\u044f"},
    // "Εντάξει", "Отмена"
    {"OK", IDOK, L"\u0395\u03bd\u03c4\u03ac\u03be\u03b5\u03b9"},
    {"Cancel", IDCANCEL, L"\u041e\u0442\u043c\u0435\u043d\u0430"},
};

// A program's path in the build one route made of its example.
std::string ExampleProgram(const std::string& route, const char* pszFolder,
                           const char* pszProgram) {
    return std::string(VELMORA_CONSUMER_DIR) + "/" + route + "/" + pszFolder + "/build/" +
           pszProgram + ".exe";
}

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
    const std::string path = ExampleProgram(GetParam(), "tidelog", "TideLog");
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

std::wstring TextOf(HWND hWnd) {
    wchar_t szText[256] = {};
    ::GetWindowTextW(hWnd, szText, ARRAYSIZE(szText));
    return szText;
}

// The twin of the example's dialog made in this process, its group box the system's: the
// letters in the example's text colour, everything else on one colour the example never shows.
constexpr COLORREF kTwinBackground = RGB(0, 255, 255);

INT_PTR CALLBACK TwinDialogProc(HWND, UINT nMsg, WPARAM wParam, LPARAM) {
    if (nMsg == WM_CTLCOLORSTATIC || nMsg == WM_CTLCOLORBTN || nMsg == WM_CTLCOLORDLG) {
        const auto hdc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(hdc, ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetDCBrushColor(hdc, kTwinBackground);
        return reinterpret_cast<INT_PTR>(::GetStockObject(DC_BRUSH));
    }
    return nMsg == WM_INITDIALOG;
}

TEST_P(ConsumerExample, UnicodeTextsKeepEveryLetterAndTheBoxShowsThemAsTheSystemsBox) {
    const std::string path = ExampleProgram(GetParam(), "lexiko", "Lexiko");
    ModulePtr example(::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_NE(example, nullptr) << path << " is not there: see the test Consumer." << GetParam();
    const std::vector<UINT> tiles = ResourceIds(example.get(), RT_BITMAP);
    const std::vector<UINT> dialogs = ResourceIds(example.get(), RT_DIALOG);
    ASSERT_EQ(tiles.size(), 1u);
    ASSERT_EQ(dialogs.size(), 1u);
    const Image papyrus = LoadBitmapImage(example.get(), tiles[0]);
    ASSERT_FALSE(papyrus.Empty());
    ASSERT_NE(papyrus, LoadedTile()) << "the example's tile is its own, not the demo's stone";
    const COLORREF clrText = ::GetSysColor(COLOR_WINDOWTEXT);
    ASSERT_EQ(std::count(papyrus.px.begin(), papyrus.px.end(), clrText), 0)
        << "the letters' colour, which marks them, is not the papyrus's";

    // Every text as the template spells it, in the program's Unicode windows.
    ProgramRun run(path, nullptr);
    ASSERT_NE(run.Window(), nullptr) << path << " showed no window";
    const HWND hDlg = run.Window();
    for (const LexikoText& t : kLexikoTexts) {
        SCOPED_TRACE(t.label);
        const HWND hWnd = t.nID == 0 ? hDlg : ::GetDlgItem(hDlg, t.nID);
        ASSERT_NE(hWnd, nullptr);
        EXPECT_TRUE(::IsWindowUnicode(hWnd));
        EXPECT_EQ(TextOf(hWnd), t.text);
    }

    // The parent alone, the box hidden; then the box on it.
    const HWND hGroup = ::GetDlgItem(hDlg, kLexikoTexts[1].nID);
    ::SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::ShowWindow(hGroup, SW_HIDE);
    const Image parent = SettledClient(hDlg);
    ::ShowWindow(hGroup, SW_SHOWNA);
    const Image both = SettledClient(hDlg);
    const RECT rcGroup = RectInParent(hDlg, hGroup);

    // The system's group box of the same template, caption and font, in a twin made here.
    const HWND hTwin = ::CreateDialogParamW(example.get(), MAKEINTRESOURCEW(dialogs[0]), nullptr,
                                            TwinDialogProc, 0);
    ASSERT_NE(hTwin, nullptr);
    ::SetWindowPos(hTwin, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    const HWND hTwinGroup = ::GetDlgItem(hTwin, kLexikoTexts[1].nID);
    EXPECT_EQ(TextOf(hTwinGroup), kLexikoTexts[1].text);
    RepaintNow(hTwin);
    const Image twin = CaptureClient(hTwin);
    const RECT rcTwinGroup = RectInParent(hTwin, hTwinGroup);
    // The caption's rows, and its block on the box: its extent and 2 more each side.
    const HDC hdc = ::GetDC(hTwinGroup);
    const HGDIOBJ hOld = ::SelectObject(hdc, FontOf(hTwinGroup));
    RECT rcText = {0, 0, 0, 0};
    ::DrawTextW(hdc, kLexikoTexts[1].text, -1, &rcText, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(hTwinGroup, hdc);
    ::DestroyWindow(hTwin);
    // The system's caption somewhere in its box's top rows; ours in its block, beside which our
    // frames run in black.
    const int cyCaption = rcText.bottom;
    const RECT rcTheirs = {rcTwinGroup.left, rcTwinGroup.top, rcTwinGroup.right,
                           rcTwinGroup.top + cyCaption};
    const RECT rcOurs = {rcGroup.left + kCaptionLeft, rcGroup.top,
                         rcGroup.left + kCaptionLeft + rcText.right + 4, rcGroup.top + cyCaption};

    // The letters, pixel for pixel the system's, wherever each box puts them.
    const LetterComparison letters = CompareLetters(twin, rcTheirs, both, rcOurs, clrText);
    EXPECT_GT(letters.nTheirs, 50);
    EXPECT_EQ(letters.Differing(), 0) << letters;

    // Around them the papyrus: every pixel of the caption block that no letter of the system's
    // touches (nor its neighbours) is what the parent shows there, the papyrus tiled from its
    // client origin.
    const auto touched = [&](int x, int y) {
        for (int ty = y - letters.dy - 1; ty <= y - letters.dy + 1; ++ty) {
            for (int tx = x - letters.dx - 1; tx <= x - letters.dx + 1; ++tx) {
                const int px = rcTheirs.left + tx, py = rcTheirs.top + ty;
                if (twin.Contains(px, py) && twin.At(px, py) != kTwinBackground) {
                    return true;
                }
            }
        }
        return false;
    };
    int nChecked = 0, nOffPapyrus = 0, nParentOffPapyrus = 0;
    std::string first;
    for (int y = 0; y < cyCaption; ++y) {
        for (int x = 0; x < rcOurs.right - rcOurs.left; ++x) {
            const int px = rcOurs.left + x, py = rcOurs.top + y;
            nParentOffPapyrus += parent.At(px, py) !=
                                 papyrus.At(WrapInTile(px, papyrus.cx), WrapInTile(py, papyrus.cy));
            if (touched(x, y)) {
                continue;
            }
            ++nChecked;
            if (both.At(px, py) != parent.At(px, py)) {
                if (nOffPapyrus++ == 0) {
                    first = Where(px, py, both.At(px, py), parent.At(px, py));
                }
            }
        }
    }
    EXPECT_EQ(nParentOffPapyrus, 0) << "the parent under the block is not the papyrus";
    EXPECT_GT(nChecked, (rcText.right + 4) * cyCaption / 4);
    EXPECT_EQ(nOffPapyrus, 0) << "caption block pixels that are not the papyrus: " << first;
    std::printf(
        "%s: %d windows' texts as the template has them; letters: %d of the system's %d, %d ours, "
        "moved by (%d, %d); "
        "%d pixels of the %ld x %d block checked against the papyrus, %d off it\n",
        GetParam().c_str(), static_cast<int>(std::size(kLexikoTexts)), letters.nSame,
        letters.nTheirs, letters.nOurs, letters.dx, letters.dy, nChecked,
        rcOurs.right - rcOurs.left, cyCaption, nOffPapyrus);

    ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(run.WaitForExit(), 0u);
}

// Every way a program of its own takes the libraries.
INSTANTIATE_TEST_SUITE_P(Routes, ConsumerExample, ::testing::ValuesIn(Routes()),
                         [](const auto& info) { return info.param; });

}  // namespace
