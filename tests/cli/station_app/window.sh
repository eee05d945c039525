#!/usr/bin/env bash
# station-app --window under a private Xvfb: the window shows the app, a real click on the
# navigation bar's menu button opens the side menu, and closing the window quits cleanly
# with the user defaults written. Exits 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
app="$1"
source "$(dirname "${BASH_SOURCE[0]}")/work_root.sh"
work="$(work_folder "$2")"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
rm -rf "$work" && mkdir -p "$work"

# Xvfb picks a free display number and tells it on the descriptor. An X server resets when its
# last client leaves, and a reset closes every connection it has accepted but not yet greeted:
# the app's, when it connects just as an xdotool call of this script (or a late client of an
# earlier server with the same number) leaves. The app then found no display to open. With
# -noreset the server keeps every connection whoever comes and goes.
fifo="$work/displayfd"
mkfifo "$fifo"
Xvfb -displayfd 3 -noreset -screen 0 800x800x24 -nolisten tcp 3>"$fifo" >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
read -r -t 60 display <"$fifo" || { echo "Xvfb did not start within 60 s"; exit 1; }
export DISPLAY=":$display"
for _ in $(seq 600); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null || { echo "display $DISPLAY could not be reached within 60 s"; exit 1; }

script="$work/script.txt"
# The second dump waits for the menu rather than a fixed time: on a loaded machine the click
# can take seconds to arrive and the menu to open.
printf '%s\n' 'wait-for "My News Feed" 90' 'wait 1' 'dump' 'wait-for "Recommended Apps" 120' 'dump' >"$script"

"$app" --window --screen 375x667@1 --data-dir "$work/data" \
  --set com.morlun.morlunnews.UserHasViewedTutorial=true --script "$script" >"$work/dump.txt" 2>"$work/log.txt" &
pid=$!

# A sanitized build starting its web process on a loaded machine can take tens of seconds to
# show its window: every wait below is for a condition, with a bound far above a normal run.
id=""
for _ in $(seq 900); do
  id="$(xdotool search --name "Station News" 2>/dev/null | head -n1 || true)"
  [[ -n "$id" ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z "$id" ]]; then
  echo "no window appeared"
  cat "$work/log.txt"
  exit 1
fi
echo "the window appeared after ${SECONDS} s"

# After the first dump (the front page), click the menu button at the bar's left end.
for _ in $(seq 900); do grep -q 'My News Feed' "$work/dump.txt" 2>/dev/null && break; sleep 0.1; done
echo "the front page was dumped after ${SECONDS} s"
sleep 1.5
# A click that arrives while the loaded machine is still busy with the first frames can be
# lost; it is repeated, 10 s apart, while the menu has not shown and the app still runs (a
# second click on an open menu would only be seen as a missing menu below). The script's
# own wait for the menu (120 s) outlasts the clicks.
menu_shown() { (($(grep -c '^Window' "$work/dump.txt" 2>/dev/null || true) >= 2)); }
for _ in $(seq 10); do
  kill -0 "$pid" 2>/dev/null || break
  xdotool mousemove --window "$id" 22 42 click 1 || true
  for _ in $(seq 100); do menu_shown && break 2; sleep 0.1; done
done
for _ in $(seq 300); do menu_shown && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
# A failed script ends the app and takes its window with it: say so rather than wait on a
# window that is gone.
if ! kill -0 "$pid" 2>/dev/null; then
  echo "station-app ended before its window was closed:"
  cat "$work/log.txt"
  wait "$pid" || true
  exit 1
fi
echo "the menu was dumped after ${SECONDS} s"
# The script has ended: the window stays until it is closed.
# Xvfb runs no window manager to offer a close button, so the window is closed by its key;
# the focus wait is bounded, as the window could still go away under it.
timeout 60 xdotool windowfocus --sync "$id" key ctrl+q || echo "focusing the window to close it failed"
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "closing the window did not quit the app"
  kill "$pid"
  exit 1
fi
wait "$pid" || { echo "station-app failed"; cat "$work/log.txt"; exit 1; }

first="$(awk '/^Window/{n++} n==1' "$work/dump.txt")"
second="$(awk '/^Window/{n++} n==2' "$work/dump.txt")"
grep -q "Recommended Apps" <<<"$second" || { echo "the click did not open the side menu:"; echo "$second"; exit 1; }
if grep -q "Recommended Apps" <<<"$first"; then echo "the menu was open before the click"; exit 1; fi
[[ -s "$work/data/UserDefaults.json" ]] || { echo "the user defaults were not written at quit"; exit 1; }
echo "window test passed"
