// The least paint of the custom group box's design: what any paint that composes the caption
// off-screen over the parent's stone, making and releasing its objects within the paint, must
// do, and nothing more, by the cheapest documented means that give the same pixels. It reads
// the font, the caption (as wide text, of any length), its place, and the style once each (the
// enabled state is in the style), and the keyboard cues only when the caption has an access
// key; makes one copy of the font, one memory DC and one DIB section; writes the stone straight
// into the DIB's bits; asks the parent for the colour; measures and draws a caption without an
// "&" by its extent and ExtTextOutW (with one, by DrawTextW, which shows the access key); reads
// the glyph metrics of the caption's first and last letter, by which the design widens its
// block for italic letters; draws three frames with the DC's brush, its colour set only where
// it changes; copies the block once onto the control; and releases everything. It paints what
// the box paints on a plain window DC (the bench checks that pixel for pixel) and nothing of
// what the box does for printing into mapped, mirrored or transformed DCs; the box is measured
// against it.
#pragma once

#include <windows.h>

#include <velmora/Tile.h>

#include "BenchWindow.h"

class CLimitBox : public CBenchWindow {
public:
    // At rc in the tiled parent's client area, with that caption; the font is borrowed.
    CLimitBox(HWND hParent, const RECT& rc, const char* pszCaption, HFONT hFont);

protected:
    void Paint(HDC hdc) override;

private:
    // Data members
    CTile m_tile;  // with its pixels, kept between paints as the box keeps it
};
