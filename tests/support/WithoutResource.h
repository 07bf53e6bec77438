// The program built without one of its resources, for the failure tests.
#pragma once

#include <windows.h>

#include <string>

enum class Missing { Tile, AboutString, MainDialog, Icon };

// The Wine path of the program built without that resource.
std::string ProgramWithout(Missing what);

// That program loaded as the resource module for the life of the object.
class ScopedResourceModule {
public:
    explicit ScopedResourceModule(Missing what);
    ~ScopedResourceModule();
    ScopedResourceModule(const ScopedResourceModule&) = delete;
    ScopedResourceModule& operator=(const ScopedResourceModule&) = delete;

    HMODULE Module() const { return m_hModule; }

private:
    HMODULE m_hModule;
    HINSTANCE m_hPrevious;
};
