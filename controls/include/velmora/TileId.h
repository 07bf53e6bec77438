/* The bitmap id a custom group box loads when its constructor names none. Plain preprocessor
 * lines, so that a resource script can name its bitmap by it as well, and C of any standard
 * from C89 on. */
#ifndef VELMORA_TILEID_H
#define VELMORA_TILEID_H

#define VELMORA_IDB_TILE 129

#endif
