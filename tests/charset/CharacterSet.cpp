// One program on the framework, built twice from this source: with UNICODE and _UNICODE, and
// without. Both include the same headers and link the same libraries. Each calls the members
// named like windows.h's A/W macros (a virtual one overridden) and checks that every letter
// passes, and that the program's own ::GetWindowText, ::SendMessage and ::LoadString still take
// its own TCHAR. Each failed check prints a line; the exit code is their count.
#include <tchar.h>

#include <cwchar>

#include <velmora/Dialog.h>
#include <velmora/WinApp.h>

#include "CharacterSetIds.h"
#include "Check.h"

namespace {

// "Ωμέγα Привет", as the string resource has it.
constexpr const wchar_t* kLetters =
    L"\u03a9\u03bc\u03ad\u03b3\u03b1 \u041f\u0440\u0438\u0432\u0435\u0442";

// Counts the default processing the framework asks of it.
class CCountingWnd : public CWnd {
public:
    int m_nDefault = 0;

protected:
    LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
        ++m_nDefault;
        return CWnd::DefWindowProc(nMsg, wParam, lParam);
    }
};

}  // namespace

int main() {
    const HINSTANCE hInstance = ::GetModuleHandle(nullptr);
    AfxSetInstanceHandle(hInstance);
    CWinApp app(L"Character sets");

    CString str;
    CHECK(str.LoadString(IDS_CHARSET_LETTERS) && str == kLetters, "CString::LoadString");
    CHECK(app.LoadIcon(IDI_CHARSET_ICON) != nullptr, "CWinApp::LoadIcon");
    CBitmap bmp;
    CHECK(bmp.LoadBitmap(IDB_CHARSET_TILE), "CBitmap::LoadBitmap");

    HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  hInstance, nullptr);
    CHECK(hWnd != nullptr, "a window to work on");
    CCountingWnd wnd;
    CHECK(wnd.SubclassWindow(hWnd), "CWnd::SubclassWindow");
    wnd.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kLetters));
    CString strRead;
    wnd.GetWindowText(strRead);
    CHECK(strRead == kLetters, "CWnd::SendMessage and CWnd::GetWindowText");
    CHECK(wnd.m_nDefault > 0, "the framework calls the program's override of CWnd::DefWindowProc");

    // The program's own calls, in its own character set.
    TCHAR szPlain[32] = {};
    CHECK(::LoadString(hInstance, IDS_CHARSET_PLAIN, szPlain, 32) == 10, "::LoadString");
    CHECK(::SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(szPlain)) == TRUE,
          "::SendMessage");
    TCHAR szRead[32] = {};
    CHECK(::GetWindowText(hWnd, szRead, 32) == 10 && _tcscmp(szRead, _T("Plain text")) == 0,
          "::GetWindowText");

    CMenu menu(::CreatePopupMenu());
    CHECK(menu.AppendMenu(MF_STRING, 1, str), "CMenu::AppendMenu");
    wchar_t szItem[32] = {};
    ::GetMenuStringW(menu.GetSafeHmenu(), 1, szItem, 32, MF_BYCOMMAND);
    CHECK(std::wcscmp(szItem, kLetters) == 0, "the menu item's text");
    ::DestroyMenu(menu.GetSafeHmenu());

    // A face name of letters outside every ANSI code page comes back as it was given.
    LOGFONTW lf{};
    lf.lfHeight = -12;
    std::wcscpy(lf.lfFaceName, L"\u03a9\u03bc\u03ad\u03b3\u03b1 Sans");
    CFont font;
    CHECK(font.CreateFontIndirect(&lf), "CFont::CreateFontIndirect");
    LOGFONTW lfRead{};
    CHECK(font.GetLogFont(&lfRead) == sizeof lfRead &&
              std::wcscmp(lfRead.lfFaceName, lf.lfFaceName) == 0,
          "CFont::GetLogFont gives the face name back");

    CMemoryDC dc;
    CHECK(dc.CreateCompatibleDC(nullptr), "a DC to measure in");
    RECT rc = {0, 0, 0, 0};
    RECT rcW = {0, 0, 0, 0};
    dc.DrawText(str, str.GetLength(), &rc, DT_CALCRECT | DT_SINGLELINE);
    ::DrawTextW(dc, kLetters, -1, &rcW, DT_CALCRECT | DT_SINGLELINE);
    CHECK(rc.right > 0 && ::EqualRect(&rc, &rcW), "CDC::DrawText measures the letters");

    wnd.DestroyWindow();
    return Verdict();
}
