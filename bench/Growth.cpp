// How the paint grows with the area and with the caption: the box and the double-buffered peer
// at each case of a series against the series' 1x case, and the box against the peer.
#include "PeerCases.h"

std::vector<GrowthRow> GrowthRows(const std::vector<Case>& cases, const Times& times) {
    std::vector<GrowthRow> rows;
    for (size_t series : {kAreaSeries, kCaptionSeries}) {
        const Case& base = cases[series];
        for (size_t ic = series; ic < series + kSeriesLength; ++ic) {
            const Case& c = cases[ic];
            GrowthRow row{c.name, SizeText(c.cx, c.cy), c.cxCaption, {}, {}, {}, {}};
            row.box = RatioOf(times[c.iBoxTimes], times[base.iBoxTimes]);
            const size_t k = PeerIndex(c, PeerKind::kDoubleBuffered);
            const size_t kBase = PeerIndex(base, PeerKind::kDoubleBuffered);
            if (!c.differences[k].empty() || !base.differences[kBase].empty()) {
                row.refusal = "the double-buffered peer paints other pixels";
            } else {
                row.peer = RatioOf(times[c.iPeerTimes[k]], times[base.iPeerTimes[kBase]]);
                row.boxToPeer = RatioOf(times[c.iBoxTimes], times[c.iPeerTimes[k]]);
            }
            rows.push_back(row);
        }
    }
    return rows;
}
