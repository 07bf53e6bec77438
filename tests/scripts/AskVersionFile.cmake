# What find_package(Velmora FIND) hears from the package's version file VERSION_FILE: its
# version, and whether it is compatible or unsuitable.
#   cmake -DFIND=1.0 -DVERSION_FILE=.../VelmoraConfigVersion.cmake -P AskVersionFile.cmake
set(PACKAGE_FIND_VERSION ${FIND})
string(REGEX MATCH "^[0-9]+" PACKAGE_FIND_VERSION_MAJOR ${FIND})
include(${VERSION_FILE})
if(PACKAGE_VERSION_COMPATIBLE AND NOT PACKAGE_VERSION_UNSUITABLE)
    message("${PACKAGE_VERSION} compatible")
else()
    message("${PACKAGE_VERSION} unsuitable")
endif()
