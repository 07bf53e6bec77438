// A group box that paints itself: three nested one-pixel frames, and a caption composed
// off-screen over the parent's tiled background, so the stone runs on behind the letters.
// This comment is its whole contract, for the C++ class and for the window class of
// <velmora/velmora.h> alike: what it needs of its parent, what it honours, where it stops.
//
// Needs:
// - the parent tiles the box's bitmap (VELMORA_IDB_TILE unless the constructor names another)
//   from its client origin over its whole client area, as CTiledDialog does, and does not clip
//   its children (no WS_CLIPCHILDREN): the box paints only its frames and caption block, and
//   the parent's background shows everywhere else inside it;
// - the stone is the direct parent's: a box inside a plain child window of the tiled dialog
//   takes that child's client origin, and that child's answer for its text colour;
// - the parent answers WM_CTLCOLORBTN by setting the text colour of the DC it gets (brush
//   and background mode are not used);
// - the control has a font (WM_SETFONT); without one it uses the default GUI font;
// - the tile's module: the tile is loaded when the object is attached to a window, from the
//   module that made the window (GWLP_HINSTANCE; the program's own when it is null), so that a
//   program finds its own bitmap without the framework's entry; SetTile names another bitmap,
//   of another module too. While it has none (it could not be loaded), the box paints on the
//   dialog colour, as the tiled dialog does.
//
// Honours:
// - BS_LEFT, BS_CENTER and BS_RIGHT: the caption block stands 10 pixels in from the left edge,
//   centred, or 10 pixels in from the right edge;
// - a window laid out right to left (WS_EX_LAYOUTRTL, inherited from the parent): the whole
//   box is mirrored as the DC draws it, the letters upright, and the block shows the stone the
//   mirrored parent shows there (such a parent tiles from its right edge);
// - the caption as the window holds it: in a Unicode window (made by CreateWindowExW, or from
//   a template by the W dialog functions) every letter the font has shows as on the system's
//   group box, and the text passes in and out unchanged;
// - letters that reach past the caption's extent (an italic last letter leaning past its
//   advance, by its glyph's black box) widen the block on their side, the stone going on under
//   them; upright letters keep the block their extent gives;
// - an "&" underlines the next letter, as on the system's box, while the window's UI state
//   shows keyboard cues (WM_QUERYUISTATE without UISF_HIDEACCEL), and a WM_UPDATEUISTATE
//   repaints the box;
// - the disabled state: the frames in the system's colours of an embossed edge, the caption
//   embossed in the system's grey text and highlight;
// - every change, read at each paint: between paints it keeps only the tile (its bitmap, size
//   and a copy of its pixels); the enabled state, caption, font, alignment and text colour are
//   read at every paint;
// - messages on which the button itself would draw (focus, pushed state, enable, text, font,
//   UI state) are kept off the screen and repaint the box and the parent's background under it
//   instead; so does any move, resize or frame change in the parent (no bits are copied). A
//   change it is not asked to show, of the font without redraw (WM_SETFONT) or of the
//   alignment or layout (WM_STYLECHANGED), has the parent repaint under the shown box at the
//   next paint, so that nothing of the old caption block stays;
// - the tile's life: released when the window is destroyed and loaded again, from the same
//   bitmap and module, when the object is attached to its next window;
// - WM_PRINTCLIENT prints what a paint shows, clipped to the control, in the DC's own units: a
//   DC laid out right to left, scaled, or whose mapping turns an axis round, gets the block at
//   the device pixels the control's logical rectangle covers there, the letters upright, over
//   the stone the parent prints into the same DC; a scaling world transform (GM_ADVANCED) is
//   honoured as it stands.
//
// Stops:
// - vertical alignment styles are not read: the caption stands at the top;
// - the enabled frame colours are fixed (white, light grey, black) and do not follow a high
//   contrast scheme as the system box's do;
// - neither Wine 8 nor Wine 10 keeps the UI state (WM_QUERYUISTATE answers 0): there the
//   access key's underline always shows, as on the system's;
// - on a parent that is not tiled the caption block is still a patch of stone on the dialog's
//   colour;
// - a parent that scrolls its children's bits (ScrollWindowEx with SW_SCROLLCHILDREN) must
//   repaint them whole, as the copied block shows the old place's stone;
// - siblings that overlap the box need WS_CLIPSIBLINGS, or its paint covers them; with it, a
//   box nested in another box's rectangle must come before that box in the Z order, or it is
//   clipped away (so is the system's);
// - under a redraw lock (WM_SETREDRAW FALSE), whoever lifts it repaints the parent under the
//   box;
// - a parent on another thread gets no hold (ButtonDrawHold.h): its notification handlers see
//   the window as it is, and the button's own look, drawn meanwhile, is repainted over before
//   the message returns;
// - a world transform that rotates or turns an axis round is not tried.
#pragma once

#include <velmora/Tile.h>
#include <velmora/TileId.h>
#include <velmora/Wnd.h>

class CCustomGroupBox : public CButton {
public:
    // nBitmapID: the tile the parent repeats, loaded for every window of the object from the
    // module that made the window.
    explicit CCustomGroupBox(UINT nBitmapID = VELMORA_IDB_TILE);

    // The tile from now on: bitmap nBitmapID of hModule, or of the module that made the window
    // when hModule is null. Loaded at once, the box's own copy; TRUE if it loaded, and the box
    // repaints. FALSE (no such bitmap, or no module: null and no window yet) keeps the tile it
    // has. A module given stays in use for the object's next windows: keep it loaded.
    BOOL SetTile(HINSTANCE hModule, UINT nBitmapID);
    // The tile the box paints with, its own copy: null while it has none. Valid until the next
    // SetTile or the window's end; never to be deleted or left selected in a DC.
    HBITMAP GetTile() const { return m_tile.GetBitmap(); }

protected:
    void OnPaint();
    void OnEnable(BOOL bEnable);
    void OnDestroy();
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnStyleChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnWindowPosChanging(WPARAM wParam, LPARAM lParam);
    LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);

    // A new window: the tile comes back if an earlier window released it.
    void PreSubclassWindow() override;

    // The parent repaints its background under the control's window, and so the control.
    void RepaintOverParent();

private:
    // The frames and the caption, on the control's paint DC or on a DC given to print into.
    void Paint(CDC& dc);
    // The button's own handling of a message on which it draws, held off the screen
    // (ButtonDrawHold.h); with a parent on another thread not held, and repainted over before
    // it returns.
    LRESULT OnHeldDefault(WPARAM wParam, LPARAM lParam);
    HINSTANCE WindowModule() const;
    CRect InParent(CRect rcOnScreen) const;
    // RepaintOverParent, while hWnd is still this object's and shown.
    void RepaintOverParentIfShown(HWND hWnd);

    // The tile the parent repeats, of the module that made the window unless it names one;
    // released when the window is destroyed.
    CTile m_tile;

    DECLARE_MESSAGE_MAP()
};
