#!/usr/bin/env bash
# Quits at random moments while every kind of download runs: the news at launch, the weather
# map's tiles and GML features (the weather overlays switched on, their documents answered
# late), a video clip with its ads. Each run ends in one of the three ways a user ends the app
# (`quit`, SIGTERM, SIGINT) and must end cleanly: the way's status (0, 143, 130), no crash or
# sanitizer report, no work left past the grace, and the user defaults written.
# STATION_QUIT_SEED=N repeats a run's moments; the seed is printed first.
set -euo pipefail
# With job control a background job keeps SIGINT: a shell without it starts background jobs
# with SIGINT ignored, which the app then keeps ignoring. A script itself started with SIGINT
# ignored (nohup, a harness in the background) passes that on all the same, so the app starts
# with the signal's default.
set -m
app="$1"
source "$(dirname "${BASH_SOURCE[0]}")/work_root.sh"
work="$(work_folder "$2")"
runs="${3:-6}"
seed="${STATION_QUIT_SEED:-$(date +%s)}"
RANDOM=$seed
echo "seed $seed"
rm -rf "$work" && mkdir -p "$work"

tour=('wait-for "My News Feed" 60' 'menu 1' 'wait-for "Precipitation: " 60' 'tap "Radar"'
  'wait-for "Precipitation" 60' 'wait 1' 'menu 0' 'wait-for "My News Feed" 60' 'tap 23 42' 'wait 1'
  'tap "Newscasts"' 'wait-for "Ad ·" 60' 'wait 1')
overlays='Overlays={"Overlay4":{"IsTurnedOn":true},"Overlay2":{"IsTurnedOn":true},"Overlay7":{"IsTurnedOn":true},"Overlay27":{"IsTurnedOn":true},"Overlay10":{"IsTurnedOn":true,"SelectedCategories":[0,1,2,3,4,5]}}'

# A random moment of up to SECONDS seconds, in tenths.
moment() { echo "$((RANDOM % ($1 * 10) / 10)).$((RANDOM % 10))"; }

failed=0
for run in $(seq "$runs"); do
  dir="$work/run$run"
  mkdir -p "$dir"
  mkfifo "$dir/commands"
  way=$(((run - 1) % 3))
  env --default-signal=INT "$app" --data-dir "$dir/data" --feature-delay $((RANDOM % 3)) \
    --set com.morlun.morlunnews.UserHasViewedTutorial=true \
    --set 'LocationServices.Position={"latitude":39.8,"longitude":-89.644}' --set "$overlays" \
    --script - <"$dir/commands" >"$dir/dump.txt" 2>"$dir/log.txt" &
  pid=$!
  exec 3>"$dir/commands"
  case $way in
    0)
      # `quit` after a random part of the tour and a random wait.
      steps=$((RANDOM % ${#tour[@]} + 1))
      printf '%s\n' "${tour[@]:0:$steps}" "wait $(moment 2)" quit >&3
      how="quit after $steps steps"
      expected=0
      ;;
    *)
      # A signal at a random moment of the tour once the app runs; the script stays open, so
      # only the signal ends the run.
      printf '%s\n' "${tour[@]}" >&3
      signal=$([ $way -eq 1 ] && echo TERM || echo INT)
      for _ in $(seq 1200); do
        grep -q "Demo station served at" "$dir/log.txt" && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
      done
      delay=$(moment 12)
      sleep "$delay"
      kill -s "$signal" $pid 2>/dev/null || true
      how="SIG$signal after $delay s"
      expected=$([ $way -eq 1 ] && echo 143 || echo 130)
      ;;
  esac
  status=0
  wait $pid || status=$?
  exec 3>&-
  problem=""
  if [ "$status" -ne "$expected" ]; then
    problem="ended with $status, not $expected"
  elif grep -q -e "Fatal signal" -e "ERROR: AddressSanitizer" -e "runtime error:" -e "ERROR: LeakSanitizer" \
    -e "did not end within" "$dir/log.txt"; then
    problem="a fault at the end"
  elif ! python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$dir/data/UserDefaults.json" 2>/dev/null; then
    problem="no readable user defaults"
  fi
  echo "run $run: $how: ${problem:-ended cleanly ($status)}"
  if [ -n "$problem" ]; then
    failed=1
    tail -n 60 "$dir/log.txt"
  fi
done
exit $failed
