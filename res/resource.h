// Identifiers shared by the program's code and its resource script.
#ifndef VELMORA_RES_RESOURCE_H
#define VELMORA_RES_RESOURCE_H

#include <velmora/TileId.h>

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN_DIALOG 102
#define IDR_MAINFRAME 128
#define IDB_TILE VELMORA_IDB_TILE  // the tile the box loads unless told otherwise

#define IDC_CUSTOM_GROUP 1000
#define IDC_ENABLE_GROUPS 1001
#define IDC_DEFAULT_GROUP 1003
#define IDC_SET_TEXT_COLOR 1004
#define IDC_COLOR_SWATCH 1005

// System-menu command ids must keep their low four bits clear.
#define IDM_ABOUTBOX 0x0010

#endif
