// The caption's text: the letters it shows of the window's text (its access key's "&" not among
// them), its size in the font with the reach of its end letters, and its drawing. Not installed.
#pragma once

#include <velmora/Win32.h>

#include <string>

#include <velmora/Gdi.h>

#include "DcMapping.h"

// The caption block's size: the text's in the font, two pixels more each side; and half a text
// line, where the frame's top lies. No caption: the frame still lies half a text line down, and
// no text covers it. Letters that reach further than the two pixels widen the block on their
// side by the device pixels they cover; upright ones do not.
struct CaptionSize {
    int cx = 0;
    int cy = 0;
    int cyHalf = 0;
    int cxDeviceBefore = 0;  // the block's widening left of the text, and right of it
    int cxDeviceAfter = 0;
};

// Measured with the font selected into dc, a surface under units' scale (its axes run right and
// down: where an axis is turned round, DT_CALCRECT gives a negative extent).
CaptionSize MeasureCaption(CDC& dc, const std::wstring& strCaption,
                           const CDcMapping::CSurfaceScope& units);

// Enabled, in the text colour dc has; disabled, embossed: a highlight copy one pixel right and
// down, the grey text over it. Centred in the block, not clipped to it: the letters that reach
// past it land on the block's widening. The access key underlined unless the keyboard cues are
// hidden.
void DrawCaption(CDC& dc, const std::wstring& strCaption, const CRect& rcBlock, bool bEnabled,
                 bool bHideAccessKey);
