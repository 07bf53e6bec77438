// Resource ids of the technique picture tool, beside the program's own.
#pragma once

// A bare tiled popup that hosts the custom group box wherever the tool puts it.
#define IDD_TECHNIQUE_HOST 970
