// How a DC's logical units meet its device pixels, for a paint that composes part of its picture
// on a surface of device pixels (a memory DC) and copies it back.
//
// A plain DC (no mirroring, MM_TEXT, no world transform: a window's own paint nearly always) has
// its logical units as device pixels up to an offset that is the same for every place: each
// place the paint names serves the surface and the copy as it is, and nothing of either DC is
// saved or set, nor any unit converted (under Wine a saved and restored state costs more than
// all the rest of the paint's bookkeeping). Any other DC (a print into a DC laid out right to
// left, scaled, with an axis turned round, or with a world transform) gets the exact forms: the
// surface takes the DC's scale with its axes right and down, so that its letters stand upright
// and read left to right as the device shows them, and the copy is made in device units.
// Not installed.
#pragma once

#include <velmora/Win32.h>

#include <optional>

#include <velmora/Gdi.h>

class CDcMapping {
public:
    explicit CDcMapping(HDC hdc);
    CDcMapping(const CDcMapping&) = delete;
    CDcMapping& operator=(const CDcMapping&) = delete;

    // The device pixels a fill of rc covers; on a plain DC, rc as it is.
    CRect DeviceRect(const CRect& rc) const;
    // The device pixel of a logical point; on a plain DC, the point as it is.
    CPoint DevicePoint(CPoint pt) const;

    // Drawing on a surface for as long as the scope lasts: the logical rectangle rcAt of the DC
    // lands with its top-left device corner at ptAt of the surface, at the DC's scale. Place
    // gives where a rectangle of the DC's logical units is drawn there, DeviceWidth how many
    // device pixels a logical width covers. On a plain DC nothing of the surface is set.
    class CSurfaceScope {
    public:
        CSurfaceScope(const CDcMapping& mapping, HDC hdcSurface, const CRect& rcAt, CPoint ptAt);
        CSurfaceScope(const CSurfaceScope&) = delete;
        CSurfaceScope& operator=(const CSurfaceScope&) = delete;

        CRect Place(const CRect& rc) const;
        int DeviceWidth(int cx) const;

    private:
        HDC m_hdcSurface;
        std::optional<CSavedDC> m_saved;  // the surface's own units come back: exact form only
        CPoint m_ptShift;                 // what Place adds: plain form only
    };

    // Copies the surface's pixels from its (0, 0) onto the device pixels rcDevice of the DC,
    // pixel for pixel.
    void CopyFrom(HDC hdcSurface, const CRect& rcDevice) const;

private:
    HDC m_hdc;
    bool m_bMirrored;
    bool m_bPlain;
};
