// The bench's tables: the rows each figure's file makes, and the printing of them all.
#pragma once

#include <string>
#include <vector>

#include "PaintClock.h"
#include "Peers.h"
#include "Timing.h"

// A figure against its baseline: both as measured, their ratio, and the goal for it.
struct Row {
    std::string figure;
    double measured = 0;
    std::string against;
    double baseline = 0;
    Ratio ratio;
    double goal = 0;  // 0: none
    const char* unit = "us";
    std::string refusal;   // why there is no ratio
    double fixedCost = 0;  // us, beside a whole paint: the floor's paint timed with it
};

// The row of two variants timed in the same rounds (seconds), in us.
Row TimeRow(const std::string& figure, const std::vector<double>& a, const std::string& against,
            const std::vector<double>& b, double goal);

// A size as the tables write it: "263x49".
std::string SizeText(int cx, int cy);

// How one case's paint grows against the 1x case of its series.
struct GrowthRow {
    std::string name;
    std::string size;
    int cxCaption = 0;
    Ratio box;  // to the box at 1x of its series
    Ratio peer;
    Ratio boxToPeer;
    std::string refusal;
};

// One column of the step table: a peer's paint at one size, step by step, us a paint.
struct StepColumn {
    PeerKind kind;
    std::string size;
    double paint = 0;  // us a paint, median over the rounds
    double steps[kPaintSteps] = {};
    double sum = 0;   // the steps' own work together
    double rest = 0;  // the paint less its steps: invalidate, dispatch, BeginPaint, EndPaint
    std::string difference;
    Ratio toBox;  // for the box's own paint written again: to the box itself
};

// The box and the least paint of its design at one size, group by group as the clock inside
// the paint parts them, us a paint (medians of the rounds), and each group's ratio.
struct GroupColumn {
    std::string size;
    double box[kPaintGroups] = {};
    double limit[kPaintGroups] = {};
    Ratio toLimit[kPaintGroups];
    double boxSum = 0;  // the groups together
    double limitSum = 0;
    Ratio sumToLimit;
    bool bComplete = true;  // every round had paints that sent the three messages in order
    std::string difference;
};

// What the peers' driver measures.
struct PeerReport {
    std::vector<Row> limit;  // the verdicts against the least paint, and the system's share
    std::vector<GroupColumn> groups;
    std::vector<Row> wholePaints;
    std::vector<Row> ownWork;
    std::vector<GrowthRow> growth;
    std::vector<StepColumn> steps;
};

// Everything the bench prints.
struct Report {
    std::vector<Row> paints;  // the box's whole paint against the system's box and the floor
    std::vector<Row> rows;    // erase, start-up, memory
    PeerReport peers;
};

// The tables, in the order a reader wants them: whole paints, the verdicts on own work (the
// least paint first, then the peers), the groups of the box and the least paint, the other
// verdicts, the peers' whole paints, growth, and the steps.
void PrintReport(const Report& report);
