// Timing in rounds: the clock, the paint loop, and medians and quartiles over the rounds.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

// Every figure is timed in kRounds rounds of kPaintsPerRound paints (or erases); start-up in
// kStartRounds starts of each program.
constexpr int kRounds = 31;
constexpr int kPaintsPerRound = 100;
constexpr int kStartRounds = 9;

// Seconds on the performance counter.
double Now();

double Median(std::vector<double> v);
// The lower and upper quartile (the medians of the lower and upper half).
struct Quartiles {
    double q1 = 0;
    double q3 = 0;
};
Quartiles QuartilesOf(std::vector<double> v);

// Runs the variants round after round, each round starting with a different one, so that
// noise and warm caches fall on all of them alike. times[variant][round].
std::vector<std::vector<double>> Interleave(int nRounds,
                                            const std::vector<std::function<double()>>& variants);

// a[i] / b[i], round by round, leaving out the rounds where b[i] is not above zero.
std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b);
// a[i] - b[i], round by round: a paint less the floor timed in the same round.
std::vector<double> Differences(const std::vector<double>& a, const std::vector<double>& b);

// What a ratio of two timed variants is worth: the ratio of their medians, and the quartiles
// of the per-round ratios around it.
struct Ratio {
    double value = 0;
    Quartiles spread;
};
Ratio RatioOf(const std::vector<double>& a, const std::vector<double>& b);

// Seconds a paint takes as the program gets it: the whole window invalidated with erase,
// then updated, nPaints times.
double TimePaints(HWND hWnd, int nPaints);
