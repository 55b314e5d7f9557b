#!/bin/sh
# Installs the build into a fresh scratch DESTDIR, as `make install` does.
# usage: install-tree.sh ROOT BUILD-DIR PREFIX
set -eu
root=$1 build=$2 prefix=$3
rm -rf "$root"
mkdir -p "$root"
DESTDIR=$root cmake --install "$build" --prefix "$prefix"
