# A key held with xdotool under Xvfb shows in the input layer's keyboard record:
# the keyprobe tool prints the held scan codes while xdotool holds keys down.
set -euo pipefail
probe="${TARVOTH_BINARY_DIR:-.}/tools/keyprobe/tarvoth-keyprobe"
if [ ! -x "$probe" ]; then
  echo "missing $probe (build the tarvoth-keyprobe target)" >&2
  exit 1
fi
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# Inside the X server: start the probe, give its window the focus, then hold
# keys one at a time long enough for a poll to see them.
SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  probe="$1"; out="$2"
  "$probe" 8 >"$out" 2>&1 &
  pid=$!
  for i in $(seq 50); do grep -q ready "$out" && break; sleep 0.1; done
  win=$(xdotool search --sync --name keyprobe | head -n 1)
  xdotool windowfocus --sync "$win"
  sleep 0.3
  hold() { xdotool keydown "$1"; sleep 0.4; xdotool keyup "$1"; sleep 0.3; }
  hold Left
  hold space
  hold Escape
  xdotool keydown Shift_L a; sleep 0.4; xdotool keyup a Shift_L; sleep 0.3
  hold F5
  hold KP_Enter
  # The probe ends on its own after its 8 seconds; it must end cleanly.
  wait "$pid" || { echo "probe exit status $?" >>"$out"; }
' _ "$probe" "$out"

echo "probe output:"
cat "$out"
fail=0
expect() {
  if grep -qx "held: $1" "$out"; then echo "ok: $2 held reads as $1"
  else echo "FAIL: $2 never read as held alone with scan code $1" >&2; fail=1; fi
}
expect 203 LEFT
expect 57 SPACE
expect 1 ESCAPE
expect "30 42" "A with left SHIFT"
expect 63 F5
expect 156 "keypad ENTER"
if grep -q "probe exit status" "$out"; then echo "FAIL: the probe did not end cleanly" >&2; fail=1; fi
# Every key was let go again.
grep -qx "held:" "$out" || { echo "FAIL: keys never read as released" >&2; fail=1; }
exit $fail
