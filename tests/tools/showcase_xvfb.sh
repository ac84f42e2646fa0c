# The interactive showcase under Xvfb, driven with xdotool: the arrow and
# scene keys switch scenes (and display modes), the 16-bit scene shows more
# colours than a palette holds, the windowed scene is a 640x480 window, the
# mouse moves the input scene's pointer, a song plays in the MIDI scene, and
# ESCAPE ends the program with exit code 0.
set -euo pipefail
bin="$(cd "${TARVOTH_BINARY_DIR:-.}" && pwd)"
prog="$bin/tarvoth-showcase"
[ -x "$prog" ] || { echo "missing $prog (build the tarvoth-showcase target)" >&2; exit 1; }
[ -f "$bin/assets/PALDATA2.PAL" ] || { echo "missing the generated assets in $bin/assets" >&2; exit 1; }
for tool in xvfb-run xdotool xwd convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.bash"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
result="$scratch/result"
: >"$result"

# The software renderer: no OpenGL driver threads in the run.
SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  source "$TARVOTH_XVFB_LIB"
  prog="$1"; scratch="$2"; result="$scratch/result"
  note() { echo "$*" >>"$result"; }
  shot() { xwd -root -silent | convert xwd:- "$scratch/$1.png"; }
  press() { xdotool keydown "$1"; sleep 0.3; xdotool keyup "$1"; sleep 0.6; }
  window() { xdotool search --name "^Tarvoth\$" 2>/dev/null | head -n 1 || true; }

  "$prog" >"$scratch/out" 2>&1 &
  pid=$!
  win=$(wait_for_window "$pid")
  if [ -z "$win" ]; then note "FAIL: no window"; kill "$pid" 2>/dev/null || true; exit 0; fi
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  sleep 1

  press Right
  press 9
  shot hicolor
  colours=$(convert "$scratch/hicolor.png" -format "%k" info:)
  if [ "$colours" -gt 1000 ]; then note "ok: the 16-bit scene shows $colours colours"
  else note "FAIL: the 16-bit scene shows only $colours colours"; fi

  press 0
  geometry=$(xdotool getwindowgeometry "$(window)" 2>/dev/null | grep Geometry || true)
  case "$geometry" in
    *640x480*) note "ok: the windowed scene is a 640x480 window";;
    *) note "FAIL: windowed scene window: $geometry";;
  esac

  press i
  xdotool mousemove_relative -- 50 30
  sleep 0.5
  press m
  sleep 1
  press Left
  press Escape
  for i in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    note "FAIL: still running after ESCAPE"; kill "$pid"; exit 0
  fi
  code=0; wait "$pid" || code=$?
  if [ "$code" = 0 ]; then note "ok: ESCAPE ended the program with 0"
  else note "FAIL: exit code $code"; fi
' _ "$prog" "$scratch"

out="$scratch/out"
order=$(grep "^showing " "$out" | cut -d" " -f2 | tr "\n" " ")
if [ "$order" = "lines triangles hicolor windowed input midi windowed " ]; then
  echo "ok: scenes in order: $order" >>"$result"
else
  echo "FAIL: scenes shown: $order" >>"$result"
fi
if grep -q "^left input: pointer=370,270" "$out"; then echo "ok: the mouse moved the pointer" >>"$result"
else echo "FAIL: input scene: $(grep "^left input" "$out" || true)" >>"$result"; fi
if [ -f /usr/share/sounds/sf2/TimGM6mb.sf2 ] && [ -d "$bin/assets/MIDI" ]; then
  # Under ctest the null audio backend stands in for a sound card.
  if [ "${ALSOFT_DRIVERS:-}" = null ]; then
    if grep -q "^left midi: songs=[1-9].* status=2" "$out"; then echo "ok: a song played" >>"$result"
    else echo "FAIL: midi scene: $(grep "^left midi" "$out" || true)" >>"$result"; fi
  fi
fi

cat "$result"
if grep -q FAIL "$result"; then
  echo "--- program output:"; cat "$out"
  exit 1
fi
