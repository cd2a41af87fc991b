# Cross-building for 64-bit Windows with Debian's mingw-w64 (posix threads:
# the win32 model has no std::thread or std::mutex). The libraries built for
# Windows by scripts/windows-deps.sh are found in the prefixes it prints:
#   cmake -DCMAKE_TOOLCHAIN_FILE=<lumo>/cmake/windows-toolchain.cmake \
#         -DLUMO_WINDOWS_PREFIXES="$(<lumo>/scripts/windows-deps.sh)" ...
# Test programs run through wine (ctest's cross-compiling emulator, in the
# project's own wine prefix).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LUMO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LUMO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMO_MINGW}-windres)
set(CMAKE_AR ${LUMO_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${LUMO_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

# try_compile runs this file again in a fresh project: the prefixes travel
# through the environment.
if(LUMO_WINDOWS_PREFIXES)
  set(ENV{LUMO_WINDOWS_PREFIXES} "${LUMO_WINDOWS_PREFIXES}")
else()
  set(LUMO_WINDOWS_PREFIXES "$ENV{LUMO_WINDOWS_PREFIXES}")
endif()
if(NOT LUMO_WINDOWS_PREFIXES)
  message(FATAL_ERROR "set LUMO_WINDOWS_PREFIXES to what scripts/windows-deps.sh prints")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${LUMO_MINGW} ${LUMO_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees the Windows libraries only, never the machine's own.
set(pkg_config_dirs "")
foreach(prefix ${LUMO_WINDOWS_PREFIXES})
  list(APPEND pkg_config_dirs ${prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" pkg_config_dirs "${pkg_config_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs}")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
