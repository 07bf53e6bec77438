// Dialog templates of the custom group box tests.
#pragma once

// A bare popup, large enough for group boxes put anywhere on it at run time.
#define IDD_TEST_GROUPBOX 960
