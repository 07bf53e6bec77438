#include "DcMapping.h"

#include <cstdlib>

namespace {

// Gives hdcTo the scale of hdcFrom's mapping, with both axes running right and down whichever
// way hdcFrom's run (a mirrored layout, a negative extent), so that text drawn there stands
// upright and reads left to right. rcLogical, in hdcFrom's logical units, lands with its
// top-left device corner at hdcTo's (0, 0).
void ShareMapping(HDC hdcFrom, HDC hdcTo, const CRect& rcLogical) {
    if (::GetGraphicsMode(hdcFrom) == GM_ADVANCED) {
        XFORM xf{};
        ::GetWorldTransform(hdcFrom, &xf);
        ::SetGraphicsMode(hdcTo, GM_ADVANCED);
        ::SetWorldTransform(hdcTo, &xf);
    }
    if (::GetMapMode(hdcFrom) == MM_TEXT) {
        ::SetMapMode(hdcTo, MM_TEXT);
    } else {
        // Any other mapping as an anisotropic one of the same scale, its axes the right way.
        SIZE extWindow{};
        SIZE extViewport{};
        ::GetWindowExtEx(hdcFrom, &extWindow);
        ::GetViewportExtEx(hdcFrom, &extViewport);
        ::SetMapMode(hdcTo, MM_ANISOTROPIC);
        ::SetWindowExtEx(hdcTo, std::abs(extWindow.cx), std::abs(extWindow.cy), nullptr);
        ::SetViewportExtEx(hdcTo, std::abs(extViewport.cx), std::abs(extViewport.cy), nullptr);
    }
    POINT org{};
    ::GetWindowOrgEx(hdcFrom, &org);
    ::SetWindowOrgEx(hdcTo, org.x, org.y, nullptr);
    ::SetViewportOrgEx(hdcTo, 0, 0, nullptr);
    CRect rcOnTo = rcLogical;
    ::LPtoDP(hdcTo, reinterpret_cast<LPPOINT>(&rcOnTo), 2);
    rcOnTo.NormalizeRect();
    ::SetViewportOrgEx(hdcTo, -rcOnTo.left, -rcOnTo.top, nullptr);
}

// Device units on the DC for the life of the guard: no mapping, no world transform, no
// mirroring. The clip region is kept, as it is held in device units.
class CDeviceUnits {
public:
    explicit CDeviceUnits(HDC hdc) : m_saved(hdc) {
        ::SetLayout(hdc, 0);
        if (::GetGraphicsMode(hdc) == GM_ADVANCED) {
            ::ModifyWorldTransform(hdc, nullptr, MWT_IDENTITY);
            ::SetGraphicsMode(hdc, GM_COMPATIBLE);
        }
        ::SetMapMode(hdc, MM_TEXT);
        ::SetWindowOrgEx(hdc, 0, 0, nullptr);
        ::SetViewportOrgEx(hdc, 0, 0, nullptr);
    }

private:
    CSavedDC m_saved;
};

}  // namespace

CDcMapping::CDcMapping(HDC hdc)
    : m_hdc(hdc),
      m_bMirrored((::GetLayout(hdc) & LAYOUT_RTL) != 0),
      m_bPlain(!m_bMirrored && ::GetMapMode(hdc) == MM_TEXT &&
               ::GetGraphicsMode(hdc) == GM_COMPATIBLE) {}

// A mirrored DC maps x to (width - 1 - x), so a rectangle's mirrored corners lie one pixel left
// of what it covers; a mapping may also turn an axis round.
CRect CDcMapping::DeviceRect(const CRect& rc) const {
    if (m_bPlain) {
        return rc;
    }
    CRect rcDevice = rc;
    ::LPtoDP(m_hdc, reinterpret_cast<LPPOINT>(&rcDevice), 2);
    rcDevice.NormalizeRect();
    if (m_bMirrored) {
        rcDevice.OffsetRect(1, 0);
    }
    return rcDevice;
}

CPoint CDcMapping::DevicePoint(CPoint pt) const {
    if (!m_bPlain) {
        ::LPtoDP(m_hdc, &pt, 1);
    }
    return pt;
}

void CDcMapping::CopyFrom(HDC hdcSurface, const CRect& rcDevice) const {
    std::optional<CDeviceUnits> deviceUnits;
    if (!m_bPlain) {
        deviceUnits.emplace(m_hdc);
    }
    ::BitBlt(m_hdc, rcDevice.left, rcDevice.top, rcDevice.Width(), rcDevice.Height(), hdcSurface, 0,
             0, SRCCOPY);
}

CDcMapping::CSurfaceScope::CSurfaceScope(const CDcMapping& mapping, HDC hdcSurface,
                                         const CRect& rcAt, CPoint ptAt)
    : m_hdcSurface(hdcSurface) {
    if (mapping.m_bPlain) {
        m_ptShift = CPoint(ptAt.x - rcAt.left, ptAt.y - rcAt.top);
        return;
    }
    m_saved.emplace(hdcSurface);
    ShareMapping(mapping.m_hdc, hdcSurface, rcAt);
    if (ptAt.x != 0 || ptAt.y != 0) {
        ::OffsetViewportOrgEx(hdcSurface, ptAt.x, ptAt.y, nullptr);
    }
}

CRect CDcMapping::CSurfaceScope::Place(const CRect& rc) const {
    CRect rcPlaced = rc;
    rcPlaced.OffsetRect(m_ptShift.x, m_ptShift.y);
    return rcPlaced;
}

int CDcMapping::CSurfaceScope::DeviceWidth(int cx) const {
    if (!m_saved) {
        return cx;
    }
    POINT pts[2] = {{0, 0}, {cx, 0}};
    ::LPtoDP(m_hdcSurface, pts, 2);
    return std::abs(pts[1].x - pts[0].x);
}
