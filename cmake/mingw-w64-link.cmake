# Read after CMake's own rules for the platform (CMAKE_USER_MAKE_RULES_OVERRIDE_CXX of
# mingw-w64.cmake): executables are linked by mingw's g++ driver, which knows where its
# start-up files and libraries are, instead of by clang. The compile flags (<FLAGS>:
# clang's target and header folders) stay out of it; the link options of the targets
# (-static, -municode) go in.
set(CMAKE_CXX_LINK_EXECUTABLE
    "${TAMARIND_WINDOWS_LINKER} <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> -Wl,--out-implib,<TARGET_IMPLIB> ${CMAKE_GNULD_IMAGE_VERSION} <LINK_LIBRARIES>")
