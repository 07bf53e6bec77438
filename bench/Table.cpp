/*
 * Turns measured figures into pipe-delimited tables on standard output. PrintReport is the way in:
 * it walks one Report from top to bottom and hands each part to the printer for its shape. The
 * printers receive medians and ratios already worked out; all they decide themselves are the
 * verdicts and the percentage shares. TimeRow and SizeText serve the code that fills the report
 * earlier, so that units and size labels agree across the tables. No state is kept between calls,
 * and the order of the calls in PrintReport is the order of the output.
 */
#include "Table.h"

#include <windows.h>

#include <cstdio>

// Both vectors hold seconds, one entry per round, and must come from the same rounds, as the
// quartiles compare them index by index. Only the medians are scaled to microseconds; the ratio
// needs no scaling, since the unit cancels. Medians of 0.00005 and 0.00004 s give 50.0 us, 40.0 us
// and 1.25. The values fill Row by position, so reordering its fields would break this.
Row TimeRow(const std::string& figure, const std::vector<double>& a, const std::string& against,
            const std::vector<double>& b, double goal) {
    return Row{figure, Median(a) * 1e6, against, Median(b) * 1e6, RatioOf(a, b), goal, "us", {}};
}

// Two ints of up to 11 characters each, the "x" and the terminator need 24 bytes, so the buffer
// holds every size.
std::string SizeText(int cx, int cy) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%dx%d", cx, cy);
    return sz;
}

namespace {

std::string RatioText(const Ratio& r) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.2f [%.2f, %.2f]", r.value, r.spread.q1, r.spread.q3);
    return sz;
}

// Figures against their baselines. Whole paints get the fixed cost of a paint beside them in
// place of a verdict: that cost is the machine's, and it decides their ratios.
void PrintRows(const std::vector<Row>& rows, bool bWholePaints) {
    // The last placeholder fills one heading or two: "goal | " together with the closing bar
    // leaves an empty heading above the verdicts. The table thus has six columns for whole paints
    // and seven otherwise, and the separator line and each row must keep to the same count.
    std::printf("| figure | measured | against | baseline | ratio [quartiles] | %s |\n",
                bWholePaints ? "fixed cost of a paint (the floor's)" : "goal | ");
    std::printf("|---|---:|---|---:|---:|%s\n", bWholePaints ? "---:|" : "---:|---|");
    for (const Row& row : rows) {
        std::printf("| %s | %.1f %s | %s | %.1f %s | ", row.figure.c_str(), row.measured, row.unit,
                    row.against.c_str(), row.baseline, row.unit);
        // A refusal takes the place of the ratio alone; the measured value and the baseline are
        // still shown.
        if (!row.refusal.empty()) {
            std::printf("none: %s | ", row.refusal.c_str());
        } else {
            std::printf("%s | ", RatioText(row.ratio).c_str());
        }
        if (bWholePaints) {
            std::printf("%.1f %s |\n", row.fixedCost, row.unit);
        } else if (row.goal <= 0) {
            // No goal: both the goal and the verdict cell are printed empty, to keep the row at
            // seven columns.
            std::printf("| |\n");
        } else {
            // A refusal outranks the comparison. The unrounded ratio is compared, so 1.004 against
            // a goal of 1.00 prints as 1.00 and is still "missed". A ratio of zero, the default,
            // never counts as "met".
            const char* pszVerdict = !row.refusal.empty() ? "no verdict"
                                     : row.ratio.value > 0 && row.ratio.value <= row.goal
                                         ? "met"
                                         : "missed";
            std::printf("<= %.2f | %s |\n", row.goal, pszVerdict);
        }
    }
}

void PrintGrowth(const std::vector<GrowthRow>& rows) {
    std::printf(
        "| case | size | caption | custom box, to its 1x | double-buffered, to its 1x "
        "| custom box / double-buffered |\n");
    std::printf("|---|---|---:|---:|---:|---:|\n");
    for (const GrowthRow& row : rows) {
        std::printf("| %s | %s | %d px | %s | ", row.name.c_str(), row.size.c_str(), row.cxCaption,
                    RatioText(row.box).c_str());
        // The refusal concerns the peer only: the box's own growth is already printed, the reason
        // stands in the peer's cell, and the last cell stays empty.
        if (!row.refusal.empty()) {
            std::printf("none: %s | |\n", row.refusal.c_str());
        } else {
            std::printf("%s | %s |\n", RatioText(row.peer).c_str(),
                        RatioText(row.boxToPeer).c_str());
        }
    }
}

// Each GroupColumn spreads over three table columns, so the data lies crosswise to the output: the
// outer loop runs over the groups and the inner one over the sizes. Heading, separator and rows
// must all go through the columns in the same order.
void PrintGroups(const std::vector<GroupColumn>& columns) {
    std::printf("| group |");
    for (const GroupColumn& c : columns) {
        std::printf(" the box %s | the least paint %s | ratio [quartiles] |", c.size.c_str(),
                    c.size.c_str());
    }
    std::printf("\n|---|");
    for (size_t i = 0; i < columns.size(); ++i) {
        std::printf("---:|---:|---:|");
    }
    std::printf("\n");
    for (size_t g = 0; g < kPaintGroups; ++g) {
        std::printf("| %s |", kPaintGroupNames[g]);
        for (const GroupColumn& c : columns) {
            std::printf(" %.1f us | %.1f us | %s |", c.box[g], c.limit[g],
                        RatioText(c.toLimit[g]).c_str());
        }
        std::printf("\n");
    }
    std::printf("| own work: the groups' sum |");
    for (const GroupColumn& c : columns) {
        std::printf(" %.1f us | %.1f us | %s |", c.boxSum, c.limitSum,
                    RatioText(c.sumToLimit).c_str());
    }
    std::printf("\n");
    for (const GroupColumn& c : columns) {
        if (!c.bComplete) {
            std::printf("note: at %s a round had no paint that sent the three messages in order\n",
                        c.size.c_str());
        }
        // The joined string is a temporary that lives until the end of the whole printf statement,
        // so its c_str() is still valid while it is printed.
        std::printf("The least paint at %s %s.\n", c.size.c_str(),
                    c.difference.empty() ? "paints the box's pixels, pixel for pixel"
                                         : ("paints other pixels: " + c.difference).c_str());
    }
}

