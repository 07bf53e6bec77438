// Generator of the stone tile bitmap (res/tile.bmp, bitmap resource 129).
#ifndef VELMORA_TOOLS_TILEIMAGE_H
#define VELMORA_TOOLS_TILEIMAGE_H

#include <cstdint>
#include <vector>

namespace TileImage {

const int kSize = 75;

// The whole .bmp file: BITMAPFILEHEADER followed by the DIB.
std::vector<std::uint8_t> FileBytes();

// The DIB alone (header, colour table, pixels), as a bitmap resource stores it.
std::vector<std::uint8_t> DibBytes();

}  // namespace TileImage

#endif
