/* The resource ids of the C program's own resources. Plain preprocessor lines: the resource
 * script reads them too. */
#ifndef GROUPBOXC_RESOURCE_H
#define GROUPBOXC_RESOURCE_H

#define IDD_STONE 100
#define IDB_OWN_TILE 200
#define IDC_GREEK 1000
#define IDC_DEFAULT_TILE 1001
#define IDC_ATTACHED 1002
#define IDC_PUSH 1003
#define IDC_PLAIN 1004

#endif
