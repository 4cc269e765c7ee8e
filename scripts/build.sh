#!/usr/bin/env bash
# Configures and builds the project in build/ (optimised, assertions on). Extra arguments go to CMake.
# QB_BUILD_TARGET names one target to build (with what it needs) instead of everything.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
# ccache: hash paths relative to the checkout, so a fresh clone in another folder still hits the cache.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
builddir="${QB_BUILD_DIR:-build}"
cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
jobs=$(nproc)
# The one Boost.Geometry file needs ~1 GB while compiling; memory is plentiful, cores may be 2.
if [ -n "${QB_BUILD_TARGET:-}" ]; then
  cmake --build "$builddir" -j "$jobs" --target "$QB_BUILD_TARGET"
else
  cmake --build "$builddir" -j "$jobs"
fi
