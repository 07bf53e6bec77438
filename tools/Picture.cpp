/*
 * Copies pixels from a device context into an Image and turns images into PNG files. CaptureScreen
 * borrows the screen's DC for CaptureDC, which blits through a temporary bitmap; WritePng passes
 * the image to EncodePng and stores the bytes. Failure comes back as false, or as an empty vector
 * from EncodePng, and the guards release the GDI objects on every return.
 */
#include "Picture.h"

#include <cstdio>
#include <memory>
#include <type_traits>

// A general PNG encoder, packaged by Debian (libstb-dev); the file functions are not needed.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

struct DcDeleter {
    void operator()(HDC hdc) const { ::DeleteDC(hdc); }
};
struct ObjectDeleter {
    void operator()(HGDIOBJ h) const { ::DeleteObject(h); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;
using Bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, ObjectDeleter>;

// An object selected into a DC for the life of the guard.
class Selection {
public:
    Selection(HDC hdc, HGDIOBJ h) : m_hdc(hdc), m_hOld(::SelectObject(hdc, h)) {}
    ~Selection() { ::SelectObject(m_hdc, m_hOld); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC m_hdc;
    HGDIOBJ m_hOld;
};

// The encoder may deliver its output in several pieces, so each call appends to the vector behind
// context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool CaptureDC(HDC hdc, const RECT& rc, Image& image) {
    const int cx = rc.right - rc.left;
    const int cy = rc.bottom - rc.top;
    if (hdc == nullptr || cx <= 0 || cy <= 0) {
        return false;
    }
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = cx;
    // A negative height makes the DIB top-down, matching the row order of Image.
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    MemoryDc mem(::CreateCompatibleDC(hdc));
    void* bits = nullptr;
    Bitmap dib(::CreateDIBSection(hdc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!mem || !dib) {
        return false;
    }
    // Declared after mem and dib so that it is destroyed first: the old bitmap goes back into the
    // DC before dib and then mem are deleted. GDI does not delete a bitmap properly while it is
    // selected.
    Selection selected(mem.get(), dib.get());
    if (!::BitBlt(mem.get(), 0, 0, cx, cy, hdc, rc.left, rc.top, SRCCOPY | CAPTUREBLT)) {
        return false;
    }
    ::GdiFlush();
    // GDI may batch its drawing, so the flush has to come before the bits are read directly.
    const auto* p = static_cast<const uint32_t*>(bits);
    image = Image(cx, cy);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        // The high byte of a 32-bit BI_RGB pixel carries no colour. Clearing it keeps equal
        // pictures equal when images are compared.
        image.pixels[i] = p[i] & 0x00FFFFFF;
    }
    return true;
}

bool CaptureScreen(const RECT& rc, Image& image) {
    HDC screen = ::GetDC(nullptr);
    bool ok = CaptureDC(screen, rc, image);
    ::ReleaseDC(nullptr, screen);
    return ok;
}

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> rgb;
    rgb.reserve(image.pixels.size() * 3);
    for (uint32_t p : image.pixels) {
        rgb.push_back(static_cast<uint8_t>(p >> 16));
        rgb.push_back(static_cast<uint8_t>(p >> 8));
        rgb.push_back(static_cast<uint8_t>(p));
    }
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(AppendBytes, &png, image.width, image.height, 3, rgb.data(),
                                image.width * 3)) {
        // Drops any partial output, since WritePng takes an empty vector as the sign of failure.
        png.clear();
    }
    return png;
}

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
