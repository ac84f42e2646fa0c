# The real tarvoth under Xvfb, played with xdotool: SPACE ends the intro, a
# held arrow key moves the hero (two screenshots differ, while the screen
# stands still without keys), and ESCAPE fades the picture to green and ends
# the program with exit code 0.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.bash"
bin="$(cd "${TARVOTH_BINARY_DIR:-.}" && pwd)"
prog="$bin/tarvoth"
assets="$bin/assets"
[ -x "$prog" ] || { echo "missing $prog (build the tarvoth target)" >&2; exit 1; }
[ -d "$assets/BACKGROUNDS" ] || { echo "missing the generated assets in $assets" >&2; exit 1; }
for tool in xvfb-run xdotool xwd convert compare; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
result="$scratch/result"
: >"$result"

SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 640x480x24" bash -c '
  source "$TARVOTH_XVFB_LIB"
  prog="$1"; assets="$2"; scratch="$3"; result="$scratch/result"
  note() { echo "$*" >>"$result"; }
  shot() { xwd -root -silent | convert xwd:- "$scratch/$1.png"; }
  # Pixels that differ between two screenshots.
  differ() { compare -metric AE "$scratch/$1.png" "$scratch/$2.png" null: 2>&1 || true; }
  press() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }

  cd "$assets"
  "$prog" >"$scratch/out" 2>&1 &
  pid=$!
  win=$(wait_for_window "$pid")
  if [ -z "$win" ]; then note "FAIL: no window"; kill "$pid" 2>/dev/null || true; exit 0; fi
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  sleep 1

  press space 0.3
  sleep 1
  shot a
  sleep 0.5
  shot b
  still=$(differ a b)
  if [ "$still" = 0 ]; then note "ok: without keys the play screen stands still"
  else note "FAIL: the screen changed by itself in $still pixels"; fi

  press Right 1.0
  sleep 0.5
  shot c
  moved=$(differ b c)
  if [ "$moved" != 0 ] && [ "$moved" -gt 100 ]; then note "ok: RIGHT moved the hero ($moved pixels changed)"
  else note "FAIL: RIGHT changed only $moved pixels"; fi
  press Down 0.6
  sleep 0.5
  shot d
  moved=$(differ c d)
  if [ "$moved" != 0 ] && [ "$moved" -gt 100 ]; then note "ok: DOWN moved the hero ($moved pixels changed)"
  else note "FAIL: DOWN changed only $moved pixels"; fi

  # ESCAPE: watch the screen turn green while the program ends.
  xdotool keydown Escape
  green=0
  for i in $(seq 40); do
    kill -0 "$pid" 2>/dev/null || break
    shot fade 2>/dev/null || break
    mean=$(convert "$scratch/fade.png" -scale 1x1\! -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" info: 2>/dev/null || echo "0 0 0")
    set -- $mean
    if [ "$2" -gt 200 ] && [ "$1" -lt 60 ] && [ "$3" -lt 60 ]; then green=1; fi
    sleep 0.05
  done
  xdotool keyup Escape
  if [ "$green" = 1 ]; then note "ok: the screen faded to green"
  else note "FAIL: no green screen seen during the quit"; fi

  for i in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    note "FAIL: still running 5 s after ESCAPE"; kill "$pid" 2>/dev/null || true; exit 0
  fi
  rc=0
  wait "$pid" || rc=$?
  if [ "$rc" = 0 ]; then note "ok: exit code 0"; else note "FAIL: exit code $rc"; fi
' _ "$prog" "$assets" "$scratch"

cat "$result"
if [ -s "$scratch/out" ]; then echo "program output:"; cat "$scratch/out"; fi
[ -s "$result" ] && ! grep -q '^FAIL' "$result"
