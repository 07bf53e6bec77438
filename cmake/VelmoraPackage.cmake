# The libraries a program of its own links, by the names it links them: Velmora::<name>, the
# same from this source tree (add_subdirectory) as from an installed package (find_package).
# Each is a target velmora_<name> whose public headers are a file set of type HEADERS under a
# folder velmora/ (velmora_shared, the DLL, has the controls' <velmora/velmora.h>); a target joins
# the package by its name in this list. A Debug build's files carry a "d" (libvelmora_controlsd.a,
# velmorad.dll), so that a Debug and a Release install share one prefix and each configuration
# of a program finds its own.
set(VELMORA_EXPORTED_TARGETS velmora_platform velmora_controls velmora_shared)

foreach(target ${VELMORA_EXPORTED_TARGETS})
    string(REGEX REPLACE "^velmora_" "" name ${target})
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${name} DEBUG_POSTFIX d)
    add_library(Velmora::${name} ALIAS ${target})
endforeach()

# <velmora/Version.h>: the version project() sets, for a program to check at compile time.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${PROJECT_BINARY_DIR}/include/velmora/Version.h
               @ONLY)
target_sources(velmora_platform PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_BINARY_DIR}/include
               FILES ${PROJECT_BINARY_DIR}/include/velmora/Version.h)

# cmake --install: the libraries (a DLL in bin/), their headers in include/velmora/, in
# lib/cmake/Velmora/ the targets, VelmoraConfig.cmake and its version file, by which
# find_package(Velmora 1.0) takes any 1.x at or above 1.0 built for the same pointer size, and
# the licence, whose notice goes with the code, in share/doc/velmora/.
if(VELMORA_INSTALL)
    include(GNUInstallDirs)
    include(CMakePackageConfigHelpers)
    set(VELMORA_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Velmora)
    # A build that made only some of the libraries (make run builds the demo alone) installs
    # nothing, and says what to build, rather than stop halfway through a prefix.
    set(VELMORA_INSTALLED_FILES)
    foreach(target ${VELMORA_EXPORTED_TARGETS})
        list(APPEND VELMORA_INSTALLED_FILES $<TARGET_FILE:${target}> $<TARGET_LINKER_FILE:${target}>)
    endforeach()
    install(CODE "
        set(missing)
        foreach(file ${VELMORA_INSTALLED_FILES})
            if(NOT EXISTS \${file})
                list(APPEND missing \${file})
            endif()
        endforeach()
        if(missing)
            list(REMOVE_DUPLICATES missing)
            list(JOIN missing \" \" missing)
            message(FATAL_ERROR \"velmora: nothing installed: build the libraries first \"
                                \"(cmake --build ${PROJECT_BINARY_DIR}); not built: \${missing}\")
        endif()")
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
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmora)
    # For a build without CMake, in lib/pkgconfig/: velmora.pc, the C++ libraries, and
    # velmora-shared.pc, the DLL; a Debug build's are velmora-debug.pc and velmora-shared-debug.pc,
    # beside them as its libraries are. The libraries' names and the system libraries come from
    # the targets.
    foreach(pc velmora velmora-shared)
        set(VELMORA_PC_SUFFIX $<$<CONFIG:Debug>:-debug>)
        configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc.in @ONLY)
        file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/${pc}${VELMORA_PC_SUFFIX}.pc
             INPUT ${PROJECT_BINARY_DIR}/${pc}.pc.in)
        install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/${pc}${VELMORA_PC_SUFFIX}.pc
                DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
    endforeach()
endif()
