#!/usr/bin/env bash
# What the app asks of the system happens on the desktop only in a window run: with
# --window (SDL's display-less driver) the side menu's link row and an article's share sheet
# ("Open in Browser") hand their addresses to xdg-open, here a fake one on the PATH that
# records its arguments and its environment: the user's, not the one the web engine set for
# itself (its private display, its settings folder, its switches), which ran the user's
# browser on the engine's display without the user's choice of browser. The same link row in
# a headless run is only logged. Exits 77 (skipped) without Xvfb, which the article's web
# engine needs.
set -euo pipefail
app="$1"
source "$(dirname "${BASH_SOURCE[0]}")/work_root.sh"
work="$(work_folder "$2")"
command -v Xvfb >/dev/null || exit 77
rm -rf "$work" && mkdir -p "$work/bin"
opened="$work/opened.txt"
seen="$work/environment.txt"
cat >"$work/bin/xdg-open" <<FAKE
#!/bin/sh
printf '%s\n' "\${DISPLAY-unset} \${XDG_CONFIG_HOME-unset} \${GDK_GL-unset}" >>"$seen"
printf '%s|%s\n' "\$#" "\$*" >>"$opened"
FAKE
chmod +x "$work/bin/xdg-open"

cat >"$work/window.txt" <<'SCRIPT'
wait-for "Water main break" 60
wait 3.5
tap "Water main break closes part of Jefferson Avenue"
wait 3
tap 352 42
wait-for "Copy Link" 60
tap "Open in Browser"
wait 1
tap 23 42
wait 1
tap 23 42
wait 1
tap "Station Store"
wait 1
quit
SCRIPT
cat >"$work/headless.txt" <<'SCRIPT'
wait-for "Water main break" 60
wait 3.5
tap 23 42
wait 1
tap "Station Store"
wait 1
quit
SCRIPT

run() {
  local name="$1"
  shift
  env -u DISPLAY -u GDK_GL PATH="$work/bin:$PATH" XDG_CONFIG_HOME="$work/user-config" SDL_VIDEODRIVER=offscreen \
    "$app" "$@" --screen 375x667@1 --data-dir "$work/data-$name" \
    --set com.morlun.morlunnews.UserHasViewedTutorial=true --script "$work/$name.txt" \
    >"$work/$name-dump.txt" 2>"$work/$name-log.txt" || {
    echo "station-app ($name) failed"
    tail -n 30 "$work/$name-log.txt"
    exit 1
  }
}

run headless
grep -q 'System intent openURL {"url":"https://www.qzxnews7.example/store"}' "$work/headless-log.txt" ||
  { echo "the headless run did not log the link"; exit 1; }
[[ ! -e "$opened" ]] || { echo "a headless run started xdg-open:"; cat "$opened"; exit 1; }

run window --window
# xdg-open runs on its own: its record may land just after the app has quit.
for _ in $(seq 100); do (($(wc -l <"$opened" 2>/dev/null || echo 0) >= 2)) && break; sleep 0.1; done
expected=$'1|https://www.qzxnews7.example/store\n1|https://www.qzxnews7.example/story/1005'
[[ "$(sort "$opened" 2>/dev/null)" == "$expected" ]] || {
  echo "xdg-open was not given the link row's and the article's addresses, one each:"
  cat "$opened" 2>/dev/null || true
  exit 1
}
[[ "$(sort -u "$seen")" == "unset $work/user-config unset" ]] || {
  echo "xdg-open did not get the environment the app was started with (DISPLAY XDG_CONFIG_HOME GDK_GL):"
  cat "$seen"
  exit 1
}
echo "desktop actions test passed"
