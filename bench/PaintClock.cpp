/*
 * Times the stretch of a window's paint between the return of BeginPaint and the call of EndPaint.
 * A subclass procedure makes the painting window's clock the open one (s_pOpen) for the length of
 * a WM_PAINT inside a round, and hooks in the import tables then start and stop that clock. In
 * between, the messages reaching the window and its parent cut the stretch into groups. EndRound
 * reduces a round's paints to medians. The hooks, the list of subclassed windows and s_pOpen are
 * shared by all clocks, so one paint is clocked at a time.
 */
#include "PaintClock.h"

#include <algorithm>
#include <memory>

#include "Timing.h"

// One name for each group, in the order of kGroupMarks with the stretch up to EndPaint last. A
// shorter list would still compile and leave null names at its end.
const char* const kPaintGroupNames[kPaintGroups] = {
    "from BeginPaint to the font asked", "to the caption read (the font copied)",
    "to the colour asked (place, state, style, surface, measure, stone)",
    "to EndPaint (caption, frames, copy, release)"};

namespace {

// Which clock a window's messages go to, and the procedure under each subclass. Looked up in a
// short list: a window property would cost a server call inside the clocked paint.
struct Subclassed {
    HWND hWnd;
    WNDPROC pfnPrev;
    CPaintClock* pClock;  // null for a parent
    int nClocks;          // for a parent: the clocks of its children
    bool bUnicode;        // the window's character set, which the subclass keeps
};

// In the window's own character set: the A forms would turn a Unicode window ANSI.
WNDPROC SetProc(HWND hWnd, WNDPROC pfn) {
    const auto lp = reinterpret_cast<LONG_PTR>(pfn);
    return reinterpret_cast<WNDPROC>(::IsWindowUnicode(hWnd)
                                         ? ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, lp)
                                         : ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, lp));
}

// Asks in the window's own character set, as SetProc does: the other form may return a handle that
// stands for the procedure instead of its address, and the comparison would then fail.
bool HasProc(HWND hWnd, WNDPROC pfn) {
    return (::IsWindowUnicode(hWnd)
                ? ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)
                : ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC)) == reinterpret_cast<LONG_PTR>(pfn);
}

// What SetProc returned may be such a handle and not a callable address, so it goes through
// CallWindowProc, in the character set noted when the window was subclassed.
LRESULT CallPrev(const Subclassed& s, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    return s.bUnicode ? ::CallWindowProcW(s.pfnPrev, s.hWnd, nMsg, wParam, lParam)
                      : ::CallWindowProcA(s.pfnPrev, s.hWnd, nMsg, wParam, lParam);
}
std::vector<Subclassed> s_windows;

// The pointer leads into s_windows and holds only until an entry is added or erased.
Subclassed* Find(HWND hWnd) {
    for (Subclassed& s : s_windows) {
        if (s.hWnd == hWnd) {
            return &s;
        }
    }
    return nullptr;
}

// The clock whose window is painting: a colour request reaches the parent, not the window.
CPaintClock* s_pOpen = nullptr;

// The slot of an imported function in a module's import table, or null.
void** ImportSlot(HMODULE hModule, const char* pszDll, const char* pszName) {
    auto* pBase = reinterpret_cast<BYTE*>(hModule);
    const auto* pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(pBase);
    // GetModuleHandleA gives null for a module that is not loaded, so the base is tested before
    // the header is read through it.
    if (pBase == nullptr || pDos->e_magic != IMAGE_DOS_SIGNATURE) {
        return nullptr;
    }
    const auto* pNt = reinterpret_cast<const IMAGE_NT_HEADERS*>(pBase + pDos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0) {
        return nullptr;
    }
    for (auto* pImport = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(pBase + dir.VirtualAddress);
         pImport->Name != 0; ++pImport) {
        // Without the names' table the slots hold addresses only: nothing to find by name.
        if (pImport->OriginalFirstThunk == 0 ||
            ::lstrcmpiA(reinterpret_cast<const char*>(pBase + pImport->Name), pszDll) != 0) {
            continue;
        }
        // Two parallel arrays: the first keeps the names, the second holds the addresses the
        // loader filled in. They must advance together, also past imports by ordinal, or the slot
        // found would belong to another function.
        auto* pName = reinterpret_cast<IMAGE_THUNK_DATA*>(pBase + pImport->OriginalFirstThunk);
        auto* pSlot = reinterpret_cast<IMAGE_THUNK_DATA*>(pBase + pImport->FirstThunk);
        for (; pName->u1.AddressOfData != 0; ++pName, ++pSlot) {
            if (IMAGE_SNAP_BY_ORDINAL(pName->u1.Ordinal)) {
                continue;
            }
            const auto* pByName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(pBase + pName->u1.AddressOfData);
            if (::lstrcmpA(reinterpret_cast<const char*>(pByName->Name), pszName) == 0) {
                return reinterpret_cast<void**>(&pSlot->u1.Function);
            }
        }
    }
    return nullptr;
}

