// The loading of a system library with the loader passed in: AfxLoadSystemLibrary with
// LoadLibraryExA. Not installed; the loader's tests give one that refuses as an old system does.
#pragma once

#include <windows.h>

namespace afx {

using PFNLOADLIBRARYEXA = HMODULE(WINAPI*)(LPCSTR pszFile, HANDLE hFile, DWORD dwFlags);
HMODULE LoadSystemLibrary(LPCSTR pszName, PFNLOADLIBRARYEXA pfnLoad);

}  // namespace afx
