#include <velmora/Module.h>

#include <string>

#include "SystemLibrary.h"

namespace {
HINSTANCE g_hInstance = nullptr;
HINSTANCE g_hResource = nullptr;
}  // namespace

HINSTANCE AfxGetResourceHandle() {
    // Setting a null resource handle brings back the program's own module.
    return g_hResource != nullptr ? g_hResource : g_hInstance;
}

void AfxSetResourceHandle(HINSTANCE hResource) {
    g_hResource = hResource;
}

void AfxSetInstanceHandle(HINSTANCE hInstance) {
    g_hInstance = hInstance;
}

HMODULE AfxLoadSystemLibrary(LPCWSTR pszName) {
    return afx::LoadSystemLibrary(pszName, &::LoadLibraryExW);
}

HMODULE afx::LoadSystemLibrary(LPCWSTR pszName, PFNLOADLIBRARYEXW pfnLoad) {
    HMODULE hModule = pfnLoad(pszName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (hModule != nullptr || ::GetLastError() != ERROR_INVALID_PARAMETER) {
        return hModule;
    }
    wchar_t szFolder[MAX_PATH] = {};
    UINT nLen = ::GetSystemDirectoryW(szFolder, MAX_PATH);
    if (nLen == 0 || nLen >= MAX_PATH) {
        return nullptr;  // never by bare name: that would search beside the program
    }
    std::wstring path(szFolder, nLen);
    path += L'\\';
    path += pszName;
    return pfnLoad(path.c_str(), nullptr, 0);
}
