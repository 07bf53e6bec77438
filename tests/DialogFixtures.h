// Dialog templates the tests open besides the program's own, and a string to load.
#pragma once

// A bare popup: no caption, no border, so its client area is the whole window.
#define IDD_TEST_BARE 900
// One control of each kind that asks its dialog for colours.
#define IDD_TEST_CONTROLS 901
#define IDC_TEST_EDIT 2001
#define IDC_TEST_LIST 2002
#define IDC_TEST_BUTTON 2003
#define IDC_TEST_STATIC 2004
#define IDC_TEST_SCROLL 2005
// A dialog of a window class of its own (registered by its test), with no controls.
#define IDD_TEST_OWN_CLASS 902
#define VELMORA_TEST_DIALOG_CLASS "VelmoraOwnClassDialog"
// 300 characters, longer than the buffer CString::LoadString tries first.
#define IDS_TEST_LONG 903
// A dialog whose template gives its menu by number, with no controls.
#define IDD_TEST_MENU_BY_NUMBER 904
#define IDR_TEST_MENU 905
// A dialog whose title, static text and group box caption are Greek and Cyrillic, and a string
// of both, as the tests spell them.
#define IDD_TEST_SCRIPTS 906
#define IDC_TEST_SCRIPTS_TEXT 2006
#define IDC_TEST_SCRIPTS_GROUP 2007
#define IDS_TEST_SCRIPTS 907
