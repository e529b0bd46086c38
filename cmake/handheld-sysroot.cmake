# The part the two Linux handheld toolchain files share (aarch64-linux-gnu.cmake
# and arm-linux-gnueabihf.cmake set RIVERSTEP_TRIPLET and the emulator, then
# include this). Debian's cross compiler with its own C library builds the
# programs, dynamically linked, so that they run on the firmware's C library
# and C++ runtime. SDL 1.2 (the compatibility library, on SDL 2) and GoogleTest
# come from a sysroot of Debian's packages for that architecture, unpacked
# with dpkg-deb, never installed: tools/check-handheld makes it under
# build/handheld/sysroot-<arch>. Programs built here run under qemu-user with
# that sysroot as their root for libraries; ctest puts it in front of them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${RIVERSTEP_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${RIVERSTEP_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${RIVERSTEP_TRIPLET})

set(RIVERSTEP_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build/handheld/sysroot-${RIVERSTEP_DEBIAN_ARCH}"
    CACHE PATH "Debian's ${RIVERSTEP_DEBIAN_ARCH} packages unpacked: SDL 1.2, SDL 2 and GoogleTest")
# try_compile projects read this file again and must see the same sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RIVERSTEP_SYSROOT)

# Headers, libraries and CMake packages from the cross compiler's own tree and
# the sysroot; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${RIVERSTEP_TRIPLET} "${RIVERSTEP_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers from the sysroot alone, with its paths moved under it.
set(ENV{PKG_CONFIG_LIBDIR} "${RIVERSTEP_SYSROOT}/usr/lib/${RIVERSTEP_TRIPLET}/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${RIVERSTEP_SYSROOT}")

# SDL 1.2's own dependencies are found in the sysroot at link time; at run time
# they are the firmware's.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,-rpath-link,${RIVERSTEP_SYSROOT}/usr/lib/${RIVERSTEP_TRIPLET}:${RIVERSTEP_SYSROOT}/lib/${RIVERSTEP_TRIPLET}")
# Every object here comes from one GCC: its notes on ABI changes between GCC
# versions concern no code we link.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
# -O2 for a release, as for the device: smaller code for a handheld's caches.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags used by the C++ compiler in a release build")

# No run path into the sysroot: on a handheld it names nothing, and under
# qemu-user the sysroot is where libraries are looked for anyway.
set(CMAKE_SKIP_RPATH TRUE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${RIVERSTEP_EMULATOR} -L "${RIVERSTEP_SYSROOT}")
