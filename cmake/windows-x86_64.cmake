# Cross-builds the Windows engine (x86_64) with Debian's mingw-w64 (posix threads).
set(TAMARIND_WINDOWS_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
