#!/usr/bin/env bash
# Inspects a built Debian package of Rurirud with dpkg-deb -I and -c: its
# Depends name the libraries the programs load (the toolkit's through the
# window plugin), it holds the four programs, their libraries, data files and
# man pages where the programs look for them, and no test or benchmark.
#   usage: check-package.sh PACKAGE.deb
set -euo pipefail

deb="${1:?usage: check-package.sh PACKAGE.deb}"
status=0
fail() { echo "check-package: $deb: $*" >&2; status=1; }

info="$(dpkg-deb -I "$deb")"
files="$(dpkg-deb -c "$deb" | awk '{print $NF}')"
depends="$(dpkg-deb -f "$deb" Depends)"

for library in libwxgtk3.2 libwxbase3.2 libxml2 libxslt1.1 zlib1g libpcre2-posix libstdc++6 docbook-xsl sed; do
  case ", $depends" in
    *", $library"*) ;;
    *) fail "Depends lacks $library: $depends" ;;
  esac
done
[ "$(dpkg-deb -f "$deb" Package)" = rurirud ] || fail "the package is not named rurirud"

for file in usr/bin/Rurirud usr/bin/Rurirud-project usr/bin/Rurirud-utility usr/bin/Rurirud-lockserver \
            usr/lib/rurirud/librurirud_core.so usr/lib/rurirud/rurirud-window.so \
            usr/share/rurirud/.template.xml usr/share/rurirud/.template.objectives.tsv \
            usr/share/rurirud/.template254.xml usr/share/rurirud/.template254.objectives.tsv \
            usr/share/rurirud/do178c/.template.xml usr/share/rurirud/do178c/.template.objectives.tsv \
            usr/share/rurirud/publish/html.xsl usr/share/rurirud/publish/fo.xsl usr/share/rurirud/publish/rurirud.css \
            usr/share/man/man1/Rurirud.1 usr/share/man/man1/Rurirud-project.1 \
            usr/share/man/man1/Rurirud-utility.1 usr/share/man/man1/Rurirud-lockserver.1; do
  grep -qxF "./$file" <<<"$files" || fail "holds no $file"
done
strays="$(grep -E '_tests?$|_bench$|first_window_floor|hardening_|/include/|\.a$' <<<"$files" || true)"
[ -z "$strays" ] || fail "holds test or build files: $strays"
outside="$(grep -vE '^\./(usr/((bin|lib|share|share/doc|share/man)/)?)?$|^\./usr/(bin|lib/rurirud|share/rurirud|share/man/man1|share/doc/rurirud)/' <<<"$files" || true)"
[ -z "$outside" ] || fail "holds files outside its folders: $outside"

if [ "$status" = 0 ]; then
  echo "check-package: $deb: $(grep -c . <<<"$files") entries; Depends: $depends"
else
  echo "$info" >&2
fi
exit "$status"
