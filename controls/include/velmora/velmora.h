/* The custom group box for any Win32 program, in C or C++: a window class, its two messages, and
 * the tile fill its parent paints with. The functions are velmora.dll's (the CMake target
 * Velmora::shared), which needs no run-time DLL of its own: a program copies it beside itself.
 *
 * In a program's C:
 *
 *     #include <velmora/velmora.h>
 *
 *     VelmoraGroupBox_Register();    once, before the first window that names the class
 *     template:        CONTROL "Stone", IDC_STONE, "VelmoraGroupBox", WS_CHILD | WS_VISIBLE,
 *                              7, 7, 120, 60
 *     WM_INITDIALOG:   SendDlgItemMessage(hDlg, IDC_STONE, VGBM_SETTILE, (WPARAM)hInstance,
 *                                         IDB_SLATE);
 *     WM_ERASEBKGND:   VelmoraTile_Fill((HDC)wParam, &rcClient, hbmSlate);
 *     WM_CTLCOLORBTN:  SetTextColor((HDC)wParam, clrText);
 *                      return (INT_PTR)GetStockObject(NULL_BRUSH);
 *
 * The box is the controls' custom group box: what it needs of its parent, what it honours and
 * where it stops is said once, in <velmora/CustomGroupBox.h>. In C the parent's tiling is
 * VelmoraTile_Fill with the bitmap the box has (VGBM_SETTILE), and the text colour is set in
 * WM_CTLCOLORBTN as above. A window of the class is Unicode (IsWindowUnicode): its caption is
 * taken and given through the W and the A calls alike, the system converting for the A ones.
 *
 * A program that loads the library itself (LoadLibrary, GetProcAddress) has a pointer type for
 * each function, PFN_ and its name in capitals:
 *
 *     PFN_VELMORAGROUPBOX_REGISTER pfnRegister =
 *         (PFN_VELMORAGROUPBOX_REGISTER)GetProcAddress(hLibrary, "VelmoraGroupBox_Register");
 *
 * The header is C89 (and every later C, and C++): it compiles with -std=c89 -pedantic-errors.
 *
 * Where the library stops: it is not to be freed (FreeLibrary) while a window of the class or an
 * attached box still exists; freeing it unregisters the class. */
#ifndef VELMORA_VELMORA_H
#define VELMORA_VELMORA_H

#include <windows.h>

#include <velmora/TileId.h>

/* The functions are C's own convention, named as declared in the DLL on x86 and x64 alike
 * (stdcall would decorate them there), whatever convention the including program defaults to. */
#ifdef VELMORA_BUILD_SHARED
#define VELMORA_API __declspec(dllexport)
#else
#define VELMORA_API __declspec(dllimport)
#endif
#define VELMORA_CALL __cdecl

#ifdef __cplusplus
extern "C" {
#endif

/* The window class, one class for both character sets: CreateWindowExA and CreateWindowExW, and
 * dialog templates of either, name it alike (class names are not case-sensitive). */
#define VELMORA_GROUPBOX_CLASSA "VelmoraGroupBox"
#define VELMORA_GROUPBOX_CLASSW L"VelmoraGroupBox"
#ifdef UNICODE
#define VELMORA_GROUPBOX_CLASS VELMORA_GROUPBOX_CLASSW
#else
#define VELMORA_GROUPBOX_CLASS VELMORA_GROUPBOX_CLASSA
#endif

/* Registers the class for the whole process, for windows of any module and thread. Calling it
 * again does nothing more. TRUE when the class is there; FALSE when it could not be registered,
 * or another module registered a class of that name first. A window of the class is a group box
 * whatever button type its style names (BS_GROUPBOX is set in the type bits); the object behind
 * it is made with the window and deleted with it. Without VGBM_SETTILE its tile is bitmap
 * VELMORA_IDB_TILE of the module the window was created with (the hInstance of CreateWindowEx,
 * or the module of its dialog's template; a window created with a null hInstance takes the
 * program's own, GetModuleHandle(NULL)); without that bitmap it paints on the dialog colour,
 * as VelmoraTile_Fill does without a bitmap. */
VELMORA_API BOOL VELMORA_CALL VelmoraGroupBox_Register(void);
typedef BOOL(VELMORA_CALL* PFN_VELMORAGROUPBOX_REGISTER)(void);

/* Makes an existing group box (a button of style BS_GROUPBOX, say of a dialog template) this
 * box, until its window is destroyed, which frees what the box holds. Its tile is found as for
 * the class. Called on the window's thread: FALSE, and the window left as it was, for a window of
 * another thread, no window, one that is no group-box button, or a box already. */
VELMORA_API BOOL VELMORA_CALL VelmoraGroupBox_Attach(HWND hWnd);
typedef BOOL(VELMORA_CALL* PFN_VELMORAGROUPBOX_ATTACH)(HWND hWnd);

/* Message to a box: wParam the module (HINSTANCE) to load the bitmap from, or NULL for the
 * module the window was created with; lParam the bitmap's resource id. The box loads its own
 * copy and repaints. A module loaded as a data file or as an image resource (LoadLibraryEx with
 * LOAD_LIBRARY_AS_DATAFILE or LOAD_LIBRARY_AS_IMAGE_RESOURCE) is a module here, as the system's
 * LoadImage takes it. Returns TRUE if it loaded; FALSE for a value that is no module of this
 * process or a bitmap it has not, and the box keeps the tile it had. */
#define VGBM_SETTILE (WM_USER + 0x100)
/* Message to a box, wParam and lParam 0: returns the tile it paints with (an HBITMAP), or NULL
 * while it has none. The box's own: valid until the next VGBM_SETTILE or the window's end, never
 * to be deleted or left selected in a DC. */
#define VGBM_GETTILE (WM_USER + 0x101)

/* Fills *prc, in hdc's logical units, with hbmTile repeated as the box expects of its parent:
 * the tile's pixel (0, 0) at hdc's logical origin (in a window's paint or erase DC, its client
 * origin), and a whole number of tiles from there. A DC laid out right to left tiles from its
 * last device column, as its window is mirrored. The bitmap is only read. Without a bitmap
 * (NULL, or not one), the dialog colour (COLOR_3DFACE) and FALSE; a null DC or rectangle does
 * nothing and gives FALSE. TRUE when it filled with the tile. */
VELMORA_API BOOL VELMORA_CALL VelmoraTile_Fill(HDC hdc, const RECT* prc, HBITMAP hbmTile);
typedef BOOL(VELMORA_CALL* PFN_VELMORATILE_FILL)(HDC hdc, const RECT* prc, HBITMAP hbmTile);

#ifdef __cplusplus
}
#endif

#endif /* VELMORA_VELMORA_H */
