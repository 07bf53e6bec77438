/*
 * Turns performance counter readings into seconds, and samples taken round by round into medians,
 * quartiles and ratios. Interleave gathers one sample per variant and round; Ratios and
 * Differences then pair two variants by index, so both vectors must still be in round order.
 * Sorting works on copies and leaves that order alone.
 */
#include "Timing.h"

#include <algorithm>

double Now() {
    static const double s_frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / s_frequency;
}

double Median(std::vector<double> v) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

Quartiles QuartilesOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // Values 1 to 5 give halves {1, 2} and {4, 5}, so 1.5 and 4.5; a single value leaves both
    // halves empty and gives zeros.
    size_t half = v.size() / 2;
    // With an odd count the median belongs to neither half.
    std::vector<double> lower(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(half));
    std::vector<double> upper(v.end() - static_cast<std::ptrdiff_t>(half), v.end());
    return Quartiles{Median(lower), Median(upper)};
}

std::vector<std::vector<double>> Interleave(int nRounds,
                                            const std::vector<std::function<double()>>& variants) {
    std::vector<std::vector<double>> times(variants.size());
    for (int r = 0; r < nRounds; ++r) {
        for (size_t k = 0; k < variants.size(); ++k) {
            // With three variants, round 1 runs 1, 2, 0; storing under v keeps times[v][r] the
            // sample of round r.
            size_t v = (k + static_cast<size_t>(r)) % variants.size();
            times[v].push_back(variants[v]());
        }
    }
    return times;
}

std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> r;
    // A round whose b is not above zero (an own work lost in the noise) has no ratio.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (b[i] > 0) {
            r.push_back(a[i] / b[i]);
        }
    }
    return r;
}

std::vector<double> Differences(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> d;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        d.push_back(a[i] - b[i]);
    }
    return d;
}

Ratio RatioOf(const std::vector<double>& a, const std::vector<double>& b) {
    double mb = Median(b);
    // The value divides medians and the spread ranks per-round ratios, so the value can fall
    // outside its quartiles.
    return Ratio{mb > 0 ? Median(a) / mb : 0.0, QuartilesOf(Ratios(a, b))};
}

double TimePaints(HWND hWnd, int nPaints) {
    double t0 = Now();
    // UpdateWindow sends WM_PAINT without queuing it, and GdiFlush empties the thread's GDI batch,
    // so both costs fall inside the timed span.
    for (int i = 0; i < nPaints; ++i) {
        ::InvalidateRect(hWnd, nullptr, TRUE);
        ::UpdateWindow(hWnd);
        ::GdiFlush();
    }
    return (Now() - t0) / nPaints;
}
