# Cross toolchain: MinGW-w64 for x86 (32-bit) Windows.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VELMORA_MINGW i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
