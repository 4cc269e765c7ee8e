#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program (on the bundled sample design when no file is given).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh
app="${QB_BUILD_DIR:-build}/viewer/quorbeline"
if [ ! -x "$app" ]; then
  echo "Built the libraries and tests; the program's window is not part of this build yet."
  exit 0
fi
if [ $# -eq 0 ] && [ -f "$root/samples/sample.xml" ]; then
  exec "$app" "$root/samples/sample.xml"
fi
exec "$app" "$@"
