// The hooks this thread has installed for holds and not yet removed: two while a held message
// runs, none otherwise. Nothing a program does needs to know; it is not installed with the
// library's headers, and only the hold's own tests read it.
#pragma once

int ButtonDrawHoldHooks();
