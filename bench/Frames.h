// The custom box's frames as the bench's paints draw them: outermost first, the top-left and
// the bottom-right colour of each.
#pragma once

#include <windows.h>

struct FrameColors {
    COLORREF clr[3][2];
};

constexpr FrameColors kEnabledFrames = {{{RGB(255, 255, 255), RGB(0, 0, 0)},
                                         {RGB(192, 192, 192), RGB(192, 192, 192)},
                                         {RGB(0, 0, 0), RGB(255, 255, 255)}}};

// Disabled, the system's colours of an embossed edge.
inline FrameColors DisabledFrames() {
    const COLORREF clrHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF clrLight = ::GetSysColor(COLOR_3DLIGHT);
    return {{{clrShadow, clrHighlight}, {clrLight, clrLight}, {clrHighlight, clrShadow}}};
}
