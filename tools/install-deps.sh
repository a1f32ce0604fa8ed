#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
# Idempotent and non-interactive; does nothing when everything is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3 lld
  libxml2-dev libxml2-utils xmlsec1
  libssl-dev openssl
  libp11-dev libp11-kit-dev opensc softhsm2
  libcurl4-openssl-dev nlohmann-json3-dev
  zlib1g-dev libminizip-dev libdeflate-dev
  libjpeg62-turbo-dev libjpeg-turbo-progs
  firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
  firebird3.0-server
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libgl-dev qt6-translations-l10n
  qt6-webengine-dev libqt6webenginecore6-bin
  qt6-pdf-dev cups-client libcups2-dev cups-daemon
  libcairo2-dev libpango1.0-dev libharfbuzz-dev
  libzint-dev libqrencode-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang-14 libclang-rt-14-dev clang-format-14 llvm-14
  poppler-utils zbar-tools
  fonts-dejavu-core fonts-dejavu-extra
  ncal
  iso-codes locales tzdata
  xvfb xauth x11-utils
)

# One query for all of them: the run command calls this at every start. dpkg-query exits 1 when
# it has never heard of a package; that only means the package is missing.
listed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
installed=" $(printf '%s\n' "$listed" | awk '$2 == "install" && $4 == "installed" { printf "%s ", $1 }')"
missing=()
for p in "${packages[@]}"; do
  case "$installed" in *" $p "*) ;; *) missing+=("$p") ;; esac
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
