#include "Module.h"

namespace {
HINSTANCE g_hInstance = nullptr;
HINSTANCE g_hResource = nullptr;
}  // namespace

HINSTANCE AfxGetInstanceHandle() {
    return g_hInstance;
}

HINSTANCE AfxGetResourceHandle() {
    return g_hResource != nullptr ? g_hResource : g_hInstance;
}

void AfxSetResourceHandle(HINSTANCE hResource) {
    g_hResource = hResource;
}

void AfxSetInstanceHandle(HINSTANCE hInstance) {
    g_hInstance = hInstance;
}
