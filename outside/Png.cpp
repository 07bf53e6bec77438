/*
 * Encodes a picture as PNG in memory and then writes the bytes to a file. The encoder passes its
 * output to a callback that appends it to a vector, so the disk is not touched until encoding has
 * succeeded. A failed encoding is an empty vector; a failed write is false, with a message on
 * stderr.
 */
#include "outside/Png.h"

#include <cstdio>
#include <memory>

// A general PNG encoder, packaged by Debian (libstb-dev); the file functions are not needed.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

// Red is the low byte of a COLORREF, so the channels are unpacked into three bytes a pixel,
// without row padding: hence the stride of image.cx * 3.
std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> rgb;
    rgb.reserve(image.px.size() * 3);
    for (COLORREF clr : image.px) {
        rgb.push_back(GetRValue(clr));
        rgb.push_back(GetGValue(clr));
        rgb.push_back(GetBValue(clr));
    }
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(AppendBytes, &png, image.cx, image.cy, 3, rgb.data(),
                                image.cx * 3)) {
        png.clear();
    }
    return png;
}

// Encoding comes before the open, which truncates: a picture that cannot be encoded leaves an
// existing file as it was.
bool WritePng(const std::string& path, const Image& image) {
    std::vector<uint8_t> png = EncodePng(image);
    if (png.empty()) {
        std::fprintf(stderr, "cannot encode %s\n", path.c_str());
        return false;
    }
    std::unique_ptr<FILE, decltype(&std::fclose)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f.get()) == png.size();
    // Closed here rather than by the guard: a failed close is a failed write.
    ok = std::fclose(f.release()) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "writing %s failed\n", path.c_str());
    }
    return ok;
}
