// Message maps: one static table per class, chained to its base's table. Every entry calls
// its handler through a thunk that takes the member pointer with its exact type and the map's
// class, so a handler with the wrong signature, or of a class that is not the map's or one of its
// bases, does not compile.
#pragma once

#include <velmora/Win32.h>

#include <type_traits>

class CCmdTarget;
class CDC;
class CWnd;
struct CPoint;

namespace afx {

// The map entry of WM_CTLCOLOR stands for all seven WM_CTLCOLOR* requests.
constexpr UINT kCtlColorEntry = 0x0019;

using Thunk = LRESULT (*)(CCmdTarget* pTarget, UINT nMsg, WPARAM wParam, LPARAM lParam);

struct MsgMapEntry {
    UINT nMessage;  // 0 ends the table
    UINT nCode;     // WM_COMMAND, WM_NOTIFY: the notification code
    UINT nID;       // WM_COMMAND, WM_NOTIFY: the control or command id
    Thunk pfn;
};

struct MsgMap {
    const MsgMap* (*pfnGetBaseMap)();
    const MsgMapEntry* pEntries;
};

template <class F>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
    using Class = C;
    using Signature = R(A...);
};

// The class that declares handler F, and whether F has exactly the signature Sig.
template <auto F>
using ClassOf = typename MemberOf<decltype(F)>::Class;
template <auto F, class Sig>
constexpr bool kHasSignature = std::is_same_v<typename MemberOf<decltype(F)>::Signature, Sig>;

// The object an entry of class T's map calls F on. A map holds the handlers of its own class and
// its bases only: one of another class would be called on an object that is not of that class.
template <class T, auto F>
T* Target(CCmdTarget* p) {
    static_assert(std::is_base_of_v<ClassOf<F>, T>,
                  "handler must be a member of the map's class or of one of its bases");
    return static_cast<T*>(p);
}

// Reaches a class's own table whatever the access its DECLARE_MESSAGE_MAP() stands under:
// each class with a map befriends it.
struct MapAccess {
    template <class T>
    static const MsgMap* ThisMap() {
        return T::GetThisMessageMap();
    }
};

// Each entry macro stands beside the thunk it uses; the ones whose arguments need the window
// and drawing wrappers are in Wnd.h.

template <class T, auto F>
LRESULT VoidThunk(CCmdTarget* p, UINT, WPARAM, LPARAM) {
    static_assert(kHasSignature<F, void()>, "handler must be void F()");
    (Target<T, F>(p)->*F)();
    return 0;
}

// void OnEnable(BOOL bEnable)
template <class T, auto F>
LRESULT EnableThunk(CCmdTarget* p, UINT, WPARAM wParam, LPARAM) {
    static_assert(kHasSignature<F, void(BOOL)>, "handler must be void OnEnable(BOOL)");
    (Target<T, F>(p)->*F)(static_cast<BOOL>(wParam));
    return 0;
}

}  // namespace afx

// void OnPaint()
#define ON_WM_PAINT() {WM_PAINT, 0, 0, &afx::VoidThunk<ThisClass, &ThisClass::OnPaint>},
// void OnDestroy()
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, &afx::VoidThunk<ThisClass, &ThisClass::OnDestroy>},
// void OnEnable(BOOL bEnable)
#define ON_WM_ENABLE() {WM_ENABLE, 0, 0, &afx::EnableThunk<ThisClass, &ThisClass::OnEnable>},
// void memberFxn()
#define ON_COMMAND(id, memberFxn) {WM_COMMAND, 0, id, &afx::VoidThunk<ThisClass, memberFxn>},
// void memberFxn()
#define ON_BN_CLICKED(id, memberFxn) \
    {WM_COMMAND, BN_CLICKED, id, &afx::VoidThunk<ThisClass, memberFxn>},

namespace afx {

template <class T, auto F>
LRESULT SysCommandThunk(CCmdTarget* p, UINT, WPARAM wParam, LPARAM lParam) {
    static_assert(kHasSignature<F, void(UINT, LPARAM)>,
                  "handler must be void OnSysCommand(UINT, LPARAM)");
    (Target<T, F>(p)->*F)(static_cast<UINT>(wParam), lParam);
    return 0;
}

}  // namespace afx

