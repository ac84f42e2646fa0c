# Shared by the script tests that run a real program under Xvfb; sourced.

# Under AddressSanitizer, SDL's X11 driver unloads the X libraries it opened
# before the leak check runs, so their allocations show up as leaks of an
# unknown module that no suppression can name. Our own leaks are checked by
# the runs under the dummy video driver.
case "${ASAN_OPTIONS:-}" in
  *detect_leaks=0*) ;;
  *) export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" ;;
esac

# Prints the id of the window titled "Tarvoth" once it appears; prints nothing
# if the program with process id $1 ends first or 10 seconds pass.
wait_for_window() {
  local pid=$1 win="" i
  for i in $(seq 100); do
    win=$(xdotool search --name "^Tarvoth\$" 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$win"
}
# The tests run their steps in a child shell under xvfb-run, which is a plain
# sh script and drops exported functions: the child sources this file again.
TARVOTH_XVFB_LIB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/xvfb.bash"
export TARVOTH_XVFB_LIB
