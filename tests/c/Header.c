/* The C header as a program of any C standard from C89 on includes it, under -pedantic-errors
 * (the C programs' project compiles this file once for each standard and character set): every
 * function's pointer type takes the function as the header declares it. Compiled only. */
#include <velmora/velmora.h>
#include <velmora/TileId.h>

void HeaderPointerTypes(void);

void HeaderPointerTypes(void) {
    PFN_VELMORAGROUPBOX_REGISTER pfnRegister = VelmoraGroupBox_Register;
    PFN_VELMORAGROUPBOX_ATTACH pfnAttach = VelmoraGroupBox_Attach;
    PFN_VELMORATILE_FILL pfnFill = VelmoraTile_Fill;
    static const TCHAR szClass[] = VELMORA_GROUPBOX_CLASS;
    (void)pfnRegister;
    (void)pfnAttach;
    (void)pfnFill;
    (void)szClass;
    (void)VELMORA_IDB_TILE;
}
