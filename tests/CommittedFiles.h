// Ids under which the test executable carries the committed generated files.
#ifndef VELMORA_TESTS_COMMITTEDFILES_H
#define VELMORA_TESTS_COMMITTEDFILES_H

#define IDR_COMMITTED_TILE 301
#define IDR_COMMITTED_ICON 302

#endif
