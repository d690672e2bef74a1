#!/usr/bin/env bash
# Installs the Debian packages Brevo builds, runs and tests with, only those that are missing.
# Safe to run any number of times; uses sudo when not root. With the argument "fuzz" it also
# installs what the fuzz preset needs: clang 14, its libFuzzer and sanitizer runtimes, and the
# symbolizer that gives the sanitizers' reports their source lines.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libstb-dev librsvg2-bin libglm-dev
  libbullet-dev libopenal-dev libasound2-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libegl-mesa0 libgl1-mesa-dri
  fonts-wqy-microhei xvfb xauth xdotool imagemagick
)
if [ "${1:-}" = "fuzz" ]; then
  PACKAGES+=(clang-14 libclang-rt-14-dev llvm-14)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
