// The bench's tables: the rows each figure's file makes, and the printing of them all.
#pragma once

#include <string>
#include <vector>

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

// Whole paints, for the table that prints the fixed cost beside them, and own work, for the
// verdicts.
struct PaintRows {
    std::vector<Row> wholePaints;
    std::vector<Row> ownWork;
};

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

// What the peers' driver measures.
struct PeerReport {
    std::vector<Row> wholePaints;
    std::vector<Row> ownWork;
    std::vector<GrowthRow> growth;
    std::vector<StepColumn> steps;
};

// Everything the bench prints.
struct Report {
    PaintRows paints;
    std::vector<Row> rows;  // erase, start-up, memory
    PeerReport peers;
};

// The tables, in the order a reader wants them: whole paints, the verdicts on own work, the
// other verdicts, the peers' whole paints, growth, and the steps.
void PrintReport(const Report& report);
