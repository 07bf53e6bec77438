// Writes the generated resource files: GenerateResources <tile.bmp> <icon.ico>
#include <cstdio>
#include <vector>

#include "IconImage.h"
#include "TileImage.h"

namespace {

bool WriteFile(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first so that it runs even after a short write, and it counts towards the
    // result because buffered bytes may reach the file only then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: GenerateResources <tile.bmp> <icon.ico>\n");
        return 2;
    }
    if (!WriteFile(argv[1], TileImage::FileBytes())) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    // The tile file is already written here and stays on disk if this one fails.
    if (!WriteFile(argv[2], IconImage::FileBytes())) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
