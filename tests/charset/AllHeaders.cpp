// Every public header of the framework and the controls, preprocessed (not compiled) once with
// UNICODE and once without, for CharacterSetTests.sh to compare what they declare.
#include <velmora/ButtonDrawHold.h>
#include <velmora/ColorDialog.h>
#include <velmora/ColorSwatch.h>
#include <velmora/CustomGroupBox.h>
#include <velmora/DataExchange.h>
#include <velmora/Dialog.h>
#include <velmora/Gdi.h>
#include <velmora/Menu.h>
#include <velmora/MessageMap.h>
#include <velmora/Module.h>
#include <velmora/String.h>
#include <velmora/Tile.h>
#include <velmora/TileId.h>
#include <velmora/TiledDialog.h>
#include <velmora/WinApp.h>
#include <velmora/Wnd.h>
#include <velmora/velmora.h>
