#include "support/GdiCount.h"

#include <windows.h>

#include <vector>

int CountCreatableGdiObjects() {
    // Far beyond any table the system keeps, so that the loop always ends.
    constexpr size_t kLimit = 1 << 20;
    std::vector<HRGN> regions;
    regions.reserve(70000);
    while (regions.size() < kLimit) {
        HRGN hrgn = ::CreateRectRgn(0, 0, 1, 1);
        if (hrgn == nullptr) {
            break;
        }
        regions.push_back(hrgn);
    }
    for (HRGN hrgn : regions) {
        ::DeleteObject(hrgn);
    }
    return static_cast<int>(regions.size());
}
