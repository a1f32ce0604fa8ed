#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
# Idempotent and non-interactive; does nothing when everything is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  libxml2-dev libxml2-utils xmlsec1
  libssl-dev openssl
  libcurl4-openssl-dev
  zlib1g-dev libminizip-dev
  libjpeg62-turbo-dev
  firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libgl-dev
  libcairo2-dev libpango1.0-dev
  libzint-dev libqrencode-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  poppler-utils zbar-tools
  ncal
  xvfb xauth x11-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
