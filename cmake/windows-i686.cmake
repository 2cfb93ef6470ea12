# Cross-builds the Windows engine (i686) with Debian's mingw-w64 (posix threads).
set(TAMARIND_WINDOWS_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
