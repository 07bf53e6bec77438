// The verdicts against the least paint of the box's design (Limit.h), at 1x and 16x and with
// the longest caption: the box's
// own work, clocked from BeginPaint to EndPaint inside its paint and grouped at the messages it
// sends, against the limit's measured the same way; the same span ungrouped; the system box's
// own work as a share of the limit's, a fact with no goal; and, to show why the clock is
// inside, the box against the limit as a paint less the floor.
#include "Figures.h"
#include "PeerCases.h"

namespace {

// The box's own work may be at most this much of the least paint of its design.
constexpr double kLimitGoal = 1.10;

const std::string kAgainstLimit = "the least paint of its design: the same";

// The size, and the caption's length where it is not the dialog's.
std::string CaseText(const Case& c) {
    std::string text = SizeText(c.cx, c.cy);
    if (c.nCaption != 1) {
        text += ", " + std::to_string(c.nCaption) + "x caption";
    }
    return text;
}

}  // namespace

std::vector<Row> LimitRows(const std::vector<Case>& cases, const Times& times) {
    std::vector<Row> rows;
    for (size_t ic : kLimitCases) {
        const Case& c = cases[ic];
        const std::string box = "own work of the custom group box (" + CaseText(c) + ")";
        const CPaintClock& boxClock = *c.pBoxClock;
        const CPaintClock& limitClock = *c.pLimitClock;
        const CPaintClock& systemClock = *c.pSystemClock;
        Row byGroups =
            OwnWorkRow(box + ": BeginPaint to EndPaint, the sum of its groups",
                       boxClock.GroupSums(), kAgainstLimit, limitClock.GroupSums(), kLimitGoal);
        if (!boxClock.m_bGroupsInEveryRound || !limitClock.m_bGroupsInEveryRound) {
            byGroups.refusal = "a round without a paint that sent the three messages in order";
        }
        Row span = OwnWorkRow(box + ": BeginPaint to EndPaint, whole", boxClock.m_spans,
                              kAgainstLimit, limitClock.m_spans, 0);
        std::vector<Row> own = {byGroups, span};
        if (c.bFloor) {
            own.push_back(OwnWorkRow(box + ": a paint less the floor of its class",
                                     Differences(times[c.iBoxTimes], times[c.iBoxFloorTimes]),
                                     kAgainstLimit,
                                     Differences(times[c.iLimitTimes], times[c.iFloorTimes]), 0));
        }
        for (Row& row : own) {
            if (!c.limitDifference.empty()) {
                row.refusal = "other pixels, " + c.limitDifference;
            }
        }
        Row system = OwnWorkRow("own work of the system's group box (" + CaseText(c) +
                                    ", same caption): BeginPaint to EndPaint",
                                systemClock.m_spans, kAgainstLimit, limitClock.m_spans, 0);
        if (!systemClock.m_bSpanInEveryRound) {
            system.refusal = "its BeginPaint and EndPaint are not seen here";
        }
        rows.insert(rows.end(), own.begin(), own.end());
        rows.push_back(system);
    }
    return rows;
}

std::vector<GroupColumn> GroupColumns(const std::vector<Case>& cases) {
    std::vector<GroupColumn> columns;
    for (size_t ic : kLimitCases) {
        const Case& c = cases[ic];
        GroupColumn column;
        column.size = CaseText(c);
        column.difference = c.limitDifference;
        const CPaintClock& box = *c.pBoxClock;
        const CPaintClock& limit = *c.pLimitClock;
        for (size_t g = 0; g < kPaintGroups; ++g) {
            column.box[g] = Median(box.m_groups[g]) * 1e6;
            column.limit[g] = Median(limit.m_groups[g]) * 1e6;
            column.toLimit[g] = RatioOf(box.m_groups[g], limit.m_groups[g]);
        }
        column.boxSum = Median(box.GroupSums()) * 1e6;
        column.limitSum = Median(limit.GroupSums()) * 1e6;
        column.sumToLimit = RatioOf(box.GroupSums(), limit.GroupSums());
        column.bComplete = box.m_bGroupsInEveryRound && limit.m_bGroupsInEveryRound;
        columns.push_back(column);
    }
    return columns;
}
