// Generator of the application icon (res/Velmora.ico, icon group 128).
#ifndef VELMORA_TOOLS_ICONIMAGE_H
#define VELMORA_TOOLS_ICONIMAGE_H

#include <cstdint>
#include <vector>

namespace IconImage {

// The whole .ico file: the 32x32 image first, then the 16x16 one.
std::vector<std::uint8_t> FileBytes();

// One image as an icon resource stores it: BITMAPINFOHEADER of double height,
// 16-colour table, 4-bit colour bits, AND mask. size is 32 or 16.
std::vector<std::uint8_t> ImageBytes(int size);

}  // namespace IconImage

#endif
