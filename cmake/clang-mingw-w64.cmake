# Cross toolchain: Clang for x86-64 Windows, over MinGW-w64.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-clang.cmake)
