#!/usr/bin/env bash
# The zoom with real keys under openbox on Xvfb: Ctrl+Plus, Ctrl+= and the keypad's plus, Ctrl+Minus
# and Ctrl+0 size the window in the zoom's steps, its board drawn from the sheets made for each,
# as far as the screen holds it; the zoom comes back at the next start from the settings file,
# never from the saved game, whose place and contents a zoomed window leaves as an unzoomed one
# does; and a settings file that is odd gives the default zoom and a line on stderr.
set -euo pipefail
game=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
work=$(mktemp -d)
app=''
cleanup() {
    [[ -n $app ]] && kill -KILL "$app" 2>/dev/null || true
    end_session
}
trap cleanup EXIT
game_environment
export HOME=$work  # openbox's own settings and cache stay in here
copy_game "$game"
conf=$XDG_CONFIG_HOME/tessaly/tessaly.conf

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Presses keys $1... in the game's window, then waits for it to show the zoom $zoom.
keys_then() {
    local zoom=$1
    shift
    xdotool windowactivate --sync "$win" key --clearmodifiers "$@"
    "$tools/screen-check" --wait-zoomed-board "$win" "$zoom" || fail "after $*: not at zoom $zoom"
}

close_game() {
    xdotool windowactivate --sync "$win" key Escape
    ended_within "$app" 10 || { echo "Escape did not close the game"; exit 1; }
    game_ended "$app"
    [[ $status == 0 ]] || fail "the game exited with status $status"
    app=''
}

# The saved file with the answer's random tens taken out: the same game saves the same.
saved_game() {
    head -n 29 "$saved"
    tail -n +30 "$saved" | tr -d '\r' | od -An -v -tu1 | tr -s ' ' '\n' | grep -v '^$' |
        awk '{ print ($1 - 32) % 10 }' | tr -d '\n'
}

# Room for the largest zoom: 1356 x 1500 and a frame.
start_xvfb 2000x1700x24
start_openbox

start_game
keys_then 1.25 ctrl+plus
keys_then 1.5 ctrl+equal
keys_then 2 ctrl+KP_Add
keys_then 2.5 ctrl+plus
keys_then 3 ctrl+plus
# Past the last step nothing grows: the step down from there is 2.5.
keys_then 2.5 ctrl+plus ctrl+minus
keys_then 2 ctrl+minus
keys_then 1 ctrl+0
keys_then 1 ctrl+minus ctrl+minus
echo "Ctrl+Plus, Ctrl+=, keypad plus, Ctrl+Minus and Ctrl+0 went through every step"
grep -qx 'zoom=1' "$conf" || fail "the settings file after Ctrl+0: $(cat "$conf")"
close_game
unzoomed=$(saved_game)

# The zoom is kept in the settings file, not the saved game, and the window comes back zoomed.
game_zoom=1 start_game
keys_then 1.5 ctrl+plus ctrl+plus
close_game
grep -qx 'zoom=1.5' "$conf" || fail "the settings file kept $(cat "$conf"), not zoom=1.5"
[[ $(saved_game) == "$unzoomed" ]] || fail "the zoomed window saved another place or game"
game_zoom=1.5 start_game || fail "the window did not come back at zoom 1.5"
close_game
[[ $(saved_game) == "$unzoomed" ]] || fail "the window restored zoomed saved another place or game"
echo "zoom 1.5 came back from $conf; the saved game stayed as the unzoomed window saved it"

# A smaller screen: a zoom kept that it cannot hold goes down to the largest step it does, and no
# key goes past that; the file keeps the player's choice. The window is placed afresh there.
stop_openbox
stop_xvfb
start_xvfb 1200x1000x24
start_openbox
rm "$saved"
printf '[view]\nzoom=3\n' >"$conf"
game_zoom=1.5 start_game || fail "zoom 3 kept: not 1.5 on a screen of 1200 x 1000"
keys_then 1.25 ctrl+plus ctrl+minus
keys_then 1.5 ctrl+plus ctrl+plus
close_game
echo "on a screen of 1200 x 1000 the zoom stops at 1.5"

# Odd settings: the default zoom and a line on stderr; a zoom then chosen is kept over a value out
# of range, and a file that is not the game's own is left as it was, with a second line.
odd_case() {
    local what=$1 ours=$3
    rm -rf "$conf"
    mkdir -p "$(dirname "$conf")"
    "$2"
    local before=''
    [[ -f $conf ]] && before=$(od -An -tx1 "$conf")
    game_zoom=1 start_game 2>"$work/stderr" || fail "$what: not the default zoom"
    keys_then 1.25 ctrl+plus
    close_game
    local lines
    lines=$(grep -c "^tessaly: $conf" "$work/stderr" || true)
    if [[ $ours == ours ]]; then
        [[ $lines == 1 ]] || fail "$what: $lines lines on stderr, not 1: $(cat "$work/stderr")"
        grep -qx 'zoom=1.25' "$conf" || fail "$what: the zoom chosen was not kept: $(cat "$conf")"
    else
        [[ $lines == 2 ]] || fail "$what: $lines lines on stderr, not 2: $(cat "$work/stderr")"
        if [[ -f $conf ]]; then
            [[ $(od -An -tx1 "$conf") == "$before" ]] || fail "$what: the file was written over"
        fi
    fi
    echo "$what: the default zoom, and $lines line(s) on stderr"
}
out_of_range() { printf '[view]\nzoom=7\n' >"$conf"; }
not_a_number() { printf '[view]\nzoom=large\n' >"$conf"; }
not_ini() { printf 'PNG\x89\x00\xff binary\x01\x02\n' >"$conf"; }
words() { printf 'just some words\n' >"$conf"; }
a_folder() { mkdir -p "$conf/inside"; }
odd_case "a zoom out of range" out_of_range ours
odd_case "a zoom that is no number" not_a_number ours
odd_case "bytes that are no text" not_ini theirs
odd_case "text that is no INI file" words theirs
odd_case "a folder in its place" a_folder theirs
[[ -d $conf/inside ]] || fail "the folder in the settings file's place was touched"

[[ $failures == 0 ]] || { echo "$failures failures"; exit 1; }
