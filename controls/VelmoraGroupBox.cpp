// The C interface of velmora.h: the window class "VelmoraGroupBox", the attach of an existing
// group box, the tile message and the parent's tile fill, built into velmora.dll with its entry.
#include <velmora/velmora.h>

#include <atomic>
#include <mutex>
#include <new>

#include <velmora/CustomGroupBox.h>
#include <velmora/Tile.h>

namespace {

// The box behind a window of the class or an attached group box: made by the window's creation
// or by the attach, deleted once its window is gone.
class CVelmoraGroupBox : public CCustomGroupBox {
public:
    CVelmoraGroupBox() = default;

    // After an attach: the parent's background and the box come back, over what the system's
    // group box drew.
    void Repaint() { RepaintOverParent(); }

protected:
    LRESULT OnSetTile(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTile(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override { delete this; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CVelmoraGroupBox, CCustomGroupBox)
ON_MESSAGE(VGBM_SETTILE, &CVelmoraGroupBox::OnSetTile)
ON_MESSAGE(VGBM_GETTILE, &CVelmoraGroupBox::OnGetTile)
END_MESSAGE_MAP()

// Whether hModule is a module mapped into this process, as an image or as a data file (whose
// handle carries a flag in its low bits): the message may come from anywhere, and the resource
// functions read the headers of whatever they are given.
bool IsModuleOfProcess(HINSTANCE hModule) {
    const auto nBase = reinterpret_cast<ULONG_PTR>(hModule) & ~ULONG_PTR{3};
    if (nBase == 0) {
        return false;
    }
    MEMORY_BASIC_INFORMATION mbi{};
    if (::VirtualQuery(reinterpret_cast<LPCVOID>(nBase), &mbi, sizeof mbi) != sizeof mbi) {
        return false;
    }
    return mbi.State == MEM_COMMIT && reinterpret_cast<ULONG_PTR>(mbi.AllocationBase) == nBase &&
           (mbi.Type == MEM_IMAGE || mbi.Type == MEM_MAPPED);
}

// No module: the one that made the window, which the box finds itself.
LRESULT CVelmoraGroupBox::OnSetTile(WPARAM wParam, LPARAM lParam) {
    const auto hModule = reinterpret_cast<HINSTANCE>(wParam);
    if (hModule != nullptr && !IsModuleOfProcess(hModule)) {
        return FALSE;
    }
    return SetTile(hModule, static_cast<UINT>(lParam));
}

LRESULT CVelmoraGroupBox::OnGetTile(WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>(GetTile());
}

// This library's module, where the class's procedure lives.
HINSTANCE ThisModule() {
    HMODULE hModule = nullptr;
    ::GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&ThisModule), &hModule);
    return hModule;
}

// The system's button procedure, which the class passes every message on to: the class is the
// button's with a procedure of its own in front.
std::atomic<WNDPROC> g_pfnButton{nullptr};

// The first procedure a window of the class has. At WM_NCCREATE the box's object takes the
// window over; from then on this procedure is what the object's default processing calls.
LRESULT CALLBACK ClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept {
    if (nMsg == WM_NCCREATE) {
        // A group box, whatever type the creator named: the button's handling follows the
        // style's type bits at every message.
        if (const auto dwStyle = static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE));
            (dwStyle & BS_TYPEMASK) != BS_GROUPBOX) {
            ::SetWindowLongW(hWnd, GWL_STYLE,
                             static_cast<LONG>((dwStyle & ~DWORD{BS_TYPEMASK}) | BS_GROUPBOX));
        }
        auto* pBox = new (std::nothrow) CVelmoraGroupBox;
        if (pBox == nullptr || !pBox->SubclassWindow(hWnd)) {
            delete pBox;
            return FALSE;  // no window without its box
        }
    }
    return ::CallWindowProcW(g_pfnButton.load(), hWnd, nMsg, wParam, lParam);
}

bool IsButtonClass(HWND hWnd) {
    WCHAR szClass[16] = {};
    return ::RealGetWindowClassW(hWnd, szClass, ARRAYSIZE(szClass)) != 0 &&
           ::lstrcmpiW(szClass, L"Button") == 0;
}

}  // namespace

extern "C" {

BOOL VELMORA_CALL VelmoraGroupBox_Register(void) {
    // One registration at a time: under Wine a class another thread is registering is refused
    // (taken) before it can be found (ERROR_CLASS_DOES_NOT_EXIST), and a window made of it then
    // may not even be Unicode; a call returns only once the class is whole.
    static std::mutex s_registering;
    const std::lock_guard lock(s_registering);
    const HINSTANCE hModule = ThisModule();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Registered already, by this library or by another module that took the name.
    if (::GetClassInfoExW(hModule, VELMORA_GROUPBOX_CLASSW, &wc)) {
        return wc.lpfnWndProc == &ClassProc ? TRUE : FALSE;
    }
    WNDCLASSEXW wcButton{};
    wcButton.cbSize = sizeof wcButton;
    if (!::GetClassInfoExW(nullptr, L"Button", &wcButton)) {
        return FALSE;
    }
    g_pfnButton.store(wcButton.lpfnWndProc);
    wc = wcButton;
    // For every module of the process: a dialog's controls are created with its template's
    // module, which a class local to this library would not serve.
    wc.style |= CS_GLOBALCLASS;
    wc.lpfnWndProc = &ClassProc;
    wc.hInstance = hModule;
    wc.lpszClassName = VELMORA_GROUPBOX_CLASSW;
    return ::RegisterClassExW(&wc) != 0 ? TRUE : FALSE;
}

BOOL VELMORA_CALL VelmoraGroupBox_Attach(HWND hWnd) {
    if (!::IsWindow(hWnd) || !IsButtonClass(hWnd) ||
        (::GetWindowLongW(hWnd, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX ||
        CWnd::FromHandlePermanent(hWnd) != nullptr) {
        return FALSE;
    }
    auto* pBox = new (std::nothrow) CVelmoraGroupBox;
    if (pBox == nullptr || !pBox->SubclassWindow(hWnd)) {
        delete pBox;
        return FALSE;
    }
    pBox->Repaint();
    return TRUE;
}

BOOL VELMORA_CALL VelmoraTile_Fill(HDC hdc, const RECT* prc, HBITMAP hbmTile) {
    if (hdc == nullptr || prc == nullptr) {
        return FALSE;
    }
    BITMAP bm{};
    const bool bTile = hbmTile != nullptr && ::GetObjectW(hbmTile, sizeof bm, &bm) == sizeof bm &&
                       bm.bmWidth > 0 && bm.bmHeight > 0;
    CDC dc(hdc);
    CPoint ptOrigin;
    dc.LPtoDP(&ptOrigin);
    FillWithTile(dc, *prc, hbmTile, bTile ? bm.bmWidth : 0, bTile ? bm.bmHeight : 0, ptOrigin);
    return bTile ? TRUE : FALSE;
}

}  // extern "C"

// The library's entry. Freed while the process goes on, it takes back what points into its
// code: the class, and the slot whose callback releases each thread's framework state.
BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        AfxSetInstanceHandle(hModule);
    } else if (dwReason == DLL_PROCESS_DETACH && pReserved == nullptr) {
        ::UnregisterClassW(VELMORA_GROUPBOX_CLASSW, hModule);
        AfxReleaseThreadStates();
    }
    return TRUE;
}
