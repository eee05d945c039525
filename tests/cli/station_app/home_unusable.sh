#!/usr/bin/env bash
# The app started without a usable HOME (unset, empty or relative, as a service account or a
# bare service manager starts it) opens an article and shows its body, which the web engine
# draws (a run whose engine did not start fails its wait for the body), and ends as a run
# should. The web engine crashed as it started in every such run; the data folder is
# --data-dir's here, so only the home itself differs. Exits 77 (skipped) without Xvfb, which
# the web engine needs.
set -euo pipefail
app="$1"
work="$2"
command -v Xvfb >/dev/null || exit 77
rm -rf "$work" && mkdir -p "$work"

cat >"$work/script.txt" <<'SCRIPT'
wait-for "Water main break" 60
wait 3.5
tap "Water main break closes part of Jefferson Avenue"
wait-for "detours are posted at 5th and 9th Streets" 60
quit
SCRIPT

failed=0
for home in unset empty relative; do
  case "$home" in
    unset) environment=(env -u HOME) ;;
    empty) environment=(env HOME=) ;;
    relative) environment=(env HOME=relative/home) ;;
  esac
  status=0
  (cd "$work" && timeout 300 "${environment[@]}" "$app" --data-dir "$work/data-$home" \
    --set com.morlun.morlunnews.UserHasViewedTutorial=true --script "$work/script.txt") \
    >"$work/dump-$home.txt" 2>"$work/log-$home.txt" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "HOME $home: station-app ended with $status"
    tail -n 40 "$work/log-$home.txt"
    failed=1
  elif [ -e "$work/relative" ]; then
    echo "HOME $home: a folder was made under the relative home"
    failed=1
  fi
done

# A user the password database does not know, started without HOME, has no home at all: with
# no data folder given the run ends at once, saying so, rather than writing relative to
# wherever it stands. Only root can start a process as such a user.
# That user may not reach the build (a checkout in root's home): it runs a copy of the app, and
# of the leak suppressions the sanitized app reads, from a folder anyone can read.
if [ "$(id -u)" -eq 0 ]; then
  uid=60000
  while getent passwd "$uid" >/dev/null; do uid=$((uid + 1)); done
  reachable="$(mktemp -d /tmp/station-app-unknown-user.XXXXXX)"
  trap 'rm -rf "$reachable"' EXIT
  chmod 755 "$reachable"
  cp "$app" "$reachable/station-app"
  leak_options="${LSAN_OPTIONS:-}"
  if [[ "$leak_options" =~ suppressions=([^:]*) ]]; then
    cp "${BASH_REMATCH[1]}" "$reachable/lsan.supp"
    leak_options="${leak_options/${BASH_REMATCH[1]}/$reachable/lsan.supp}"
  fi
  chmod -R a+rX "$reachable"
  status=0
  (cd "$reachable" && timeout 300 setpriv --reuid="$uid" --regid="$uid" --clear-groups \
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
