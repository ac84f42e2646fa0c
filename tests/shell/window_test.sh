# The real program under Xvfb: its window is titled "Tarvoth", covers the
# whole screen once the display is up, and a held ESCAPE ends the program with
# exit code 0 within a few seconds.
# Set TARVOTH_WINDOW_SHOT=/path/shot.png to keep a screenshot of the screen.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.bash"
bin="${TARVOTH_BINARY_DIR:-.}"
prog="$(cd "$bin" && pwd)/tarvoth"
if [ ! -x "$prog" ]; then
  echo "missing $prog (build the tarvoth target)" >&2
  exit 1
fi
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The generated game files when the build made them; else an empty
# BACKGROUNDS/ folder is enough for the program to start its window.
work="$bin/assets"
if [ ! -d "$work/BACKGROUNDS" ]; then
  work="$scratch/assets"
  mkdir -p "$work/BACKGROUNDS"
fi
result="$scratch/result"

SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  source "$TARVOTH_XVFB_LIB"
  prog="$1"; work="$2"; result="$3"; shot="${4:-}"
  note() { echo "$*" >>"$result"; }
  cd "$work"
  "$prog" >"$result.out" 2>&1 &
  pid=$!

  win=$(wait_for_window "$pid")
  if [ -z "$win" ]; then
    note "FAIL: no window titled Tarvoth appeared"
    kill "$pid" 2>/dev/null || true
    exit 0
  fi
  note "ok: window $win titled Tarvoth"

  # The window starts small; the display start-up makes it cover the screen.
  for i in $(seq 50); do
    eval "$(xdotool getwindowgeometry --shell "$win")"
    [ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] && [ "$X" = 0 ] && [ "$Y" = 0 ] && break
    sleep 0.1
  done
  note "geometry: ${WIDTH}x${HEIGHT} at ${X},${Y}"
  if [ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] && [ "$X" = 0 ] && [ "$Y" = 0 ]; then
    note "ok: the window covers the screen"
  else
    note "FAIL: the window does not cover the 1024x768 screen"
  fi

  sleep 0.5
  if [ -n "$shot" ] && command -v convert >/dev/null; then
    xwd -root -silent | convert xwd:- "$shot" || true
  fi

  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool keydown Escape; sleep 0.3; xdotool keyup Escape

  for i in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    note "FAIL: still running 5 s after ESCAPE"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit 0
  fi
  rc=0
  wait "$pid" || rc=$?
  if [ "$rc" = 0 ]; then note "ok: ESCAPE ended the program with exit code 0"
  else note "FAIL: exit code $rc after ESCAPE"; fi
' _ "$prog" "$work" "$result" "${TARVOTH_WINDOW_SHOT:-}"

cat "$result"
if [ -s "$result.out" ]; then
  echo "program output:"
  cat "$result.out"
fi
! grep -q '^FAIL' "$result"
