#!/usr/bin/env bash
# The built game under a file-size limit too small for a saved game (prlimit --fsize), with a game
# saved before: closing it shows that the game could not be saved, the player discards, and the
# game exits normally (not killed by SIGXFSZ) with the old file intact and no temporary file.
# Then the session ends in each way it can while that question is open.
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
start_game 2>>"$work/stderr" || fail "the first run did not start"
pids+=("$app")
xdotool windowactivate --sync "$win" key Escape
ended_within "$app" 10 || fail "Escape did not end the first run"
game_ended "$app"
[[ $status == 0 ]] || fail "the first run exited with status $status"
[[ -f $saved ]] || fail "the first run saved no game"
cp "$saved" "$work/previous"

# The second run may write no more than 1 KiB per file; a saved game is about 2 KiB.
start_game prlimit --fsize=1024 2>>"$work/stderr" || fail "the limited run did not start"
pids+=("$app")
xdotool windowactivate --sync "$win" key Escape
# The message box is a second window of the game's.
message_box() {
    box=$(xdotool search --all --onlyvisible --pid "$app" --name '^Tessaly$' | grep -vx "$win" |
        head -n 1 || true)
    [[ -n $box ]] || ! kill -0 "$app" 2>/dev/null
}
box=''
poll 10 message_box || true
[[ -n $box ]] || fail "no message that the game could not be saved (stderr: $(cat "$work/stderr"))"
# Retry has the focus; Tab moves to Discard.
xdotool windowactivate --sync "$box" key Tab space
ended_within "$app" 10 || fail "the game did not end after Discard"
game_ended "$app"
[[ $status == 0 ]] || fail "the game ended with status $status"
cmp -s "$saved" "$work/previous" || fail "the old game was changed"
grep -q "could not be saved: $saved: File too large" "$work/stderr" || fail "no reason on stderr: $(cat "$work/stderr")"
for folder in "$work/game" "$work/state/tessaly"; do
    [[ -z $(leftovers "$folder") ]] || fail "left behind in $folder: $(leftovers "$folder")"
done
echo "file-size limit: the save failed cleanly, the player was told, the old game is intact"

# The session ends while the box is open, once the file-size limit is lifted (the folder takes the
# game again): every ending tries the save once more, in both folders, says so on stderr, and
# only then ends. Each case first moves the width list one down, so its game differs from the
# one before.
destroy=$2
# ending | the status it ends with
cases='SIGTERM|143
SIGHUP|129
x-server-killed|1
xkill|1
window-destroyed|0'
width=$(saved_line "$saved" 1 | cut -d, -f5)
while IFS='|' read -r -u 9 ending expected; do
    [[ -n ${xvfb:-} ]] || { start_xvfb; start_openbox; }
    : >"$work/stderr"
    start_game prlimit --fsize=1024:unlimited 2>>"$work/stderr" || fail "$ending: the game did not start"
    pids+=("$app")
    width=$(((width + 1) % 7))
    xdotool windowactivate --sync "$win" key alt+w $( ((width == 0)) && echo Home || echo Down) Escape
    box=''
    poll 10 message_box || true
    [[ -n $box ]] || fail "$ending: no question (stderr: $(cat "$work/stderr"))"
    prlimit --pid "$app" --fsize=unlimited
    case $ending in
        SIG*) kill -s "${ending#SIG}" "$app" ;;
        x-server-killed) stop_openbox; stop_xvfb ;;
        xkill) xkill -id "$win" >/dev/null ;;
        window-destroyed) "$destroy" "$win" ;;
    esac
    ended_within "$app" 20 || fail "$ending: the game lingers with the question open"
    game_ended "$app"
    [[ $status == "$expected" ]] || fail "$ending: status $status, expected $expected"
    [[ $(saved_line "$saved" 1 | cut -d, -f5) == "$width" ]] ||
        fail "$ending: the game was not saved (stderr: $(cat "$work/stderr"))"
    grep -q 'trying once more' "$work/stderr" && grep -q "the game was saved to $saved" "$work/stderr" ||
        fail "$ending: stderr does not say what happened: $(cat "$work/stderr")"
    [[ -z $(leftovers "$work/game") ]] || fail "$ending: left behind: $(leftovers "$work/game")"
    echo "$ending with the question open: saved once the folder took it again"
done 9<<<"$cases"
