/*
 * Makes resource lookups go to a program file that lacks one resource. ProgramWithout builds the
 * file's path, and ScopedResourceModule loads it and swaps it in as MFC's resource handle until
 * destruction.
 */
#include "support/WithoutResource.h"

#include <velmora/Module.h>

std::string ProgramWithout(Missing what) {
    const char* name = "";
    switch (what) {
        case Missing::Tile:
            name = "TILE";
            break;
        case Missing::AboutString:
            name = "ABOUT_STRING";
            break;
        case Missing::MainDialog:
            name = "MAIN_DIALOG";
            break;
        case Missing::Icon:
            name = "ICON";
            break;
    }
    return std::string(VELMORA_FIXTURE_DIR) + "/Velmora-without-" + name + ".exe";
}

ScopedResourceModule::ScopedResourceModule(Missing what)
    : m_hModule(::LoadLibraryExA(ProgramWithout(what).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)),
      m_hPrevious(AfxGetResourceHandle()) {
    // If loading fails, the previous handle stays in use.
    if (m_hModule != nullptr) {
        AfxSetResourceHandle(m_hModule);
    }
}

ScopedResourceModule::~ScopedResourceModule() {
    // The handle is restored before the module is freed, so it never names an unloaded one.
    AfxSetResourceHandle(m_hPrevious);
    if (m_hModule != nullptr) {
        ::FreeLibrary(m_hModule);
    }
}
