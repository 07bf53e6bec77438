// The resources of the program built in both character sets.
#pragma once

#define IDS_CHARSET_LETTERS 101  // "Ωμέγα Привет", as CharacterSet.cpp spells it
#define IDS_CHARSET_PLAIN 102    // "Plain text"
#define IDI_CHARSET_ICON 103
#define IDB_CHARSET_TILE 104
