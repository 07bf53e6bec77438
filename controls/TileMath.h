// Arithmetic of a repeated tile, shared by the dialog that tiles and the control that
// continues its tiling.
#pragma once

// The remainder that is never negative, so that positions left of or above the tiling's
// origin land on the right tile pixel too.
inline int WrapTile(int n, int nTile) {
    int r = n % nTile;
    return r < 0 ? r + nTile : r;
}
