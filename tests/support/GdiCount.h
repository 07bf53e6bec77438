// How many GDI objects this process holds, told by how many more it may still create.
#pragma once

// Creates small regions until the system refuses one, then deletes them all again and
// returns how many there were. Between two counts with nothing else going on, a smaller
// number means objects were left behind. Under Wine GetGuiResources always answers 0; its
// table holds about 65,500 objects, and a count takes some 20 ms.
int CountCreatableGdiObjects();
