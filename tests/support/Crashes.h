// Crashes that would otherwise pass unseen: under Wine an access violation inside a window
// procedure called from the system can be swallowed without a trace.
#pragma once

// Counts, for its lifetime, the fatal exceptions raised on any thread of this process
// (access violations, stack overflows, illegal instructions, divisions by zero, heap and
// buffer corruption), whether or not someone handles them afterwards.
class CrashCounter {
public:
    CrashCounter();
    ~CrashCounter();
    CrashCounter(const CrashCounter&) = delete;
    CrashCounter& operator=(const CrashCounter&) = delete;

    int Count() const;

private:
    void* m_pHandler;
    int m_nAtStart;
};
