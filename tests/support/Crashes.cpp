/*
 * Counts fatal exceptions in a vectored handler, which Windows calls before the frame-based ones,
 * so a later handler can't hide them. The total is one atomic for the process; a counter remembers
 * it at its start and reports the difference.
 */
#include "support/Crashes.h"

#include <windows.h>

#include <atomic>

namespace {

std::atomic<int> g_nCrashes{0};

// Heap corruption and a failed stack-cookie check, as ntstatus.h names them.
constexpr DWORD kHeapCorruption = 0xC0000374;
constexpr DWORD kStackBufferOverrun = 0xC0000409;

LONG CALLBACK CountCrash(EXCEPTION_POINTERS* pInfo) {
    switch (pInfo->ExceptionRecord->ExceptionCode) {
        case EXCEPTION_ACCESS_VIOLATION:
        case EXCEPTION_STACK_OVERFLOW:
        case EXCEPTION_ILLEGAL_INSTRUCTION:
        case EXCEPTION_PRIV_INSTRUCTION:
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
        case EXCEPTION_IN_PAGE_ERROR:
        case kHeapCorruption:
        case kStackBufferOverrun:
            ++g_nCrashes;
            break;
        default:
            break;
    }
    // The exception goes on to the other handlers, so counting doesn't change how it ends.
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

CrashCounter::CrashCounter()
    : m_pHandler(::AddVectoredExceptionHandler(1, &CountCrash)), m_nAtStart(g_nCrashes) {}

CrashCounter::~CrashCounter() {
    ::RemoveVectoredExceptionHandler(m_pHandler);
}

int CrashCounter::Count() const {
    return g_nCrashes - m_nAtStart;
}
