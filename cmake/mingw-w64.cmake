# The Windows engines of the architecture the including toolchain file names, for
# Debian's mingw-w64 (the g++-mingw-w64-*-posix packages), compiled by clang.
#
# mingw's g++ keeps thread_local variables in emulated storage, a call to
# __emutls_get_address on every access; the engine's position, move lists and search
# records are all thread_local, and built so it searched at a sixth of its speed. clang
# for the same target uses Windows' own thread-local storage: the thread's block through
# the segment register and the module's TLS index, a few loads and no call. So clang
# compiles, against the headers and the libstdc++ of mingw's g++ (posix threads), and
# mingw's g++ links with its own libraries as before; objects and archives are plain
# COFF for the GNU tools.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TAMARIND_WINDOWS_ARCH})
set(tamarindTriple ${TAMARIND_WINDOWS_ARCH}-w64-mingw32)
set(TAMARIND_WINDOWS_LINKER ${tamarindTriple}-g++-posix)
# Where that g++ keeps its libstdc++ headers (/usr/lib/gcc/TRIPLE/12-posix on Debian 12).
execute_process(COMMAND ${TAMARIND_WINDOWS_LINKER} -print-libgcc-file-name
                OUTPUT_VARIABLE tamarindLibgcc OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE tamarindFound)
if(NOT tamarindFound EQUAL 0)
  message(FATAL_ERROR "${TAMARIND_WINDOWS_LINKER} not found: scripts/setup installs it (TAMARIND_WITH_WINDOWS=1)")
endif()
get_filename_component(tamarindGccDir ${tamarindLibgcc} DIRECTORY)
# clang 16 or later when there is one: from 16 on, a thread-local variable's address is
# computed once in a function and shared by its accesses (clang 14 computes it again in
# every basic block). Debian 12's clang is 14; scripts/setup adds clang-16.
find_program(TAMARIND_WINDOWS_CLANG NAMES clang++-19 clang++-18 clang++-17 clang++-16 clang++ REQUIRED)
set(CMAKE_CXX_COMPILER ${TAMARIND_WINDOWS_CLANG})
set(CMAKE_CXX_COMPILER_TARGET ${tamarindTriple})
# Only mingw's headers: none of the build machine's /usr/include. clang's own headers
# (intrinsics, stddef.h) come between libstdc++'s and mingw's, as in its default order.
set(CMAKE_CXX_FLAGS_INIT "-nostdlibinc -isystem ${tamarindGccDir}/include/c++ \
-isystem ${tamarindGccDir}/include/c++/${tamarindTriple} -idirafter /usr/${tamarindTriple}/include")
set(CMAKE_USER_MAKE_RULES_OVERRIDE_CXX ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-link.cmake)
set(CMAKE_AR /usr/bin/${tamarindTriple}-ar)
set(CMAKE_RANLIB /usr/bin/${tamarindTriple}-ranlib)
set(CMAKE_RC_COMPILER ${tamarindTriple}-windres)
# No link-time optimisation: clang's objects would be LLVM bitcode, which GNU ld cannot
# read (a plain variable, which the option in CMakeLists.txt keeps).
set(ENGINE_LTO OFF)
set(CMAKE_FIND_ROOT_PATH /usr/${tamarindTriple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
