#!/usr/bin/env bash
# A launch into Weather (a weather push) on a station whose weather services cannot be
# reached. The conditions page starts no engine, so no alert comes while it shows; the radar
# page makes the engines, whose probe fails: the engine's Quit/Retry alert spins a loop of its
# own until it is answered. The script is served inside that loop, so it sees the alert,
# dumps the screen and answers "Quit", and the run ends with status 0 instead of waiting
# until it is killed.
set -euo pipefail
app="$1"
demo="$2"
source "$(dirname "${BASH_SOURCE[0]}")/work_root.sh"
work="$(work_folder "$3")"
rm -rf "$work" && mkdir -p "$work"

# The station's news service is the demo's; the engine keeps its configured weather hosts,
# which do not resolve here.
"$demo" --port 0 >"$work/demo-url.txt" 2>"$work/demo-log.txt" &
demo_pid=$!
trap 'kill $demo_pid 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -s "$work/demo-url.txt" ] && break
  sleep 0.1
done
base="$(head -n1 "$work/demo-url.txt")"
[ -n "$base" ] || { echo "the demo service did not start"; exit 1; }

printf '%s\n' '{"aps": {"alert": "Storm warning"}, "data": {"notification_type": "weather"}}' >"$work/push.json"
printf '%s\n' 'wait-for "Precipitation: " 60' 'wait 2' 'wait-gone "Quit" 1' 'tap "Radar"' 'wait-for "Quit" 60' \
  'wait 1' 'dump' 'alert-button "Quit"' 'wait-for "the run goes on after Quit" 60' >"$work/script.txt"
status=0
timeout 300 "$app" --base-url "$base" --data-dir "$work/data" --launch-push "$work/push.json" \
  --set com.morlun.morlunnews.UserHasViewedTutorial=true --script "$work/script.txt" \
  >"$work/dump.txt" 2>"$work/log.txt" || status=$?
if [ "$status" -ne 0 ]; then
  echo "station-app ended with $status"
  tail -n 40 "$work/log.txt"
  exit 1
fi
grep -q "Window" "$work/dump.txt" || { echo "the dump inside the alert's loop never ran"; exit 1; }
