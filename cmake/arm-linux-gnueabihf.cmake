# SPDX-License-Identifier: MIT
# Builds for 32-bit ARM with hardware floating point, Debian's armhf, with Debian's cross compiler
# (package g++-arm-linux-gnueabihf); its programs run under qemu-user (package qemu-user), with the
# cross C library that Debian puts beside the compiler.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
# C for GoogleTest, whose build asks for it.
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabihf)
