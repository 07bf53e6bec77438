/* The checks of the C programs: each that fails prints a line and is counted, and the program
 * ends with the count as its exit code. */
#ifndef GROUPBOXC_CHECK_H
#define GROUPBOXC_CHECK_H

#include <stdio.h>

static int g_nFailed;

#define CHECK(cond, what)                                                 \
    do {                                                                  \
        if (!(cond)) {                                                    \
            ++g_nFailed;                                                  \
            printf("FAILED line %d: %s (%s)\n", __LINE__, (what), #cond); \
        }                                                                 \
    } while (0)

/* The last line of the program's output, and its exit code. */
static int Verdict(void) {
    printf("%s: %d failed\n", g_nFailed == 0 ? "passed" : "FAILED", g_nFailed);
    return g_nFailed;
}

#endif
