#!/usr/bin/env bash
# Quitting while the weather map's feature documents are still downloading: the in-process
# demo tile service holds every GML reply until the service stops, the weather overlays are
# switched on, and the script quits once a held download has begun. The engine's teardown
# must end those downloads instead of waiting for them, and nothing may reach freed memory
# on the way out (this runs in the sanitizer build): the run ends with status 0 and no
# sanitizer report.
set -euo pipefail
app="$1"
source "$(dirname "${BASH_SOURCE[0]}")/work_root.sh"
work="$(work_folder "$2")"
rm -rf "$work" && mkdir -p "$work"
mkfifo "$work/commands"

"$app" --data-dir "$work/data" --feature-delay never \
  --set com.morlun.morlunnews.UserHasViewedTutorial=true \
  --set 'LocationServices.Position={"latitude":39.8,"longitude":-89.644}' \
  --set 'Overlays={"Overlay4":{"IsTurnedOn":true},"Overlay2":{"IsTurnedOn":true},"Overlay7":{"IsTurnedOn":true},"Overlay27":{"IsTurnedOn":true},"Overlay10":{"IsTurnedOn":true,"SelectedCategories":[0,1,2,3,4,5]}}' \
  --script - <"$work/commands" >"$work/dump.txt" 2>"$work/log.txt" &
app_pid=$!
exec 3>"$work/commands"
trap 'exec 3>&- 2>/dev/null || true; kill $app_pid 2>/dev/null || true' EXIT

printf '%s\n' 'wait-for "My News Feed" 60' 'menu 1' 'wait-for "Precipitation: " 60' 'tap "Radar"' \
  'wait-for "Precipitation" 60' >&3
# The script is read between steps of the app's loop: one-second waits keep the loop running
# until a feature download is held (a generous bound for a loaded sanitizer build).
held=no
for _ in $(seq 240); do
  if grep -q "feature document .* held back" "$work/log.txt"; then
    held=yes
    break
  fi
  kill -0 $app_pid 2>/dev/null || break
  echo 'wait 1' >&3
  sleep 1
done
echo 'quit' >&3
exec 3>&-
status=0
wait $app_pid || status=$?
trap - EXIT
if [ "$held" != yes ]; then
  echo "no feature download was under way before the quit"
  tail -n 40 "$work/log.txt"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "station-app ended with $status"
  tail -n 60 "$work/log.txt"
  exit 1
fi
if grep -q -e "ERROR: AddressSanitizer" -e "runtime error:" -e "ERROR: LeakSanitizer" "$work/log.txt"; then
  echo "the sanitizers reported a fault at quit"
  grep -A 30 -e "ERROR: AddressSanitizer" -e "runtime error:" -e "ERROR: LeakSanitizer" "$work/log.txt" | head -n 80
  exit 1
fi
