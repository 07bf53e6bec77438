// The paint of the custom group box as the program gets it, against the system's group box of
// the same size and caption and against the floor (a custom box that paints nothing), all three
// timed in the same rounds. The own
// work of each is clocked inside the paint beside the least paint of the box's design
// (LimitRows.cpp).
#include <cstdio>

#include "BenchWindow.h"
#include "Figures.h"
#include "Floor.h"
#include "outside/Window.h"
#include "resource.h"

namespace {

// The floor's control id, beside the dialog's own.
constexpr int kFloorId = 1999;

}  // namespace

std::vector<Row> MeasureGroupBoxes(HWND hDlg) {
    HWND hCustom = ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP);
    HWND hSystem = ::GetDlgItem(hDlg, IDC_DEFAULT_GROUP);
    CRect rcCustom = ClientRect(hCustom);
    CRect rcSystem = ClientRect(hSystem);
    char szCaption[128] = {};
    ::GetWindowTextA(hCustom, szCaption, sizeof szCaption);
    // The system's box gets the same caption; the template gives both the same size.
    ::SetWindowTextA(hSystem, szCaption);
    if (rcCustom.Width() != rcSystem.Width() || rcCustom.Height() != rcSystem.Height()) {
        std::printf("note: the group boxes differ in size: %dx%d and %dx%d\n", rcCustom.Width(),
                    rcCustom.Height(), rcSystem.Width(), rcSystem.Height());
    }
    PaintNow(hDlg);

    // The floor, a box of the same class that paints nothing, at the system's box's place.
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(hCustom, WM_GETFONT, 0, 0));
    CBoxFloor floor(hDlg, ClientRectInParent(hDlg, hSystem), szCaption, hFont, kFloorId);
    ::ShowWindow(floor.Handle(), SW_SHOWNA);
    PaintNow(hDlg);

    auto times = Interleave(kRounds, {[&] { return TimePaints(hCustom, kPaintsPerRound); },
                                      [&] { return TimePaints(hSystem, kPaintsPerRound); },
                                      [&] { return TimePaints(floor.Handle(), kPaintsPerRound); }});
    const std::string size = SizeText(rcCustom.Width(), rcCustom.Height());
    const std::string figure = "paint of the custom group box (" + size + ")";
    std::vector<Row> rows = {
        TimeRow(figure, times[0], "the system's group box, same size and caption", times[1], 0),
        TimeRow(figure, times[0], "the floor: a box of its class that paints nothing", times[2],
                0)};
    for (Row& row : rows) {
        row.fixedCost = Median(times[2]) * 1e6;
    }
    return rows;
}
