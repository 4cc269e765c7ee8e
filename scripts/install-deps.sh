#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, but only those that are missing.
set -euo pipefail
pkgs=(cmake ninja-build g++ qt6-base-dev qt6-remoteobjects-dev libqt6remoteobjects6-bin assistant-qt6
      libqt6sql6-sqlite qt6-documentation-tools qt6-base-private-dev libboost-dev xvfb xauth imagemagick poppler-utils ccache
      clang libclang-rt-14-dev clang-format)
missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
