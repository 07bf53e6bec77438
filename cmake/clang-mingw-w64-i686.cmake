# Cross toolchain: Clang for x86 (32-bit) Windows, over MinGW-w64.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-i686.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-clang.cmake)
