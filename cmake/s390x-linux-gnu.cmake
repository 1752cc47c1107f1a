# SPDX-License-Identifier: MIT
# Builds for big-endian IBM Z with Debian's cross compiler (package g++-s390x-linux-gnu); the tests
# run under qemu-user (package qemu-user), with the cross C library that Debian puts beside the compiler.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
# C for GoogleTest, whose build asks for it.
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L /usr/s390x-linux-gnu)
