// Pictures as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "outside/Image.h"

// The image as a PNG file: RGB, 8 bits a channel; the same image always gives the same bytes.
std::vector<uint8_t> EncodePng(const Image& image);
bool WritePng(const std::string& path, const Image& image);
