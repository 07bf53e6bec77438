// Dialog templates of the custom group box tests.
#pragma once

// A bare popup, large enough for group boxes put anywhere on it at run time.
#define IDD_TEST_GROUPBOX 960
// The same, laid out right to left: its controls inherit the mirrored layout.
#define IDD_TEST_GROUPBOX_RTL 961
// A tile of another size, not square: 64 x 40, every pixel of a row and of a column different.
#define IDB_TEST_TILE_64X40 962
// A dialog of a program of someone else's: one group box on it.
#define IDD_TEST_OWN_DIALOG 963
#define IDC_TEST_OWN_GROUP 964
