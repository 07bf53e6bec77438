// A clock inside a window's paint: from the moment BeginPaint returns to the moment EndPaint is
// called, which is the painter's own work (a whole paint timed from outside adds invalidate,
// dispatch, BeginPaint and EndPaint: under Wine several hundred us that vary by more than what
// it looks for). The span is parted into groups at the messages the custom box sends on its
// way (the font asked of the window, the caption read, the colour asked of the parent); a
// message sent again before the next one (a long caption read twice) extends its group. A
// round's median span and each group's median tell 1.1 from 1.3. The subclasses keep a Unicode
// window Unicode.
//
// BeginPaint and EndPaint are clocked through the import tables: the bench's own (the box and
// the least paint of its design call them from here) and USER32's imports of the system's
// calls beneath them (the system's own controls call those), where there are such.
#pragma once

#include <windows.h>

#include <iterator>
#include <vector>

// The messages that end a group, in the order the custom box sends them; the last group ends
// at EndPaint. A paint that sends none of them (the system's box) is one span.
constexpr UINT kGroupMarks[] = {WM_GETFONT, WM_GETTEXT, WM_CTLCOLORBTN};
constexpr size_t kPaintGroups = std::size(kGroupMarks) + 1;
// What each group holds, as the tables name it.
extern const char* const kPaintGroupNames[kPaintGroups];

class CPaintClock {
public:
    // Subclasses hWnd, and its parent for the colour request, until the clock goes.
    explicit CPaintClock(HWND hWnd);
    ~CPaintClock();
    CPaintClock(const CPaintClock&) = delete;
    CPaintClock& operator=(const CPaintClock&) = delete;

    // The window's paints between the two count in a round.
    void StartRound();
    void EndRound();

    // Seconds a paint, one value a round: the round's median span from BeginPaint to EndPaint,
    // and each group's median over the round's paints that sent every mark in order.
    std::vector<double> m_spans;
    std::vector<std::vector<double>> m_groups;  // [group][round]
    // Whether every round had paints whose span was clocked, and paints that sent every mark
    // in order: otherwise the spans, or the groups, say nothing.
    bool m_bSpanInEveryRound = true;
    bool m_bGroupsInEveryRound = true;

    // The rounds' own work as the sum of the groups' medians.
    std::vector<double> GroupSums() const;

    // Where the import tables are hooked (BeginPaint and EndPaint seen).
    static void OnBeginPaint(HWND hWnd);
    static void OnEndPaint(HWND hWnd);

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept;
    static LRESULT CALLBACK ParentProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept;
    void Mark(UINT nMsg);

    // Data members
    HWND m_hWnd;
    HWND m_hParent;
    WNDPROC m_pfnPrev = nullptr;
    bool m_bRound = false;
    // The paint being clocked: BeginPaint's return, the marks so far, EndPaint's call.
    bool m_bBegun = false;
    bool m_bEnded = false;
    double m_tBegun = 0;
    double m_tMark = 0;
    size_t m_nMarks = 0;
    double m_marks[std::size(kGroupMarks)] = {};  // the groups that end at a mark
    bool m_bInOrder = true;
    std::vector<double> m_roundSpans;
    std::vector<std::vector<double>> m_roundGroups;
};
