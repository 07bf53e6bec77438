#include <velmora/Wnd.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include <velmora/DataExchange.h>
#include <velmora/WinApp.h>

#include "WndState.h"

namespace afx {

namespace {

// The objects attached to windows, of every thread: an object may be deleted on another thread
// than its window's, and its window's entry must go from the owner's map then, or the owner's next
// message of the window would reach freed memory. Each entry is its window's thread's; a thread
// finds only its own.
class CPermanentMap {
public:
    CWnd* Find(HWND hWnd, DWORD dwThread) {
        const std::shared_lock lock(m_mutex);
        const auto it = m_map.find(hWnd);
        return it != m_map.end() && it->second.dwThread == dwThread ? it->second.pWnd : nullptr;
    }
    void Add(HWND hWnd, CWnd* pWnd, DWORD dwThread) {
        const std::unique_lock lock(m_mutex);
        m_map[hWnd] = {pWnd, dwThread};
    }
    // Only while the entry is still pWnd's.
    void Remove(HWND hWnd, const CWnd* pWnd) {
        const std::unique_lock lock(m_mutex);
        if (const auto it = m_map.find(hWnd); it != m_map.end() && it->second.pWnd == pWnd) {
            m_map.erase(it);
        }
    }
    // A thread's end: its windows are gone, or go without a message to their objects.
    void RemoveThread(DWORD dwThread) {
        const std::unique_lock lock(m_mutex);
        std::erase_if(m_map, [&](const auto& entry) { return entry.second.dwThread == dwThread; });
    }

private:
    struct Entry {
        CWnd* pWnd;
        DWORD dwThread;
    };
    std::shared_mutex m_mutex;
    std::unordered_map<HWND, Entry> m_map;
};

// Never destroyed: windows may still be destroyed, and their objects detached, while the
// program's static objects go at its end.
CPermanentMap& Permanent() {
    static auto* const s_pMap = new CPermanentMap;
    return *s_pMap;
}

void WINAPI DeleteState(void* pState) noexcept {
    auto* const pThreadState = static_cast<ThreadState*>(pState);
    Permanent().RemoveThread(pThreadState->dwThread);
    delete pThreadState;
}

DWORD StateSlot() {
    static const DWORD s_nSlot = ::FlsAlloc(&DeleteState);
    return s_nSlot;
}

}  // namespace

// Each thread's state lives on the heap, in a fibre-local slot whose callback deletes it when
// the thread ends. Not a thread_local object: MinGW emulates thread_local, and at a thread's
// end the emulated block can be freed before the object's destructor runs, which then writes
// into freed memory (under Wine 10 a second thread with windows of its own crashed the process).
ThreadState& State() {
    const DWORD nSlot = StateSlot();
    if (nSlot == FLS_OUT_OF_INDEXES) {
        // No slot to be had: the state is kept for the thread's life, and never released.
        static thread_local ThreadState* t_pUnreleased = nullptr;
        if (t_pUnreleased == nullptr) {
            t_pUnreleased = new ThreadState;
        }
        return *t_pUnreleased;
    }
    auto* pState = static_cast<ThreadState*>(::FlsGetValue(nSlot));
    if (pState == nullptr) {
        pState = new ThreadState;
        ::FlsSetValue(nSlot, pState);
    }
    return *pState;
}

}  // namespace afx

void AfxReleaseThreadStates() {
    if (const DWORD nSlot = afx::StateSlot(); nSlot != FLS_OUT_OF_INDEXES) {
        ::FlsFree(nSlot);
    }
}

using afx::Permanent;
using afx::State;

CWnd::~CWnd() {
    if (m_hWnd != nullptr && !m_bTemporary) {
        ::DestroyWindow(m_hWnd);
        // A window of another thread cannot be destroyed from here: the object lets go of it,
        // and its thread's map forgets the object.
        if (m_hWnd != nullptr) {
            Detach();
        }
    }
    // Nor does the main-window pointer outlive the object, even one that never had a window
    // (a dialog whose template is missing).
    if (CWinApp* pApp = AfxGetApp(); pApp != nullptr && pApp->m_pMainWnd == this) {
        pApp->m_pMainWnd = nullptr;
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return Permanent().Find(hWnd, ::GetCurrentThreadId());
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (hWnd == nullptr) {
        return nullptr;
    }
    if (CWnd* pWnd = FromHandlePermanent(hWnd)) {
        return pWnd;
    }
    auto& temps = State().temporary;
    auto& slot = temps[hWnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hWnd;
        slot->m_bTemporary = true;
    }
    return slot.get();
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (m_hWnd != nullptr || hWnd == nullptr || FromHandlePermanent(hWnd) != nullptr) {
        return FALSE;
    }
    DWORD pid = 0;
    if (::GetWindowThreadProcessId(hWnd, &pid) != ::GetCurrentThreadId()) {
        return FALSE;  // the map and the procedure serve this thread's windows only
    }
    Permanent().Add(hWnd, this, ::GetCurrentThreadId());
    State().temporary.erase(hWnd);
    m_hWnd = hWnd;
    // The W form keeps a Unicode window Unicode; the A form would turn it ANSI, its text then
    // passing through the ANSI code page. Either way the procedure gets the messages in the
    // window's own form and passes them on unchanged.
    m_bUnicode = ::IsWindowUnicode(hWnd) != FALSE;
    PreSubclassWindow();
    const auto pfnNew = reinterpret_cast<LONG_PTR>(&AfxWndProc);
    m_pfnSuper =
        reinterpret_cast<WNDPROC>(m_bUnicode ? ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, pfnNew)
                                             : ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, pfnNew));
    return TRUE;
}

