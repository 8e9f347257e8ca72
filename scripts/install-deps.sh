#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking, fuzzing
# and validating the generated documents need. Idempotent: apt-get runs only
# when something is missing.
set -euo pipefail

PACKAGES=(
  g++ make cmake pkg-config git
  libwxgtk3.2-dev zlib1g-dev libxml2-dev libxml2-utils libpcre2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-apps imagemagick fonts-dejavu-core adwaita-icon-theme
  docbook docbook-xml opensp w3c-sgml-lib sgml-base xml-core
  sed procps
  clang libclang-rt-14-dev llvm
  python3
  libxslt1-dev xsltproc docbook-xsl fop default-jre-headless chromium poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
