#!/usr/bin/env bash
# Runs a command on a private Xvfb display that is found free by Xvfb itself
# (-displayfd), so parallel GUI tests never race for a display number.
set -u
tmp=$(mktemp -d)
Xvfb -displayfd 5 -screen 0 1600x1200x24 -nolisten tcp -noreset 5>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$tmp/display" ] && break
  sleep 0.1
done
if [ ! -s "$tmp/display" ]; then
  echo "Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2
  kill "$xvfb_pid" 2>/dev/null; rm -rf "$tmp"; exit 1
fi
export DISPLAY=":$(head -n1 "$tmp/display")"
export GDK_BACKEND=x11 NO_AT_BRIDGE=1 GTK_A11Y=none
"$@"
status=$?
# Xvfb ends on TERM; one that does not within 5 s is killed, so that the
# test's status is never held up by the display.
kill "$xvfb_pid" 2>/dev/null
for _ in $(seq 1 50); do
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
kill -KILL "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
rm -rf "$tmp"
exit $status
