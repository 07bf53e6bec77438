// The peers' cases, as their driver (PeerDriver.cpp) sets them up and times them in one
// interleaving, and the table rows each figure makes of their times, one file each.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <velmora/CustomGroupBox.h>

#include "BenchWindow.h"
#include "Floor.h"
#include "Limit.h"
#include "PaintClock.h"
#include "Peers.h"
#include "Table.h"

// The box and its peers at one size and caption, all at the real box's place.
struct Case {
    std::string name;
    int cx = 0;
    int cy = 0;
    int nCaption = 1;  // how many times the caption is repeated
    std::vector<PeerKind> peers;
    // Filled in as the case is set up and measured.
    std::unique_ptr<CCustomGroupBox> pOwnBox;  // null for the dialog's own box
    HWND hBox = nullptr;
    int cxCaption = 0;
    std::vector<std::unique_ptr<CPeer>> peerWindows;
    std::vector<std::string> differences;  // per peer, empty when it paints the box's pixels
    // With bFloor, the floors timed with the rest: a box of the box's class that paints
    // nothing, and a window of the peers' and the least paint's class that paints nothing.
    bool bFloor = false;
    std::unique_ptr<CBoxFloor> pBoxFloor;
    std::unique_ptr<CBenchWindow> pFloor;
    size_t iBoxTimes = 0;
    size_t iBoxFloorTimes = SIZE_MAX;
    size_t iFloorTimes = SIZE_MAX;
    std::vector<size_t> iPeerTimes;
    // With bSteps, each peer timed a second time with its steps on the clock.
    bool bSteps = false;
    std::vector<std::vector<StepTimes>> stepRounds;  // per peer, per round
    std::vector<size_t> iStepTimes;
    // With bLimit, the least paint of the box's design and the system's group box of the same
    // size and caption at the box's place, timed with the rest; the box, the limit and the
    // system's box each clocked inside its paint.
    bool bLimit = false;
    std::unique_ptr<CLimitBox> pLimit;
    std::string limitDifference;  // empty when the limit paints the box's pixels
    COwnedWindow system;
    size_t iLimitTimes = SIZE_MAX;
    size_t iSystemTimes = SIZE_MAX;
    // Last, so that they let go of the windows before the windows go.
    std::unique_ptr<CPaintClock> pBoxClock;
    std::unique_ptr<CPaintClock> pLimitClock;
    std::unique_ptr<CPaintClock> pSystemClock;
};

// The cases in their order: the area series (1x, 4x, 16x), then the caption series (1x, 2x,
// 6x: the last longer than a first read of 127 letters), three each. 1x and 16x area have their
// steps timed and carry the verdicts against the peers; they and the longest caption have the
// limit and the system's box beside them and carry the verdicts against the limit.
constexpr size_t kAreaSeries = 0;
constexpr size_t kCaptionSeries = 3;
constexpr size_t kSeriesLength = 3;
constexpr size_t kVerdictCases[] = {kAreaSeries, kAreaSeries + 2};
constexpr size_t kLimitCases[] = {kAreaSeries, kAreaSeries + 2, kCaptionSeries + 2};

// Seconds a paint, per timed variant, per round.
using Times = std::vector<std::vector<double>>;

// Where the case's peer of that kind stands among its peers; every case has one of each kind
// it is asked for.
size_t PeerIndex(const Case& c, PeerKind kind);

// PeerPaints.cpp: the box's whole paint against each peer's, per area, the floor beside it.
std::vector<Row> PeerPaintRows(const std::vector<Case>& cases, const Times& times);
// LimitRows.cpp: the verdicts against the least paint of the box's design and the system box's
// share of it at 1x and 16x, each clocked inside the paint; and the groups of the two paints.
std::vector<Row> LimitRows(const std::vector<Case>& cases, const Times& times);
std::vector<GroupColumn> GroupColumns(const std::vector<Case>& cases);
// OwnWork.cpp: the verdicts, the box's own work against each peer's at 1x and 16x.
std::vector<Row> PeerOwnWorkRows(const std::vector<Case>& cases, const Times& times);
// Growth.cpp: each case against the 1x case of its series.
std::vector<GrowthRow> GrowthRows(const std::vector<Case>& cases, const Times& times);
// Steps.cpp: the step table's columns, and a paint's own work as the sum of its steps, round
// by round.
std::vector<StepColumn> StepColumns(const std::vector<Case>& cases, const Times& times);
std::vector<double> StepSums(const std::vector<StepTimes>& rounds);
