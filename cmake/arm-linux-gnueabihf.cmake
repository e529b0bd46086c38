# Cross build for today's 32-bit ARM Linux handhelds (ARMv7, hard float) with
# Debian's own cross compiler (g++-arm-linux-gnueabihf), against a sysroot of
# Debian's armhf packages (cmake/handheld-sysroot.cmake):
#   cmake -S . -B build/handheld/armhf -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake \
#         -DRIVERSTEP_TARGET=handheld
# Programs built here run on an x86 machine under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(RIVERSTEP_TRIPLET arm-linux-gnueabihf)
set(RIVERSTEP_DEBIAN_ARCH armhf)
set(RIVERSTEP_EMULATOR qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/handheld-sysroot.cmake)
