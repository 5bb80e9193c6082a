#!/usr/bin/env bash
# Installs the Debian packages the project builds with. Safe to run again: it installs
# only what is missing. Needs root (or sudo) only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev
  clang
  libbullet-dev
  librecast-dev
  libsndfile1-dev portaudio19-dev
  libpng-dev
  libjpeg62-turbo-dev
  libcurl4-openssl-dev
  libicu-dev
  libclang-rt-14-dev
  libsodium-dev
  libkissfft-dev
)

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
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
