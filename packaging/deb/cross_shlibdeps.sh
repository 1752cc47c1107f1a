#!/bin/sh
# SPDX-License-Identifier: MIT
# dpkg-shlibdeps for CPack's cross-built .deb of Debian architecture ARCH. The cross C library's shlibs
# name its package with that machine's qualifier, libc6:arm64, which the machine's own packages name
# plainly: the qualifier is taken off what dpkg-shlibdeps prints.
# Usage: packaging/deb/cross_shlibdeps.sh ARCH DPKG_SHLIBDEPS_ARGUMENTS...
set -eu
arch=$1
shift
printed=$(dpkg-shlibdeps "$@")
printf '%s\n' "$printed" | sed "s/:$arch\\([ ,]\\|\$\\)/\\1/g"
