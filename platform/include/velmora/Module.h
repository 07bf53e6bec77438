// The module the program's resources are loaded from.
#pragma once

#include <velmora/Win32.h>

// Where templates, bitmaps, icons and strings are found: the program's own module unless the
// program points it at another (a library of its resources).
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hResource);
// The program's own module, set once at start-up: where resources are found by default.
void AfxSetInstanceHandle(HINSTANCE hInstance);

// Loads a library of the system folder, never one beside the program or in the current
// folder. Where the system refuses LOAD_LIBRARY_SEARCH_SYSTEM32 (Windows 7 and Vista without
// the update that added it), by the folder's full path instead.
HMODULE AfxLoadSystemLibrary(LPCWSTR pszName);
