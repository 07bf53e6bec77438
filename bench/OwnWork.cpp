// The verdicts on the paint: the box's own work, which holds from one machine to the next,
// where a whole paint's ratio is decided by the machine's fixed cost of a paint. Own work is
// measured two ways in the same run: a paint less the floor of its own class timed in the same
// round (the box less a box that paints nothing, a peer less a window of the peers' class that
// paints nothing), and the sum of the step table's steps (the box's way against each peer's).
// Against the system's box, whose paint has no steps to time, only the first (GroupBoxes.cpp).
#include "Figures.h"
#include "PeerCases.h"

Row OwnWorkRow(const std::string& figure, const std::vector<double>& own,
               const std::string& against, const std::vector<double>& otherOwn, double goal) {
    Row row = TimeRow(figure, own, against, otherOwn, goal);
    if (Median(own) <= 0 || Median(otherOwn) <= 0) {
        row.refusal = "no own work above the noise in this run";
    }
    return row;
}

// The goals: at most the double buffers' own work at 1x and half of it at 16x; direct drawing,
// which may flicker, is shown without one.
std::vector<Row> PeerOwnWorkRows(const std::vector<Case>& cases, const Times& times) {
    std::vector<Row> rows;
    for (size_t ic : kVerdictCases) {
        const Case& c = cases[ic];
        const std::string figure =
            "own work of the custom group box (" + SizeText(c.cx, c.cy) + ")";
        const std::vector<double>& floor = times[c.iFloorTimes];
        const std::vector<double> boxLess =
            Differences(times[c.iBoxTimes], times[c.iBoxFloorTimes]);
        const size_t kWay = PeerIndex(c, PeerKind::kCaptionSurface);
        const std::vector<double> waySteps = StepSums(c.stepRounds[kWay]);
        std::vector<Row> less;
        std::vector<Row> steps;
        for (size_t k = 0; k < c.peerWindows.size(); ++k) {
            PeerKind kind = c.peerWindows[k]->Kind();
            if (kind == PeerKind::kCaptionSurface) {
                continue;
            }
            const double goal = kind == PeerKind::kDirect ? 0 : ic == kAreaSeries ? 1.0 : 0.5;
            const std::string against = std::string(PeerName(kind)) + ": the same";
            less.push_back(OwnWorkRow(figure + ": a paint less the floor", boxLess, against,
                                      Differences(times[c.iPeerTimes[k]], floor), goal));
            steps.push_back(OwnWorkRow(figure + ": its steps' sum (the box's way)", waySteps,
                                       against, StepSums(c.stepRounds[k]), goal));
            for (Row* pRow : {&less.back(), &steps.back()}) {
                if (!c.differences[k].empty()) {
                    pRow->refusal = "other pixels, " + c.differences[k];
                }
            }
            if (!c.differences[kWay].empty()) {
                steps.back().refusal = "other pixels, " + c.differences[kWay];
            }
        }
        rows.insert(rows.end(), less.begin(), less.end());
        rows.insert(rows.end(), steps.begin(), steps.end());
    }
    return rows;
}
