# Cross-building for 64-bit Windows with MinGW-w64 (Debian's posix-thread
# compilers). Programs link fully static: the exe needs no DLLs beside it.
# Libraries are looked for under the MinGW sysroot and under the prefix the
# Windows dependencies were built into (CLOCK_WINDOWS_DEPS, see
# scripts/windows/build-deps.sh), and only as static archives.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCLOCK_WINDOWS_DEPS=<prefix> ...
#
# Test programs run through Wine (CMAKE_CROSSCOMPILING_EMULATOR), so ctest
# works as it does for a native build.

# Read a second time as the rules override (below): by then CMake's Windows
# platform files have set the library suffixes to ".dll.a;.a;.lib", and
# import libraries such as libz.dll.a sit beside the static ones.
if(CLOCK_MINGW_TOOLCHAIN_READ)
  set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
  return()
endif()
set(CLOCK_MINGW_TOOLCHAIN_READ ON)
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_FILE})

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CLOCK_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${CLOCK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CLOCK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${CLOCK_MINGW_TRIPLE}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# The dependency prefix travels into try_compile projects too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CLOCK_WINDOWS_DEPS)
if(NOT CLOCK_WINDOWS_DEPS AND DEFINED ENV{CLOCK_WINDOWS_DEPS})
  set(CLOCK_WINDOWS_DEPS $ENV{CLOCK_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${CLOCK_MINGW_TRIPLE} ${CLOCK_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(CLOCK_WINE NAMES wine wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(CLOCK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CLOCK_WINE})
endif()
