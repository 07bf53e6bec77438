# Clang in place of GCC over the same MinGW-w64 headers, libraries and windres; included by the
# Clang toolchain files after the GCC one of their triple, whose VELMORA_MINGW it uses. The run
# time's C++ library is the installed MinGW GCC's libstdc++ (its -posix thread model), which
# Clang does not find by itself: Debian names GCC's folder "<version>-posix", no version to Clang.
# Clang 16 or newer: Clang 14 and 15 cannot capture a structured binding in a lambda (C++20),
# which the tests do. Debian 13's clang is 19; Debian 12's is 14, beside its archive's clang-16.
set(velmora_clang "")
foreach(name clang clang-16)
    find_program(velmora_candidate ${name} NO_CACHE)
    if(velmora_candidate)
        execute_process(COMMAND ${velmora_candidate} -dumpversion OUTPUT_VARIABLE velmora_version
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(velmora_version VERSION_GREATER_EQUAL 16)
            set(velmora_clang ${velmora_candidate})
            break()
        endif()
    endif()
    unset(velmora_candidate)
endforeach()
if(NOT velmora_clang)
    message(FATAL_ERROR "Clang 16 or newer is missing: make test COMPILER=clang installs it")
endif()
# The linker of the same LLVM, beside the compiler: clang looks there first (lld 14 with clang
# 16 fails on -exclude-symbols).
file(REAL_PATH ${velmora_clang} velmora_clang_real)
get_filename_component(velmora_llvm_bin ${velmora_clang_real} DIRECTORY)
if(NOT EXISTS ${velmora_llvm_bin}/ld.lld)
    message(FATAL_ERROR "${velmora_clang} has no lld beside it (${velmora_llvm_bin}/ld.lld): "
                        "install its LLVM's lld (make test COMPILER=clang does it)")
endif()
set(CMAKE_C_COMPILER_TARGET ${VELMORA_MINGW})
set(CMAKE_CXX_COMPILER_TARGET ${VELMORA_MINGW})
# Only MinGW-w64's own headers and libraries, none of the host's /usr/include or /usr/lib.
set(CMAKE_SYSROOT /usr/${VELMORA_MINGW})

execute_process(COMMAND ${VELMORA_MINGW}-g++-posix -print-libgcc-file-name
                OUTPUT_VARIABLE velmora_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE velmora_status ERROR_QUIET)
if(NOT velmora_status EQUAL 0 OR NOT EXISTS "${velmora_libgcc}")
    message(FATAL_ERROR "Clang for ${VELMORA_MINGW} uses the libstdc++ of ${VELMORA_MINGW}-g++-posix, "
                        "which is missing: install its MinGW-w64 GCC (make does it)")
endif()
get_filename_component(velmora_gcc_dir "${velmora_libgcc}" DIRECTORY)
set(velmora_libstdcxx ${velmora_gcc_dir}/include/c++)
# The compilers with the arguments they cannot work without, which CMake gives every compile and
# link and which no CMAKE_<LANG>_FLAGS or linker flags of a user's replace: lld; libstdc++ and
# libgcc from GCC's folder, and the winpthread that the posix libstdc++ calls (lld resolves
# archives in any order); for C++, libstdc++'s headers. The link's arguments do nothing in a
# compile, and Clang is told not to warn of them there.
set(velmora_link_arguments --start-no-unused-arguments -fuse-ld=lld -L${velmora_gcc_dir} -lpthread
                           --end-no-unused-arguments)
set(CMAKE_C_COMPILER ${velmora_llvm_bin}/clang ${velmora_link_arguments})
set(CMAKE_CXX_COMPILER ${velmora_llvm_bin}/clang++ ${velmora_link_arguments}
    -isystem ${velmora_libstdcxx} -isystem ${velmora_libstdcxx}/${VELMORA_MINGW}
    -isystem ${velmora_libstdcxx}/backward)
