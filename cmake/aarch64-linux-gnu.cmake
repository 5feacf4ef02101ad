# Cross build for arm64 (the phone's processor) with Debian's cross tool chain and multi-arch
# libraries (libfoo-dev:arm64). Programs of the build run under qemu-user. scripts/cross-arm64
# installs what it needs and uses it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# The loader of the multi-arch libc6:arm64 (under /), which matches the libc the programs load;
# the cross tool chain's own sysroot has an older loader.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)