// void OnSysCommand(UINT nID, LPARAM lParam)
#define ON_WM_SYSCOMMAND() \
    {WM_SYSCOMMAND, 0, 0, &afx::SysCommandThunk<ThisClass, &ThisClass::OnSysCommand>},

namespace afx {

template <class T, auto F>
LRESULT QueryDragIconThunk(CCmdTarget* p, UINT, WPARAM, LPARAM) {
    static_assert(kHasSignature<F, HCURSOR()>, "handler must be HCURSOR OnQueryDragIcon()");
    return reinterpret_cast<LRESULT>((Target<T, F>(p)->*F)());
}

}  // namespace afx

// HCURSOR OnQueryDragIcon()
#define ON_WM_QUERYDRAGICON() \
    {WM_QUERYDRAGICON, 0, 0, &afx::QueryDragIconThunk<ThisClass, &ThisClass::OnQueryDragIcon>},

namespace afx {

template <class T, auto F>
LRESULT MessageThunk(CCmdTarget* p, UINT, WPARAM wParam, LPARAM lParam) {
    static_assert(kHasSignature<F, LRESULT(WPARAM, LPARAM)>,
                  "handler must be LRESULT F(WPARAM, LPARAM)");
    return (Target<T, F>(p)->*F)(wParam, lParam);
}

}  // namespace afx

// LRESULT memberFxn(WPARAM wParam, LPARAM lParam)
#define ON_MESSAGE(message, memberFxn) {message, 0, 0, &afx::MessageThunk<ThisClass, memberFxn>},

namespace afx {

template <class T, auto F>
LRESULT NotifyThunk(CCmdTarget* p, UINT, WPARAM, LPARAM lParam) {
    static_assert(kHasSignature<F, void(NMHDR*, LRESULT*)>,
                  "handler must be void F(NMHDR*, LRESULT*)");
    LRESULT result = 0;
    (Target<T, F>(p)->*F)(reinterpret_cast<NMHDR*>(lParam), &result);
    return result;
}

}  // namespace afx

// void memberFxn(NMHDR* pNMHDR, LRESULT* pResult)
#define ON_NOTIFY(code, id, memberFxn) \
    {WM_NOTIFY, static_cast<UINT>(code), id, &afx::NotifyThunk<ThisClass, memberFxn>},

// Anything that handles messages or commands through a map.
class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    virtual const afx::MsgMap* GetMessageMap() const;

    // The first entry in the map chain, from this class up, that handles the message.
    const afx::MsgMapEntry* FindEntry(UINT nMessage, UINT nCode = 0, UINT nID = 0) const;

    // Runs the handler of command nID with notification code nCode; FALSE when none.
    virtual BOOL OnCmdMsg(UINT nID, UINT nCode, WPARAM wParam, LPARAM lParam);

protected:
    static const afx::MsgMap* GetThisMessageMap();

private:
    friend struct afx::MapAccess;
};

// Declares the class's table; what follows keeps the access that stood before it.
#define DECLARE_MESSAGE_MAP()                      \
    friend struct afx::MapAccess;                  \
    static const afx::MsgMap* GetThisMessageMap(); \
    const afx::MsgMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)           \
    const afx::MsgMap* theClass::GetMessageMap() const { \
        return GetThisMessageMap();                      \
    }                                                    \
    const afx::MsgMap* theClass::GetThisMessageMap() {   \
        using ThisClass [[maybe_unused]] = theClass;     \
        using TheBaseClass = baseClass;                  \
        static const afx::MsgMapEntry s_entries[] = {
#define END_MESSAGE_MAP()                                                                 \
    { 0, 0, 0, nullptr }                                                                  \
    }                                                                                     \
    ;                                                                                     \
    static const afx::MsgMap s_map = {&afx::MapAccess::ThisMap<TheBaseClass>, s_entries}; \
    return &s_map;                                                                        \
    }
