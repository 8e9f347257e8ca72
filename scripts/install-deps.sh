#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking, fuzzing
# and validating the generated documents need. Idempotent: apt-get runs only
# when something is missing.
set -euo pipefail

PACKAGES=(
  g++ make cmake pkg-config git
  libwxgtk3.2-dev zlib1g-dev libxml2-dev libxml2-utils libpcre2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-apps imagemagick fonts-dejavu-core fonts-dejavu-extra adwaita-icon-theme
  docbook docbook-xml opensp w3c-sgml-lib sgml-base xml-core
  sed procps help2man dpkg-dev
  clang llvm clang-format
  python3
  libxslt1-dev xsltproc docbook-xsl fop default-jre-headless chromium poppler-utils ghostscript librsvg2-bin graphviz nlohmann-json3-dev time
  libzip-dev
)

# install_missing PACKAGE...: installs those of the packages not yet installed.
install_missing() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

install_missing "${PACKAGES[@]}"

# The sanitizer and fuzzer runtime of the clang just installed, whatever its version.
clang_major=$(clang -dumpversion | cut -d. -f1)
install_missing "libclang-rt-${clang_major}-dev"
