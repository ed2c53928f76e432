#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
#   --web  also what the web build and its browser tests need: emscripten (with
#          node-acorn for its optimiser), the Opus encoder for the songs,
#          the font subsetter (fonttools, python3-brotli for woff2), chromium, and puppeteer-core from npm (tests/web/package-lock.json).
set -euo pipefail
cd "$(dirname "$0")/.."
web=0
for a in "$@"; do
  case "$a" in
    --web) web=1 ;;
    *) echo "install-deps.sh: unknown option $a" >&2; exit 2 ;;
  esac
done
packages=(build-essential cmake ninja-build pkg-config
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev nlohmann-json3-dev
          libgtest-dev libgmock-dev googletest libbenchmark-dev fonts-dejavu-core xvfb xauth
          python3)
if [ "$web" -eq 1 ]; then
  packages+=(emscripten node-acorn opus-tools chromium fonttools python3-brotli)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
if [ "$web" -eq 1 ] && [ ! -f tests/web/node_modules/puppeteer-core/package.json ]; then
  echo "Installing puppeteer-core (tests/web) from npm"
  # No browser download: the tests drive Debian's chromium.
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/web --no-audit --no-fund
fi
