#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest (non-zero exit on any failure).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh "$@"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$(mktemp -d /tmp/qb-runtime.XXXXXX)"
chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
cd "${QB_BUILD_DIR:-build}"
ctest --output-on-failure -j "$(nproc)" --no-tests=error
