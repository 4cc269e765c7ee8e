#!/usr/bin/env bash
# Installs what is missing, builds the program, and starts it (on the bundled sample design when no file is given).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
# Only the program and its online help: the tests and benchmarks are built by scripts/test.sh.
QB_BUILD_TARGET=quorbeline bash scripts/build.sh
app="${QB_BUILD_DIR:-build}/viewer/quorbeline"
if [ ! -x "$app" ]; then
  echo "The program was not built: $app is missing." >&2
  exit 1
fi
if [ $# -eq 0 ] && [ -f "$root/samples/sample.xml" ]; then
  exec "$app" "$root/samples/sample.xml"
fi
exec "$app" "$@"
