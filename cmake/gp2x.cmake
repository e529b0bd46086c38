# Cross build for the GP2X as its stock firmware runs programs: Linux 2.4, the
# old ARM ABI (APCS, system calls as swi 0x900000+n), an ARM920T (ARMv4T: no
# divide, no clz, no blx), every program static. The compilers are the
# wrappers that tools/check-gp2x writes into its SDK (Debian's
# arm-linux-gnueabi-gcc/g++ in the old ABI, with uClibc-ng, compiler-rt's
# builtins, libstdc++ and SDL 1.2 built there):
#   cmake -S . -B build/gp2x -DCMAKE_TOOLCHAIN_FILE=cmake/gp2x.cmake \
#         -DRIVERSTEP_GP2X_SDK=/path/to/sdk -DRIVERSTEP_TARGET=gp2x
# Programs built here run on an x86 machine under qemu-arm with an ARMv4T CPU
# (ti925t), which ctest puts in front of them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(RIVERSTEP_GP2X_SDK "${CMAKE_CURRENT_LIST_DIR}/../build/gp2x/sdk"
    CACHE PATH "The GP2X toolchain that tools/check-gp2x builds")
# try_compile projects read this file again and must see the same SDK.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RIVERSTEP_GP2X_SDK)
set(sysroot "${RIVERSTEP_GP2X_SDK}/sysroot")

set(CMAKE_C_COMPILER "${RIVERSTEP_GP2X_SDK}/bin/arm-gp2x-linux-gcc")
set(CMAKE_CXX_COMPILER "${RIVERSTEP_GP2X_SDK}/bin/arm-gp2x-linux-g++")

# Headers, libraries and CMake packages only from the GP2X's tree; programs
# from the build machine.
set(CMAKE_FIND_ROOT_PATH "${sysroot}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_PREFIX_PATH "${sysroot}/usr")

# pkg-config answers for the GP2X's tree alone (its .pc files name it whole).
set(ENV{PKG_CONFIG_LIBDIR} "${sysroot}/usr/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# GCC's notes on how GCC 7.1 changed the passing of some arguments concern the
# EABI, not this ABI's code. libstdc++ on LinuxThreads has no std::mutex (Linux
# 2.4's threads have no timed locks), so GoogleTest is told to run its tests on
# one thread, as they do anyway.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi -DGTEST_HAS_PTHREAD=0")
# -O2 for a release: smaller code for the ARM920T's 16 KB caches.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags used by the C++ compiler in a release build")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -cpu ti925t)
