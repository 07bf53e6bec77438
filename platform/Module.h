// The module the program's resources are loaded from.
#pragma once

#include <windows.h>

// The program's own module; set once at start-up.
HINSTANCE AfxGetInstanceHandle();
// Where templates, bitmaps, icons and strings are found: the program's own module unless
// someone (a test, for one) points it at another.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hResource);
void AfxSetInstanceHandle(HINSTANCE hInstance);
