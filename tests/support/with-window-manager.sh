#!/usr/bin/env bash
# Runs a test program on the X display of xvfb-run with a window manager beside it, as on a
# person's desktop: windows are activated and focused by the manager, not by the test.
#   with-window-manager.sh PROGRAM [ARGUMENTS...]
set -u
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
# The manager is up once it names itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
"$@"
status=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
exit $status
