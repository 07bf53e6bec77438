// The paint step by step: each peer of the cases with timed steps (the box's way among them),
// each step's time a paint as the median over the rounds, their sum (the paint's own work),
// and the rest of the paint (its fixed cost); the box's way against the box itself.
#include "PeerCases.h"

// Round by round, the seconds a paint spent in all its steps together: its own work.
std::vector<double> StepSums(const std::vector<StepTimes>& rounds) {
    std::vector<double> sums;
    for (const StepTimes& st : rounds) {
        double sum = 0;
        for (double seconds : st.seconds) {
            sum += seconds;
        }
        sums.push_back(sum / (st.paints > 0 ? st.paints : 1));
    }
    return sums;
}

namespace {

// The step times of a case's peer k, each the median over the rounds of its time a paint.
StepColumn StepsOf(const Case& c, size_t k, const Times& times) {
    StepColumn column{
        c.peerWindows[k]->Kind(), SizeText(c.cx, c.cy), 0, {}, 0, 0, c.differences[k], {}};
    const std::vector<double>& paints = times[c.iStepTimes[k]];
    const std::vector<StepTimes>& rounds = c.stepRounds[k];
    const std::vector<double> sums = StepSums(rounds);
    column.paint = Median(paints) * 1e6;
    column.sum = Median(sums) * 1e6;
    column.rest = Median(Differences(paints, sums)) * 1e6;
    for (int s = 0; s < kPaintSteps; ++s) {
        std::vector<double> perPaint;
        for (const StepTimes& st : rounds) {
            perPaint.push_back(st.seconds[s] / (st.paints > 0 ? st.paints : 1));
        }
        column.steps[s] = Median(perPaint) * 1e6;
    }
    if (column.kind == PeerKind::kCaptionSurface) {
        column.toBox = RatioOf(paints, times[c.iBoxTimes]);
    }
    return column;
}

}  // namespace

std::vector<StepColumn> StepColumns(const std::vector<Case>& cases, const Times& times) {
    std::vector<StepColumn> columns;
    for (const Case& c : cases) {
        if (c.bSteps) {
            for (size_t k = 0; k < c.peerWindows.size(); ++k) {
                columns.push_back(StepsOf(c, k, times));
            }
        }
    }
    return columns;
}