void PrintSteps(const std::vector<StepColumn>& columns) {
    std::printf("| step |");
    for (const StepColumn& c : columns) {
        std::printf(" %s %s | share |",
                    c.kind == PeerKind::kCaptionSurface   ? "the box's way"
                    : c.kind == PeerKind::kDoubleBuffered ? "double-buffered"
                    : c.kind == PeerKind::kBufferedPaint  ? "buffered paint"
                                                          : "direct",
                    c.size.c_str());
    }
    std::printf("\n|---|");
    for (size_t i = 0; i < columns.size(); ++i) {
        std::printf("---:|---:|");
    }
    std::printf("\n");
    // Prints one row across all columns; value picks the figure out of a StepColumn, in
    // microseconds.
    auto line = [&](const char* pszName, auto value) {
        std::printf("| %s |", pszName);
        for (const StepColumn& c : columns) {
            double us = value(c);
            // The share is taken of that column's whole paint: 12.5 us of 50 us gives 25 %. A
            // paint of zero gives 0 % instead of a division by zero.
            std::printf(" %.1f us | %.0f %% |", us, c.paint > 0 ? 100.0 * us / c.paint : 0.0);
        }
        std::printf("\n");
    };
    for (int s = 0; s < kPaintSteps; ++s) {
        line(kPaintStepNames[s], [s](const StepColumn& c) { return c.steps[s]; });
    }
    line("own work: the steps' sum", [](const StepColumn& c) { return c.sum; });
    // The sum, the rest and the whole are separate medians over the rounds, so they need not add
    // up. With paints of 10, 20 and 30 and step sums of 1, 15 and 12, the medians are 20 for the
    // paint, 12 for the sum and 9 for the rest.
    line("the rest: invalidate, dispatch, BeginPaint, EndPaint",
         [](const StepColumn& c) { return c.rest; });
    line("whole paint", [](const StepColumn& c) { return c.paint; });
    for (const StepColumn& c : columns) {
        // StepsOf fills toBox for this kind alone; for the others it would print as zeros.
        if (c.kind == PeerKind::kCaptionSurface) {
            std::printf("\nThe box's way at %s costs %s of the box's own paint.\n", c.size.c_str(),
                        RatioText(c.toBox).c_str());
        }
        if (!c.difference.empty()) {
            std::printf("note: %s paints other pixels: %s\n", PeerName(c.kind),
                        c.difference.c_str());
        }
    }
}

}  // namespace

void PrintReport(const Report& report) {
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    // The counts come from the constants in Timing.h, so this line follows a change made there.
    std::printf(
        "Velmora benchmark, %04u-%02u-%02u %02u:%02u. %d rounds of %d paints each, %d starts. A "
        "ratio is the ratio of the medians; in brackets the quartiles of the per-round "
        "ratios.\n\n",
        st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, kRounds, kPaintsPerRound, kStartRounds);
    std::printf(
        "Whole paints, as the program gets them; beside each the fixed cost of a paint here, "
        "which is the machine's and decides these ratios, so they carry no verdict:\n\n");
    // With true, the last column shows fixedCost and any goal in the row is ignored; with false,
    // the goal and its verdict are shown instead.
    PrintRows(report.paints, true);
    std::printf(
        "\nThe box's own work against the least paint of its design (one font copy, one memory "
        "DC, one DIB section, the stone written into its bits, the colour, the caption by its "
        "extent and ExtTextOutW, three frames, one copy, all released; checked pixel for pixel "
        "against the box), each clocked inside its paint from BeginPaint to EndPaint, in rounds "
        "timed with the peers; beside it a paint less the floor of its class (a window of the "
        "same class that paints nothing), and the system box's own work as a share of the least "
        "paint's, facts with no goal:\n\n");
    PrintRows(report.peers.limit, false);
    std::printf(
        "\nThe box and the least paint of its design group by group, as the clock inside the "
        "paint parts them at the messages both send (us a paint, medians of the rounds):\n\n");
    PrintGroups(report.peers.groups);
    std::printf(
        "\nThe box's own work against the same look painted other ways, each checked pixel for "
        "pixel against the box at the same place: a paint less the floor of its class timed in "
        "the same round (the box less a box that paints nothing, a peer less a window of the "
        "peers' class that paints nothing), and the sum of the step table's steps:\n\n");
    PrintRows(report.peers.ownWork, false);
    std::printf(
        "\nThe erase against the least erase of its design (checked pixel for pixel against it) "
        "and a solid fill, the goal against the solid fill only where the least erase meets it; "
        "start-up and memory:\n\n");
    PrintRows(report.rows, false);
    std::printf("\nWhole paints against the same look painted other ways:\n\n");
    PrintRows(report.peers.wholePaints, true);
    std::printf("\nHow the cost grows, each as a ratio to its own 1x case:\n\n");
    PrintGrowth(report.peers.growth);
    std::printf(
        "\nThe paint step by step, us a paint (medians of the rounds). The box's way is "
        "the box's paint written again with a clock between its steps, checked like "
        "the peers:\n\n");
    PrintSteps(report.peers.steps);
    // Output sent to a file or a pipe is usually buffered; the flush hands over the whole report
    // here, whatever the program does afterwards.
    std::fflush(stdout);
}
