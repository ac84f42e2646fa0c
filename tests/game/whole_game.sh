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
