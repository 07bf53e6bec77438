// The figures the bench measures, each in a file of its own that times it and makes its table
// rows (Table.h), all in one run.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Table.h"

// GroupBoxes.cpp: the custom box's whole paint against the system's box and the floor.
std::vector<Row> MeasureGroupBoxes(HWND hDlg);

// Erase.cpp: the dialog's erase by the tiling against the least erase of its design and a
// solid fill of the same area; the goal against the solid fill only where the least erase meets
// it.
std::vector<Row> MeasureErase(HWND hDlg);

// PeerDriver.cpp: the box against the same look painted other ways, at three areas and three
// captions: whole paints, own work, growth and steps.
PeerReport MeasurePeers(HWND hDlg);

// StartUp.cpp: Velmora.exe from CreateProcess to its first complete paint, against the bare
// dialog program, and the peak working set of the same starts.
std::vector<Row> MeasureStartUp();

// Memory.cpp: a started program's peak working set at that moment, and the row of the starts'
// peaks.
double PeakWorkingSetMB(HANDLE hProcess);
Row MemoryRow(const std::vector<double>& program, const std::vector<double>& bare);

// OwnWork.cpp: the box's own work against another's, each a paint less the floor or each the
// sum of its timed steps, round by round (seconds). No ratio where the own work is lost in the
// noise.
Row OwnWorkRow(const std::string& figure, const std::vector<double>& own,
               const std::string& against, const std::vector<double>& otherOwn, double goal);
