# The committed whole-game script, replayed by tarvoth-replay on the
# generated assets, goes from the intro to the victory: the last state shows
# the victory phase with every boss beaten, and the screen shows the victory
# picture. Also: a malformed script line stops the tool with exit code 2.
set -euo pipefail
bin="$(cd "${TARVOTH_BINARY_DIR:-.}" && pwd)"
src="${TARVOTH_SOURCE_DIR:-$(dirname "$0")/../..}"
replay="$bin/tarvoth-replay"
assets="$bin/assets"
[ -x "$replay" ] || { echo "missing $replay (build tarvoth-replay)" >&2; exit 1; }
[ -d "$assets/BACKGROUNDS" ] || { echo "missing the generated assets in $assets" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail=0

{ cat "$src/tests/game/scripts/whole_game.replay"; echo "shot $scratch/victory.png"; } |
  "$replay" --assets "$assets" - >"$scratch/out.jsonl"
last=$(tail -n 1 "$scratch/out.jsonl")
for want in '"phase":"victory"' '"game_won":1' '"bosses_killed":3' '"quit":false'; do
  case "$last" in
    *"$want"*) echo "ok: $want" ;;
    *) echo "FAIL: the last state lacks $want: $last"; fail=1 ;;
  esac
done
hero_hp=$(printf '%s' "$last" | grep -o '"hit_points":-\{0,1\}[0-9]*' | head -n 1 | cut -d: -f2)
if [ "${hero_hp:-0}" -gt 0 ]; then
  echo "ok: the hero lives ($hero_hp hit points)"
else
  echo "FAIL: the hero died"; fail=1
fi

# The last frame is the victory picture, pixel for pixel.
if command -v compare >/dev/null; then
  diff=$(compare -metric AE "$scratch/victory.png" "$assets/BACKGROUNDS/GAMEWIN.BMP" null: 2>&1 || true)
  if [ "$diff" = 0 ]; then
    echo "ok: the screen shows the victory picture"
  else
    echo "FAIL: the screen differs from GAMEWIN.BMP in $diff pixels"; fail=1
  fi
fi

# Two runs of the same script give the same states and the same audio, and
# --trace prints one state per frame.
short='frames 10\npress SPACE\nframes 1\nrelease ALL\npress RIGHT\nframes 30\n'
for i in 1 2; do
  printf "$short" | "$replay" --assets "$assets" --trace --wav "$scratch/run$i.wav" - >"$scratch/run$i.jsonl"
done
if cmp -s "$scratch/run1.wav" "$scratch/run2.wav" && cmp -s "$scratch/run1.jsonl" "$scratch/run2.jsonl"; then
  echo "ok: two runs agree in state and audio"
else
  echo "FAIL: two runs of one script differ"; fail=1
fi
lines=$(wc -l <"$scratch/run1.jsonl")
bytes=$(stat -c %s "$scratch/run1.wav")
# 41 frames of 30 ms: 1323 stereo 16-bit samples each, after a 44-byte header.
if [ "$lines" = 41 ] && [ "$bytes" = $((44 + 41 * 1323 * 4)) ]; then
  echo "ok: 41 traced frames, 41 x 30 ms of audio"
else
  echo "FAIL: $lines traced states, $bytes bytes of audio"; fail=1
fi

# Malformed lines: exit code 2 and the line number on standard error.
for bad in 'frames x' 'press JUMP' 'dance' 'frames' 'shot'; do
  set +e
  printf 'frames 1\n\n# fine\n%s\n' "$bad" | "$replay" --assets "$assets" - >/dev/null 2>"$scratch/err"
  code=$?
  set -e
  if [ "$code" = 2 ] && grep -q ':4:' "$scratch/err"; then
    echo "ok: '$bad' is refused at line 4"
  else
    echo "FAIL: '$bad' gave exit code $code: $(cat "$scratch/err")"; fail=1
  fi
done
exit $fail