// One slot of an import table pointed at another function while the object lives.
class CImportHook {
public:
    // The old address is saved before the slot is overwritten, because the hook calls on through
    // it. Without a slot the object does nothing, and Original() stays null.
    CImportHook(HMODULE hModule, const char* pszDll, const char* pszName, void* pfnHook)
        : m_ppSlot(ImportSlot(hModule, pszDll, pszName)) {
        if (m_ppSlot != nullptr) {
            m_pfnOriginal = *m_ppSlot;
            Write(pfnHook);
        }
    }
    ~CImportHook() {
        if (m_ppSlot != nullptr) {
            Write(m_pfnOriginal);
        }
    }
    CImportHook(const CImportHook&) = delete;
    CImportHook& operator=(const CImportHook&) = delete;

    void* Original() const { return m_pfnOriginal; }

private:
    // The import table may lie in a read-only page, so the slot is made writable for the one store
    // and its former protection is put back. If the page cannot be changed, the slot keeps what it
    // held.
    void Write(void* pfn) {
        DWORD dwOld = 0;
        if (::VirtualProtect(m_ppSlot, sizeof *m_ppSlot, PAGE_READWRITE, &dwOld)) {
            *m_ppSlot = pfn;
            ::VirtualProtect(m_ppSlot, sizeof *m_ppSlot, dwOld, &dwOld);
        }
    }

    void** m_ppSlot;
    void* m_pfnOriginal = nullptr;
};

using PfnBeginPaint = HDC(WINAPI*)(HWND, PAINTSTRUCT*);
using PfnEndPaint = BOOL(WINAPI*)(HWND, const PAINTSTRUCT*);

// The hooks, one pair for the bench's own calls and one for USER32's calls beneath the
// system's controls (under Wine, win32u's); each calls what its slot held.
HDC WINAPI OwnBeginPaint(HWND hWnd, PAINTSTRUCT* pps);
BOOL WINAPI OwnEndPaint(HWND hWnd, const PAINTSTRUCT* pps);
HDC WINAPI SystemBeginPaint(HWND hWnd, PAINTSTRUCT* pps);
BOOL WINAPI SystemEndPaint(HWND hWnd, const PAINTSTRUCT* pps);

// Where USER32 has no such imports from win32u.dll, the system pair finds no slot and stays idle,
// and paints that call BeginPaint from inside USER32 go unclocked.
struct Hooks {
    CImportHook ownBegin{::GetModuleHandleA(nullptr), "user32.dll", "BeginPaint",
                         reinterpret_cast<void*>(&OwnBeginPaint)};
    CImportHook ownEnd{::GetModuleHandleA(nullptr), "user32.dll", "EndPaint",
                       reinterpret_cast<void*>(&OwnEndPaint)};
    CImportHook systemBegin{::GetModuleHandleA("user32.dll"), "win32u.dll", "NtUserBeginPaint",
                            reinterpret_cast<void*>(&SystemBeginPaint)};
    CImportHook systemEnd{::GetModuleHandleA("user32.dll"), "win32u.dll", "NtUserEndPaint",
                          reinterpret_cast<void*>(&SystemEndPaint)};
};
std::unique_ptr<Hooks> s_pHooks;  // while there are clocks
int s_nClocks = 0;

// The clock starts after the real call has returned, and CallEnd stops it before the real call is
// made, so the cost of both calls stays outside the span.
HDC CallBegin(const CImportHook& hook, HWND hWnd, PAINTSTRUCT* pps) {
    HDC hdc = reinterpret_cast<PfnBeginPaint>(hook.Original())(hWnd, pps);
    CPaintClock::OnBeginPaint(hWnd);
    return hdc;
}

BOOL CallEnd(const CImportHook& hook, HWND hWnd, const PAINTSTRUCT* pps) {
    CPaintClock::OnEndPaint(hWnd);
    return reinterpret_cast<PfnEndPaint>(hook.Original())(hWnd, pps);
}

