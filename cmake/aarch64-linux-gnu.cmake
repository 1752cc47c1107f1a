# SPDX-License-Identifier: MIT
# Builds for 64-bit ARM with Debian's cross compiler (package g++-aarch64-linux-gnu); the tests run
# under qemu-user (package qemu-user), with the cross C library that Debian puts beside the compiler.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
# C for GoogleTest, whose build asks for it.
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
