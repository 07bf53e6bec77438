# The libraries a program of its own links, by the names it links them: Velmora::<name>, the
# same from this source tree (add_subdirectory) as from an installed package (find_package).
# Each is a target velmora_<name> whose public headers are a file set of type HEADERS under a
# folder velmora/ (velmora_shared, the DLL, has the controls' <velmora/velmora.h>); a target joins
# the package by its name in this list.
set(VELMORA_EXPORTED_TARGETS velmora_platform velmora_controls velmora_shared)

foreach(target ${VELMORA_EXPORTED_TARGETS})
    string(REGEX REPLACE "^velmora_" "" name ${target})
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
    add_library(Velmora::${name} ALIAS ${target})
endforeach()

# <velmora/Version.h>: the version project() sets, for a program to check at compile time.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${PROJECT_BINARY_DIR}/include/velmora/Version.h
               @ONLY)
target_sources(velmora_platform PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_BINARY_DIR}/include
               FILES ${PROJECT_BINARY_DIR}/include/velmora/Version.h)

# cmake --install: the libraries (a DLL in bin/), their headers in include/velmora/, and in
# lib/cmake/Velmora/ the targets, VelmoraConfig.cmake and its version file, by which
# find_package(Velmora 1.0) takes any 1.x at or above 1.0 built for the same pointer size.
if(VELMORA_INSTALL)
    include(GNUInstallDirs)
    include(CMakePackageConfigHelpers)
    set(VELMORA_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Velmora)
    install(TARGETS ${VELMORA_EXPORTED_TARGETS} EXPORT VelmoraTargets
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
            RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
            FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
            INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
    install(EXPORT VelmoraTargets NAMESPACE Velmora:: DESTINATION ${VELMORA_PACKAGE_DIR})
    configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VelmoraConfig.cmake.in
                                  ${PROJECT_BINARY_DIR}/VelmoraConfig.cmake
                                  INSTALL_DESTINATION ${VELMORA_PACKAGE_DIR})
    write_basic_package_version_file(${PROJECT_BINARY_DIR}/VelmoraConfigVersion.cmake
                                     COMPATIBILITY SameMajorVersion)
    install(FILES ${PROJECT_BINARY_DIR}/VelmoraConfig.cmake ${PROJECT_BINARY_DIR}/VelmoraConfigVersion.cmake
            DESTINATION ${VELMORA_PACKAGE_DIR})
endif()
