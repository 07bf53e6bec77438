// The box's whole paint against each peer's at each area, with the floor's paint of that area
// (a box that paints nothing) beside it: the fixed cost that decides these ratios, so they carry no
// verdict.
#include "PeerCases.h"

std::vector<Row> PeerPaintRows(const std::vector<Case>& cases, const Times& times) {
    std::vector<Row> rows;
    for (size_t ic = kAreaSeries; ic < kAreaSeries + kSeriesLength; ++ic) {
        const Case& c = cases[ic];
        const std::string figure = "paint of the custom group box (" + SizeText(c.cx, c.cy) + ")";
        for (size_t k = 0; k < c.peerWindows.size(); ++k) {
            PeerKind kind = c.peerWindows[k]->Kind();
            if (kind == PeerKind::kCaptionSurface) {
                continue;
            }
            Row row =
                TimeRow(figure, times[c.iBoxTimes], PeerName(kind), times[c.iPeerTimes[k]], 0);
            row.fixedCost = Median(times[c.iBoxFloorTimes]) * 1e6;
            if (!c.differences[k].empty()) {
                row.refusal = "other pixels, " + c.differences[k];
            }
            rows.push_back(row);
        }
    }
    return rows;
}
