# Cross build for today's aarch64 Linux handhelds with Debian's own cross
# compiler (g++-aarch64-linux-gnu), against a sysroot of Debian's arm64
# packages (cmake/handheld-sysroot.cmake):
#   cmake -S . -B build/handheld/aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#         -DRIVERSTEP_TARGET=handheld
# Programs built here run on an x86 machine under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(RIVERSTEP_TRIPLET aarch64-linux-gnu)
set(RIVERSTEP_DEBIAN_ARCH arm64)
set(RIVERSTEP_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/handheld-sysroot.cmake)
