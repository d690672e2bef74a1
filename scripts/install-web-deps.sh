#!/usr/bin/env bash
# Installs what the WebAssembly build and its browser test need, only what is missing:
#  - emscripten (the compiler), chromium (the headless browser of `make test-web`), dpkg-dev
#    (unpacks source packages), tcl (makes SQLite's one-file source) and python3 (serves the build);
#  - the Debian source packages of SDL2, SDL2_ttf, FreeType, Bullet and SQLite, unpacked into build/web-deps/src, which
#    are compiled for WebAssembly there (the compiler's own ports download their sources, which an
#    offline machine cannot). `apt-get source` needs a deb-src entry, so this adds one file,
#    /etc/apt/sources.list.d/brevo-web-src.sources, with "Types: deb-src" for exactly the archives
#    and suites of the deb entries the machine already uses (nothing new is trusted);
#  - puppeteer-core from npm into tests/web/node_modules, at the version in its lock file.
# Safe to run any number of times; uses sudo when not root.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SRC_DIR="$ROOT/build/web-deps/src"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive

PACKAGES=(emscripten chromium dpkg-dev python3 xz-utils tcl)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SOURCES=(libsdl2 libsdl2-ttf freetype bullet sqlite3)
need_sources=0
for s in "${SOURCES[@]}"; do
  if ! compgen -G "$SRC_DIR/$s-*/" > /dev/null; then
    need_sources=1
  fi
done

updated=0
apt_update() {
  if [ $updated -eq 0 ]; then
    $SUDO apt-get update -qq
    updated=1
  fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-web-deps: installing ${missing[*]}"
  apt_update
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ $need_sources -eq 1 ]; then
  LIST=/etc/apt/sources.list.d/brevo-web-src.sources
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    if [ ! -f /etc/apt/sources.list.d/debian.sources ]; then
      echo "install-web-deps: no /etc/apt/sources.list.d/debian.sources to copy a deb-src entry from;" \
           "add a deb-src line for your Debian archive and run again" >&2
      exit 1
    fi
    echo "install-web-deps: adding $LIST: deb-src entries for the archives already in" \
         "/etc/apt/sources.list.d/debian.sources, so that apt-get source can fetch the libraries built for the browser"
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$LIST" > /dev/null
    updated=0
  fi
  apt_update
  mkdir -p "$SRC_DIR"
  for s in "${SOURCES[@]}"; do
    if ! compgen -G "$SRC_DIR/$s-*/" > /dev/null; then
      echo "install-web-deps: fetching the source package $s"
      (cd "$SRC_DIR" && apt-get source -qq "$s" > /dev/null)
    fi
  done
fi

if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  echo "install-web-deps: installing puppeteer-core from npm (tests/web/package-lock.json)"
  (cd tests/web && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi
