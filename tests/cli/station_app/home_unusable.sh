#!/usr/bin/env bash
# The app started with a HOME that names no usable folder opens an article and shows its
# body, which the web engine draws (a run whose engine did not start fails its wait for the
# body), and ends as a run should: HOME unset, empty, relative (a service started without
# one), missing (the home the password database gives Debian's `nobody`), a file, a dangling
# link, a folder the user cannot enter or one under it; as the user running the test, as
# `nobody` and as a user the password database does not know. The web engine crashed as it
# started with each of them, or (a user with no home at all) showed no page; its folders are
# now its own, in the data folder. The data folder is --data-dir's, so only the home differs.
# Rows for other users need root to start them and are left out otherwise. Exits 77 (skipped)
# without Xvfb, which the web engine needs.
set -euo pipefail
app="$1"
source "$(dirname "${BASH_SOURCE[0]}")/work_root.sh"
work="$(work_folder "$2")"
command -v Xvfb >/dev/null || exit 77
rm -rf "$work" && mkdir -p "$work"

# Other users may not reach the build (a checkout in root's home): they run a copy of the app,
# and of the leak suppressions the sanitized app reads, from a folder anyone can read.
reachable=""
leak_options="${LSAN_OPTIONS:-}"
unknown_uid=""
if [ "$(id -u)" -eq 0 ]; then
  reachable="$(mktemp -d /tmp/station-app-other-users.XXXXXX)"
  trap 'rm -rf "$reachable"' EXIT
  chmod 755 "$reachable"
  cp "$app" "$reachable/station-app"
  # The bundle's resources and the demo station too: a checkout in root's home is out of
  # their reach as well.
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
  cp -r "$here/resources" "$reachable/resources"
  cp -r "$here/demo" "$reachable/demo"
  if [[ "$leak_options" =~ suppressions=([^:]*) ]]; then
    cp "${BASH_REMATCH[1]}" "$reachable/lsan.supp"
    leak_options="${leak_options/${BASH_REMATCH[1]}/$reachable/lsan.supp}"
  fi
  chmod -R a+rX "$reachable"
  # A folder only root may enter.
  mkdir -m 700 "$reachable/locked"
  unknown_uid=60000
  while getent passwd "$unknown_uid" >/dev/null; do unknown_uid=$((unknown_uid + 1)); done
fi

cat >"$work/script.txt" <<'SCRIPT'
wait-for "Water main break" 60
wait 3.5
tap "Water main break closes part of Jefferson Avenue"
wait-for "detours are posted at 5th and 9th Streets" 60
quit
SCRIPT
[ -z "$reachable" ] || install -m 644 "$work/script.txt" "$reachable/script.txt"
: >"$work/a-file"
ln -s "$work/nowhere" "$work/dangling"

# user | HOME ("-" unset) | name
rows=(
  "self|-|unset"
  "self||empty"
  "self|relative/home|relative"
  "self|$work/missing|missing"
  "self|$work/a-file|file"
  "self|$work/dangling|dangling-link"
)
if [ -n "$reachable" ]; then
  rows+=(
    "65534|-|nobody-unset"
    "65534|$reachable/locked|nobody-locked"
    "65534|$reachable/locked/home|nobody-under-locked"
    "$unknown_uid|-|unknown-unset"
    "$unknown_uid|/nonexistent|unknown-missing"
  )
else
  echo "not root: the rows of other users are left out"
fi

failed=0
for row in "${rows[@]}"; do
  IFS='|' read -r user home name <<<"$row"
  if [ "$home" = "-" ]; then home_setting=(-u HOME); else home_setting=("HOME=$home"); fi
  status=0
  if [ "$user" = self ]; then
    (cd "$work" && timeout 300 env "${home_setting[@]}" "$app" --data-dir "$work/data-$name" \
      --set com.morlun.morlunnews.UserHasViewedTutorial=true --script "$work/script.txt") \
      >"$work/dump-$name.txt" 2>"$work/log-$name.txt" || status=$?
  else
    data="$reachable/data-$name"
    mkdir -m 700 "$data" && chown "$user:$user" "$data"
    (cd "$reachable" && timeout 300 setpriv --reuid="$user" --regid="$user" --clear-groups \
      env -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_CONFIG_HOME "${home_setting[@]}" LSAN_OPTIONS="$leak_options" \
      STATION_RESOURCES="$reachable/resources" STATION_DEMO="$reachable/demo" \
      "$reachable/station-app" --data-dir "$data/app" --set com.morlun.morlunnews.UserHasViewedTutorial=true \
      --script "$reachable/script.txt") >"$work/dump-$name.txt" 2>"$work/log-$name.txt" || status=$?
  fi
  if [ "$status" -ne 0 ]; then
    echo "HOME $name: station-app ended with $status"
    tail -n 40 "$work/log-$name.txt"
    failed=1
  elif [ -e "$work/relative" ]; then
    echo "HOME $name: a folder was made under the relative home"
    failed=1
  fi
done

# A user the password database does not know, started without HOME, has no home at all: with
# no data folder given the run ends at once, saying so, rather than writing relative to
# wherever it stands.
if [ -n "$reachable" ]; then
  status=0
  (cd "$reachable" && timeout 300 setpriv --reuid="$unknown_uid" --regid="$unknown_uid" --clear-groups \
    env -u HOME -u XDG_DATA_HOME LSAN_OPTIONS="$leak_options" \
    "$reachable/station-app" --script /dev/null) >"$work/dump-unknown.txt" 2>"$work/log-unknown.txt" || status=$?
  said="station-app: no home folder: HOME is not an absolute path and the password database names none for this user"
  if [ "$status" -ne 1 ] || ! grep -qF "$said" "$work/log-unknown.txt"; then
    echo "an unknown user without HOME: station-app ended with $status and did not say why"
    tail -n 40 "$work/log-unknown.txt"
    failed=1
  fi
fi
exit "$failed"
