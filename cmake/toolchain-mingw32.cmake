# Cross-build for Windows with MinGW-w64 (Debian package mingw-w64).
# The programs ship as 32-bit programs (MT_WINDOWS_ARCH i686, the default). x86_64 builds the same
# sources as 64-bit programs, for running the tests under Wine on hosts whose kernel runs no 32-bit
# code (see tests/wine/README.md).
if(NOT MT_WINDOWS_ARCH)
  set(MT_WINDOWS_ARCH "$ENV{MT_WINDOWS_ARCH}")
endif()
if(NOT MT_WINDOWS_ARCH)
  set(MT_WINDOWS_ARCH i686)
endif()
if(NOT MT_WINDOWS_ARCH MATCHES "^(i686|x86_64)$")
  message(FATAL_ERROR "MT_WINDOWS_ARCH must be i686 or x86_64, not ${MT_WINDOWS_ARCH}")
endif()
set(MT_WINDOWS_ARCH ${MT_WINDOWS_ARCH} CACHE STRING "Windows processor: i686 (shipped) or x86_64")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MT_WINDOWS_ARCH)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${MT_WINDOWS_ARCH})
set(MINGW_PREFIX ${MT_WINDOWS_ARCH}-w64-mingw32)

set(CMAKE_C_COMPILER   ${MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_PREFIX}-g++-posix)
find_program(CMAKE_RC_COMPILER NAMES ${MINGW_PREFIX}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Tests of the Windows build run under Wine, in the build's shared prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