HDC WINAPI OwnBeginPaint(HWND hWnd, PAINTSTRUCT* pps) {
    return CallBegin(s_pHooks->ownBegin, hWnd, pps);
}
BOOL WINAPI OwnEndPaint(HWND hWnd, const PAINTSTRUCT* pps) {
    return CallEnd(s_pHooks->ownEnd, hWnd, pps);
}
HDC WINAPI SystemBeginPaint(HWND hWnd, PAINTSTRUCT* pps) {
    return CallBegin(s_pHooks->systemBegin, hWnd, pps);
}
BOOL WINAPI SystemEndPaint(HWND hWnd, const PAINTSTRUCT* pps) {
    return CallEnd(s_pHooks->systemEnd, hWnd, pps);
}

}  // namespace

// The first clock installs the hooks for all. Siblings share one entry for their parent, which is
// subclassed once and counted: two clocks under one parent give nClocks 2, and the parent gets its
// procedure back when the second of them goes.
CPaintClock::CPaintClock(HWND hWnd) : m_hWnd(hWnd), m_hParent(::GetParent(hWnd)) {
    if (s_nClocks++ == 0) {
        s_pHooks = std::make_unique<Hooks>();
    }
    const bool bUnicode = ::IsWindowUnicode(hWnd) != FALSE;
    m_pfnPrev = SetProc(hWnd, &CPaintClock::WndProc);
    s_windows.push_back({hWnd, m_pfnPrev, this, 0, bUnicode});
    if (Subclassed* pParent = Find(m_hParent)) {
        ++pParent->nClocks;
    } else {
        const bool bParentUnicode = ::IsWindowUnicode(m_hParent) != FALSE;
        WNDPROC pfnParent = SetProc(m_hParent, &CPaintClock::ParentProc);
        s_windows.push_back({m_hParent, pfnParent, nullptr, 1, bParentUnicode});
    }
    m_groups.resize(kPaintGroups);
}

CPaintClock::~CPaintClock() {
    // The old procedure is put back only while this one is still on top; otherwise a subclass
    // added later would be cut out of the chain.
    if (HasProc(m_hWnd, &CPaintClock::WndProc)) {
        SetProc(m_hWnd, m_pfnPrev);
    }
    std::erase_if(s_windows, [this](const Subclassed& s) { return s.pClock == this; });
    Subclassed* pParent = Find(m_hParent);
    if (pParent != nullptr && --pParent->nClocks == 0) {
        if (HasProc(m_hParent, &CPaintClock::ParentProc)) {
            SetProc(m_hParent, pParent->pfnPrev);
        }
        const HWND hParent = m_hParent;
        std::erase_if(s_windows, [hParent](const Subclassed& s) { return s.hWnd == hParent; });
    }
    if (--s_nClocks == 0) {
        s_pHooks.reset();
    }
}

void CPaintClock::StartRound() {
    m_bRound = true;
    m_roundSpans.clear();
    m_roundGroups.assign(kPaintGroups, {});
}

// Each round adds one value to m_spans and to every group, even when nothing was clocked, so that
// an index means the same round in all of them. The two flags tell whether such a round occurred.
// Looking at group 0 is enough, since OnEndPaint adds to all groups or to none.
void CPaintClock::EndRound() {
    m_bRound = false;
    if (m_roundSpans.empty()) {
        m_bSpanInEveryRound = false;
    }
    if (m_roundGroups[0].empty()) {
        m_bGroupsInEveryRound = false;
    }
    m_spans.push_back(Median(m_roundSpans));
    for (size_t g = 0; g < kPaintGroups; ++g) {
        m_groups[g].push_back(Median(m_roundGroups[g]));
    }
}

// A sum of medians, not the median of sums: if one group took 1, 1, 5 in three paints, another 5,
// 1, 1 and the rest nothing, the sum is 1 + 1 = 2, while the median of the whole paints 6, 2, 6 is
// 6. A disturbance that hits different groups in different paints thus drops out.
std::vector<double> CPaintClock::GroupSums() const {
    std::vector<double> sums;
    for (size_t r = 0; r < m_groups[0].size(); ++r) {
        double sum = 0;
        for (const std::vector<double>& group : m_groups) {
            sum += group[r];
        }
        sums.push_back(sum);
    }
    return sums;
}

