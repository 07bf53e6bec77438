// Pictures of what is on the screen, and PNG files of them: shared by the picture tools.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first

    Image() = default;
    Image(int cx, int cy, uint32_t fill = 0)
        : width(cx), height(cy), pixels(static_cast<size_t>(cx) * cy, fill) {}
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    bool operator==(const Image&) const = default;
};

// What hdc shows in rc (in its logical units), copied out exactly through a 32-bit DIB.
bool CaptureDC(HDC hdc, const RECT& rc, Image& image);
// A rectangle of the screen.
bool CaptureScreen(const RECT& rc, Image& image);

// The image as a PNG file: RGB, 8 bits a channel; the same image always gives the same bytes.
std::vector<uint8_t> EncodePng(const Image& image);
bool WritePng(const std::string& path, const Image& image);
