#!/usr/bin/env bash
# Installs the Debian 12 packages that Shardlands needs to build, run and test.
# Only what is missing is installed; every step says what it is doing.
set -euo pipefail

PACKAGES=(
  # toolchain and test tools
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # engine: window, input, fonts, audio, GL, maths, JSON, crypto, web, pictures, models
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libglm-dev
  nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libcpp-httplib-dev
  libstb-dev libtinygltf-dev librsvg2-dev libjpeg62-turbo-dev
  # line breaking for every language (Thai by dictionary, Chinese and Japanese rules): ICU
  libicu-dev
  # fonts the game finds through its resource index
  fonts-noto-cjk fonts-noto-core
  # the Thin weight of the Korean and Japanese faces (134 MB download)
  fonts-noto-cjk-extra
  # web pages in the browser and other apps by their desktop entries (gio open / gio launch)
  libglib2.0-bin
  # the icon, the logo, the card pictures and the UI pictures are drawn as SVG and rendered with rsvg-convert
  librsvg2-bin
  # the contact sheet of every screen (tools/art/make_contact_sheet.py) is put together with Pillow
  python3-pil
  # install tests: the validators of the desktop entry and the AppStream metainfo, and the
  # Debian package tools CPack uses (dpkg-shlibdeps for the package's library dependencies) and lintian,
  # whose verdict on the package the install tests check
  desktop-file-utils appstream dpkg-dev lintian
  # headless window for screenshot tests
  xvfb xauth mesa-utils libgl1-mesa-dri
  # a player's taps on the real window under Xvfb (the unscripted start test)
  xdotool
  # test fixtures: an independent implementation of the save cipher
  python3 python3-cryptography
  # the browser build (scripts/web.sh): Emscripten, the fonts cut to the game's characters
  # (fonttools), ICU's data cut to line breaking (icupkg), sizes after compression (brotli), and
  # headless Chromium for the web tests
  emscripten python3-fonttools icu-devtools brotli chromium
  # cloud save: passwords in the desktop's secret store; the tests' WebDAV server on 127.0.0.1
  libsecret-1-dev lighttpd lighttpd-mod-webdav
  # cloud save: the WebDAV servers' XML answers, read with a real parser
  libexpat1-dev
  # the tests of the secret store run GNOME Keyring on a session bus of their own
  gnome-keyring dbus-daemon
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package Shardlands needs is already installed."
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: these packages are missing and I am not root and have no sudo:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${#missing[@]} missing package(s): ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: apt-get update"
$SUDO apt-get update -q
echo "install-deps: apt-get install"
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "install-deps: done."