// When the bench's own BeginPaint runs through USER32's hooked import, the inner hook reports
// first and the outer one last. Each report starts the paint afresh, so the outer one stands. At
// EndPaint the outer hook reports first, and m_bEnded keeps the inner one out.
void CPaintClock::OnBeginPaint(HWND hWnd) {
    CPaintClock* pThis = s_pOpen;
    if (pThis != nullptr && pThis->m_hWnd == hWnd) {
        // The last BeginPaint to return, should two hooks see the same call.
        pThis->m_bBegun = true;
        pThis->m_tBegun = Now();
        pThis->m_tMark = pThis->m_tBegun;
        pThis->m_nMarks = 0;
        pThis->m_bInOrder = true;
    }
}

void CPaintClock::OnEndPaint(HWND hWnd) {
    CPaintClock* pThis = s_pOpen;
    if (pThis == nullptr || pThis->m_hWnd != hWnd || !pThis->m_bBegun || pThis->m_bEnded) {
        return;  // the first EndPaint to be called counts
    }
    // Read before any bookkeeping, so that the vectors' growth is not counted in the span.
    const double t = Now();
    pThis->m_bEnded = true;
    pThis->m_roundSpans.push_back(t - pThis->m_tBegun);
    // A paint that missed a mark or sent one out of order still counts in the spans but gives
    // nothing to the groups.
    if (pThis->m_bInOrder && pThis->m_nMarks == std::size(kGroupMarks)) {
        for (size_t g = 0; g + 1 < kPaintGroups; ++g) {
            pThis->m_roundGroups[g].push_back(pThis->m_marks[g]);
        }
        pThis->m_roundGroups.back().push_back(t - pThis->m_tMark);
    }
}

// Closes the group that ends at this message. With BeginPaint at 0, WM_GETFONT at 2, WM_GETTEXT at
// 5 and again at 6, WM_CTLCOLORBTN at 10 and EndPaint at 15, the groups are 2, 3 + 1 = 4, 4 and 5,
// together the span of 15. Callers mark before they pass the message on, so the time spent
// answering it falls into the next group.
void CPaintClock::Mark(UINT nMsg) {
    if (!m_bBegun || m_bEnded) {
        return;
    }
    const double t = Now();
    if (m_nMarks > 0 && kGroupMarks[m_nMarks - 1] == nMsg) {
        // The same message again (a caption too long for a first read is read again at its
        // length): its group goes on to here.
        m_marks[m_nMarks - 1] += t - m_tMark;
    } else if (m_nMarks < std::size(kGroupMarks) && kGroupMarks[m_nMarks] == nMsg) {
        m_marks[m_nMarks] = t - m_tMark;
        ++m_nMarks;
    } else {
        // Stays false until the next BeginPaint, so one stray message, such as WM_GETFONT after
        // WM_GETTEXT, keeps the whole paint out of the groups.
        m_bInOrder = false;
    }
    m_tMark = t;
}

LRESULT CALLBACK CPaintClock::WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept {
    Subclassed* pWindow = Find(hWnd);
    if (pWindow == nullptr) {
        return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    }
    CPaintClock* pThis = pWindow->pClock;
    const Subclassed window = *pWindow;  // the list may change while the message is handled
    // Outside a round, or while another paint is open, a WM_PAINT passes through unclocked, so a
    // nested paint cannot take over s_pOpen. Font and caption requests count only when they reach
    // the window whose paint is open.
    if (nMsg != WM_PAINT || !pThis->m_bRound || s_pOpen != nullptr) {
        if (pThis == s_pOpen && (nMsg == WM_GETFONT || nMsg == WM_GETTEXT)) {
            pThis->Mark(nMsg);
        }
        return CallPrev(window, nMsg, wParam, lParam);
    }
    s_pOpen = pThis;
    // Cleared before the paint runs, so that marks sent ahead of BeginPaint are ignored and a
    // paint that never calls it leaves no span.
    pThis->m_bBegun = false;
    pThis->m_bEnded = false;
    const LRESULT result = CallPrev(window, nMsg, wParam, lParam);
    s_pOpen = nullptr;
    return result;
}

LRESULT CALLBACK CPaintClock::ParentProc(HWND hWnd, UINT nMsg, WPARAM wParam,
                                         LPARAM lParam) noexcept {
    Subclassed* pParent = Find(hWnd);
    if (pParent == nullptr) {
        return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    }
    // lParam names the control that asks for its colour; requests from siblings pass on without a
    // mark.
    if (nMsg == WM_CTLCOLORBTN && s_pOpen != nullptr &&
        reinterpret_cast<HWND>(lParam) == s_pOpen->m_hWnd) {
        s_pOpen->Mark(nMsg);
    }
    return CallPrev(*pParent, nMsg, wParam, lParam);
}
