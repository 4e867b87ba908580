#!/usr/bin/env bash
# The built game under a file-size limit too small for a saved game (ulimit -f), with a game
# saved before: closing it shows that the game could not be saved, the player discards, and the
# game exits normally (not killed by SIGXFSZ) with the old file intact and no temporary file.
set -euo pipefail
game=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
work=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    end_session
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
game_environment
start_xvfb
start_openbox

copy_game "$game"

# A first run without a limit leaves a game.
"$work/game/tessaly" 2>>"$work/stderr" &
app=$!
pids+=("$app")
win=$(game_window "$app")
xdotool windowactivate --sync "$win" key Escape
wait "$app" || fail "the first run exited with an error"
[[ -f $saved ]] || fail "the first run saved no game"
cp "$saved" "$work/previous"

# The second run may write no more than 1 KiB per file; a saved game is about 2 KiB.
(ulimit -f 1 && exec "$work/game/tessaly") 2>>"$work/stderr" &
app=$!
pids+=("$app")
win=$(game_window "$app")
[[ -n $win ]] || fail "the limited run showed no window"
xdotool windowactivate --sync "$win" key Escape
box=''
for _ in $(seq 100); do
    box=$(xdotool search --all --onlyvisible --pid "$app" --name '^Tessaly$' | grep -vx "$win" | head -n 1 || true)
    [[ -n $box ]] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
[[ -n $box ]] || fail "no message that the game could not be saved (stderr: $(cat "$work/stderr"))"
# Retry has the focus; Tab moves to Discard.
xdotool windowactivate --sync "$box" key Tab space
ended_within "$app" 10 || fail "the game did not end after Discard"
status=0
wait "$app" || status=$?
[[ $status == 0 ]] || fail "the game ended with status $status"
cmp -s "$saved" "$work/previous" || fail "the old game was changed"
grep -q "could not be saved: $saved: File too large" "$work/stderr" || fail "no reason on stderr: $(cat "$work/stderr")"
for folder in "$work/game" "$work/state/tessaly"; do
    [[ -z $(leftovers "$folder") ]] || fail "left behind in $folder: $(leftovers "$folder")"
done
echo "file-size limit: the save failed cleanly, the player was told, the old game is intact"