void CWnd::Detach() {
    if (m_hWnd == nullptr) {
        return;
    }
    const auto pfnOurs = reinterpret_cast<LONG_PTR>(&AfxWndProc);
    const auto pfnSuper = reinterpret_cast<LONG_PTR>(m_pfnSuper);
    if (m_pfnSuper != nullptr && ::IsWindow(m_hWnd)) {
        if (m_bUnicode && ::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC) == pfnOurs) {
            ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, pfnSuper);
        } else if (!m_bUnicode && ::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == pfnOurs) {
            ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, pfnSuper);
        }
    }
    Permanent().Remove(m_hWnd, this);
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    m_bUnicode = false;
    if (CWinApp* pApp = AfxGetApp(); pApp != nullptr && pApp->m_pMainWnd == this) {
        pApp->m_pMainWnd = nullptr;
    }
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    return ::DestroyWindow(m_hWnd);
}

void CWnd::GetWindowText(CString& rString) const {
    std::wstring strText;
    GetWindowText(strText);
    rString = CString(strText.c_str());
}

// One read for a text of everyday length, into a buffer of that size; one that may not have
// fitted is read again at its length (two calls more: a caption of 127 letters read at 128
// cost the box's paint 2 us in 70 under Wine).
void CWnd::GetWindowText(std::wstring& rString) const {
    constexpr int kShort = 256;
    wchar_t szShort[kShort];
    int nLen = ::GetWindowTextW(m_hWnd, szShort, kShort);
    if (nLen < kShort - 1) {
        rString.assign(szShort, static_cast<size_t>(std::max(nLen, 0)));
        return;
    }
    nLen = ::GetWindowTextLengthW(m_hWnd);
    rString.assign(static_cast<size_t>(nLen) + 1, L'\0');
    rString.resize(static_cast<size_t>(::GetWindowTextW(m_hWnd, rString.data(), nLen + 1)));
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.Failed();
}

void CWnd::DoDataExchange(CDataExchange*) {}

LRESULT CWnd::Default() {
    const MSG& msg = State().current;
    if (msg.hwnd != m_hWnd || m_hWnd == nullptr) {
        return 0;  // not inside a handler of this window
    }
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

LRESULT CWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr) {
        return m_bUnicode ? ::CallWindowProcW(m_pfnSuper, m_hWnd, nMsg, wParam, lParam)
                          : ::CallWindowProcA(m_pfnSuper, m_hWnd, nMsg, wParam, lParam);
    }
    return m_bUnicode ? ::DefWindowProcW(m_hWnd, nMsg, wParam, lParam)
                      : ::DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (OnWndMsg(nMsg, wParam, lParam, &result)) {
        return result;
    }
    return DefWindowProc(nMsg, wParam, lParam);
}

bool CWnd::OnWndMsg(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const afx::MsgMapEntry* pEntry = nullptr;
    switch (nMsg) {
        case WM_COMMAND:
            return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), wParam, lParam) != FALSE;
        case WM_NOTIFY: {
            const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            if (pHdr == nullptr) {
                return false;
            }
            pEntry = FindEntry(WM_NOTIFY, pHdr->code, static_cast<UINT>(pHdr->idFrom));
            break;
        }
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            pEntry = FindEntry(afx::kCtlColorEntry);
            break;
        default:
            pEntry = FindEntry(nMsg);
            break;
    }
    if (pEntry == nullptr) {
        return false;
    }
    *pResult = pEntry->pfn(this, nMsg, wParam, lParam);
    return true;
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept {
    auto& state = State();
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr) {
        return ::IsWindowUnicode(hWnd) ? ::DefWindowProcW(hWnd, nMsg, wParam, lParam)
                                       : ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }
    MSG saved = state.current;
    state.current = MSG{hWnd, nMsg, wParam, lParam, 0, {0, 0}};
    ++state.nDispatchDepth;

    LRESULT result = pWnd->WindowProc(nMsg, wParam, lParam);
    if (nMsg == WM_NCDESTROY) {
        // The window is gone: the object lets go of it and may be reused or destroyed.
        pWnd->Detach();
        pWnd->PostNcDestroy();
    }

    state.current = saved;
    if (--state.nDispatchDepth == 0) {
        state.temporary.clear();
    }
    return result;
}
