# Cross build for ARM Linux handhelds with Debian's own cross compilers
# (gcc-arm-linux-gnueabi, g++-arm-linux-gnueabi): ARMv5TE, EABI, soft float,
# every program linked statically so that the device needs none of our
# libraries. Libraries for ARM come from Debian's cross tree and from one prefix
# of our own (SDL 1.2 and GoogleTest, as tools/check-arm builds them there):
#   cmake -S . -B build/arm -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake \
#         -DRIVERSTEP_ARM_PREFIX=/path/to/prefix -DRIVERSTEP_TARGET=device
# Programs built here run on an x86 machine under qemu-arm (Debian's qemu-user),
# which ctest puts in front of them; the ARMv5TE CPU it emulates is the oldest
# that Debian's armel C library runs on.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)

set(RIVERSTEP_ARM_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/arm/sdk/prefix"
    CACHE PATH "Where SDL 1.2 and GoogleTest for ARM are installed")
# try_compile projects read this file again and must see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RIVERSTEP_ARM_PREFIX)

# Headers, libraries and CMake packages only from the ARM trees; programs from
# the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabi "${RIVERSTEP_ARM_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_PREFIX_PATH "${RIVERSTEP_ARM_PREFIX}")

# pkg-config answers for the ARM prefix alone, never with the build machine's
# .pc files. Not --static: SDL's private libraries are glibc's, which the
# static link finds by itself.
set(ENV{PKG_CONFIG_LIBDIR} "${RIVERSTEP_ARM_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# Every ARM object here comes from GCC 12: its notes on how GCC 7.1 changed the
# passing of some arguments concern no code we link.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
# -O2 for a release: smaller code for the handheld's small caches, and GCC 12 at
# -O3 takes some std::string concatenations on 32-bit ARM for overlapping
# copies (a false -Wrestrict).
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags used by the C++ compiler in a release build")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -cpu arm926)
