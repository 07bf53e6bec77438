// The loading of a system library with the loader passed in: AfxLoadSystemLibrary with
// LoadLibraryExW. Not installed; the loader's tests give one that refuses as an old system does.
#pragma once

#include <windows.h>

namespace afx {

using PFNLOADLIBRARYEXW = HMODULE(WINAPI*)(LPCWSTR pszFile, HANDLE hFile, DWORD dwFlags);
HMODULE LoadSystemLibrary(LPCWSTR pszName, PFNLOADLIBRARYEXW pfnLoad);

}  // namespace afx
