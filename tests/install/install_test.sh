#!/usr/bin/env bash
# Installs the build into a clean DESTDIR with the prefix /usr and runs the
# installed programs through PATH, from a folder of their own, on the
# examples: new, a batch build, publish, status, the trace utility and the
# window's start (on the display the test runs with).
#   usage: install_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
mkdir -p "$build/test-tmp"
work="$(mktemp -d "$build/test-tmp/install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
root="$work/root"
failures=0
fail() { echo "install test: $*" >&2; failures=$((failures + 1)); }

# expect STATUS NAME COMMAND...: runs COMMAND in $work/user with the
# installed programs first on PATH; its output is in $work/out and $work/err.
expect() {
  local want="$1" name="$2"
  shift 2
  (cd "$work/user" && env PATH="$root/usr/bin:/usr/bin:/bin" "$@") >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" != "$want" ]; then
    fail "$name: status $got, expected $want"
    sed 's/^/  | /' "$work/err" >&2
  fi
}
contains() {  # contains NAME FILE TEXT
  grep -qF -- "$3" "$2" || { fail "$1: $(basename "$2") lacks \"$3\""; sed 's/^/  | /' "$2" | head -20 >&2; }
}

if ! DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  exit 1
fi

# The layout: the programs, their libraries and files, and nothing else.
for file in bin/Rurirud bin/Rurirud-project bin/Rurirud-utility bin/Rurirud-lockserver \
            lib/rurirud/librurirud_core.so lib/rurirud/rurirud-window.so \
            share/rurirud/.template.xml share/rurirud/.template254.xml share/rurirud/do178c/.template.xml \
            share/rurirud/.template.objectives.tsv share/rurirud/publish/html.xsl share/man/man1/Rurirud.1; do
  [ -e "$root/usr/$file" ] || fail "the install holds no usr/$file"
done
[ "$(ls "$root/usr/bin")" = "$(printf 'Rurirud\nRurirud-lockserver\nRurirud-project\nRurirud-utility')" ] ||
  fail "usr/bin holds more than the four programs: $(ls "$root/usr/bin" | tr '\n' ' ')"
# The installed programs and libraries find their libraries relative to
# themselves, not in the build folder.
for file in "$root"/usr/bin/* "$root"/usr/lib/rurirud/*.so; do
  runpath="$(readelf -d "$file" | grep -E 'R(UN)?PATH' || true)"
  case "$runpath" in
    *"$build"*) fail "$file: a library path into the build: $runpath" ;;
  esac
done
[ "$(readelf -d "$root/usr/bin/Rurirud" | grep -oE 'RUNPATH.*')" = 'RUNPATH)            Library runpath: [$ORIGIN/../lib/rurirud]' ] ||
  fail "Rurirud: $(readelf -d "$root/usr/bin/Rurirud" | grep RUNPATH)"

mkdir -p "$work/user/p"
examples="$source/examples"
cp "$examples/fuel-quantity/"* "$work/user/p/"
cp "$examples/pump-controller/pump-controller.xml" "$examples/brake-temperature/brake-temperature.xml" "$work/user/p/"

expect 0 "new" Rurirud-project new p/nav.xml
cmp -s "$work/user/p/nav.xml" "$root/usr/share/rurirud/.template.xml" || fail "new: p/nav.xml is not the installed template"
expect 0 "new --DO-254" Rurirud-project new --DO-254 p/hw.xml
cmp -s "$work/user/p/hw.xml" "$root/usr/share/rurirud/.template254.xml" || fail "new --DO-254: another template"

expect 0 "batch build" Rurirud -l=0 -o --batch p/fuel-quantity.xml
contains "batch build" "$work/err" "Success!"
[ -s "$work/user/p/fuel-quantity.documents/SRD.sgml" ] || fail "batch build: no SRD.sgml"

expect 0 "publish --html" Rurirud-project publish --html --output=site p/fuel-quantity.xml
[ -s "$work/user/site/html/index.html" ] || fail "publish: no site/html/index.html"
[ -s "$work/user/site/html/rurirud.css" ] || [ -n "$(ls "$work/user/site/html/"*.css 2>/dev/null)" ] ||
  fail "publish: the site has no stylesheet"

expect 0 "status of a DO-178C dataset" Rurirud-project status --level=C p/brake-temperature.xml
contains "status of a DO-178C dataset" "$work/out" "(DO-178C) at level C"
expect 0 "status of a DO-254 dataset" Rurirud-project status --level=C p/pump-controller.xml
contains "status of a DO-254 dataset" "$work/out" "(DO-254) at level C"

mkdir -p "$work/user/trace"
(cd "$work/user/trace" && env PATH="$root/usr/bin:/usr/bin:/bin" Rurirud-utility --trace-design \
  ../p/fuel-quantity.xml >/dev/null 2>"$work/err") || fail "utility: $(cat "$work/err")"
[ -s "$work/user/trace/Rurirud-trace-design.csv" ] || fail "utility: no Rurirud-trace-design.csv"

expect 0 "usage" Rurirud -h
contains "usage" "$work/out" "USAGE:"

# The window starts from the install, through PATH and through a link in
# another folder, with the installed framework and plugin: its main window
# comes up, not the dialog that asks for a missing template.
mkdir -p "$work/links"
ln -s "$root/usr/bin/Rurirud" "$work/links/rr"
if [ -n "${DISPLAY:-}" ] && command -v xdotool >/dev/null; then
  for start in Rurirud "$work/links/rr"; do
    (cd "$work/user" && exec env PATH="$root/usr/bin:/usr/bin:/bin" "$start" -c -l=0) >"$work/gui.out" 2>"$work/gui.err" &
    pid=$!
    if ! timeout 30 xdotool search --sync --onlyvisible --name '^DO-178B Rurirud$' >/dev/null 2>&1; then
      fail "window started as $start: no main window ($(cat "$work/gui.err"))"
    fi
    if xdotool search --onlyvisible --name 'Please locate hidden file' >/dev/null 2>&1; then
      fail "window started as $start: asked for the template"
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
fi

if [ "$failures" != 0 ]; then
  echo "install test: $failures failures" >&2
  exit 1
fi
echo "install test: passed"
