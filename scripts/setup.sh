#!/usr/bin/env bash
# Installs every Debian package the game needs to build, test and run.
# Idempotent: when everything is already there it installs nothing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev nlohmann-json3-dev zlib1g-dev libpng-dev libjpeg62-turbo-dev
  libssl-dev libzip-dev libcpp-httplib-dev
  libvorbis-dev libogg-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libnotify-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth jq
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
