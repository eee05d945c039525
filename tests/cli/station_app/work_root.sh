# shellcheck shell=bash
# Sourced by the runner tests' shell scripts: `work_folder PATH` prints the test's work folder,
# PATH (the build's folder given on its command line) or, when STATION_TEST_WORK_ROOT is set,
# the folder of PATH's name under it, so that runs of a test at once keep apart.
work_folder() {
  if [ -n "${STATION_TEST_WORK_ROOT:-}" ]; then
    printf '%s\n' "$STATION_TEST_WORK_ROOT/$(basename "$1")"
  else
    printf '%s\n' "$1"
  fi
}
