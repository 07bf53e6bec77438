// The calls a paint makes, for scripts/paint-calls.sh to count in a Wine relay trace: the real
// main dialog's custom box, then the least paint of its design and the system's group box of the
// same caption at the same place, each painted a few times between two markers the trace shows
// (OutputDebugStringA). Prints where its own image lies, so that the count can tell the calls
// this program makes from the system's.
#include <windows.h>

#include <cstdio>

#include "BenchWindow.h"
#include "Limit.h"
#include "app/DemoApp.h"
#include "app/MainDialog.h"
#include "outside/Window.h"
#include "resource.h"

namespace {

constexpr int kPaints = 5;
// The system's group box beside the dialog's controls.
constexpr int kSystemId = 1999;

void PaintMarked(HWND hWnd, const char* pszName) {
    PaintNow(::GetParent(hWnd));
    char szMarker[64];
    std::snprintf(szMarker, sizeof szMarker, "velmora-calls: %s %d", pszName, kPaints);
    ::OutputDebugStringA(szMarker);
    for (int i = 0; i < kPaints; ++i) {
        ::InvalidateRect(hWnd, nullptr, TRUE);
        ::UpdateWindow(hWnd);
    }
    ::OutputDebugStringA("velmora-calls: end");
}

// The box, the least paint and the system's box, each painted alone at the box's place.
void PaintEach(HWND hDlg) {
    HWND hBox = ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP);
    PaintMarked(hBox, "box");
    char szCaption[128] = {};
    ::GetWindowTextA(hBox, szCaption, sizeof szCaption);
    const RECT rc = ClientRectInParent(hDlg, hBox);
    const auto hFont = reinterpret_cast<HFONT>(::SendMessageA(hBox, WM_GETFONT, 0, 0));
    CLimitBox limit(hDlg, rc, szCaption, hFont);
    ::ShowWindow(hBox, SW_HIDE);
    ::ShowWindow(limit.Handle(), SW_SHOWNA);
    PaintMarked(limit.Handle(), "limit");
    COwnedWindow system(CreateGroupBox(hDlg, rc, szCaption, hFont, kSystemId));
    ::ShowWindow(limit.Handle(), SW_HIDE);
    ::ShowWindow(system.get(), SW_SHOWNA);
    PaintMarked(system.get(), "system");
}

}  // namespace

int main() {
    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    AfxSetInstanceHandle(hInstance);
    theApp.m_hInstance = hInstance;
    const auto* pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(hInstance);
    const auto* pNt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        reinterpret_cast<const BYTE*>(hInstance) + pDos->e_lfanew);
    const auto uBase = reinterpret_cast<ULONG_PTR>(hInstance);
    std::printf("image %llx %llx\n", static_cast<unsigned long long>(uBase),
                static_cast<unsigned long long>(uBase + pNt->OptionalHeader.SizeOfImage));
    std::fflush(stdout);
    CMainDialog dlg(nullptr);
    WhenShown([&dlg] { return dlg.m_hWnd; },
              [](HWND hDlg) {
                  PaintEach(hDlg);
                  ::EndDialog(hDlg, IDOK);
              });
    dlg.DoModal();
    return 0;
}
