// Dialog templates of the colour swatch tests.
#pragma once

// A plain dialog with one swatch-to-be, made like control 1005 of the main dialog.
#define IDD_TEST_SWATCH 940
#define IDC_TEST_SWATCH 2401
