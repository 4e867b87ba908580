#!/usr/bin/env bash
# The built game under Xvfb and openbox, in a desktop session of a real session manager (the
# tests' own, speaking XSMP through libSM). Both save folders refuse the game (a folder stands
# where Tessaly.dat goes, and XDG_STATE_HOME runs through a plain file); a tile is moved and
# Escape pressed, so "The game could not be saved." asks Retry or Discard. Then the folders take
# files again, and the game is asked to end in every way a desktop asks it while the question is
# open: the window manager's WM_DELETE_WINDOW, a task bar's _NET_CLOSE_WINDOW through openbox
# (each must wait for the answer; Retry then saves), and the session manager's SaveYourself and
# Die (told the truth each time, and the save tried once more before the game exits). Also, with
# no question open, SaveYourself is answered as the save went, and with a tile held it saves the
# tile in its cell while the player goes on holding it. Every time the move must be in
# Tessaly.dat afterwards, the game must exit 0, and nothing but the lock may be left beside it.
set -euo pipefail
game=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
for tool in close-window session-manager; do
    [[ -x $tools/$tool ]] || { echo "missing: $tools/$tool (set TESSALY_TEST_TOOLS)"; exit 1; }
done
work=$(mktemp -d)
app='' manager=''
cleanup() {
    [[ -n $app ]] && kill -KILL "$app" 2>/dev/null || true
    end_process "$manager"
    end_session
}
trap cleanup EXIT
game_environment
start_xvfb
start_openbox
copy_game "$game"
: >"$work/plain"
failures=0
fail() {
    echo "FAIL ($name): $*"
    failures=$((failures + 1))
}

# A session manager of its own for each game: its commands go to the FIFO on descriptor 8, what
# it hears is in $work/manager.out, and SESSION_MANAGER names it.
start_manager() {
    rm -f "$work/manager.in"
    mkfifo "$work/manager.in"
    : >"$work/manager.out"
    "$tools/session-manager" <"$work/manager.in" >"$work/manager.out" 2>&1 &
    manager=$!
    exec 8>"$work/manager.in"
    poll 10 grep -q '^listening ' "$work/manager.out" || { echo "the session manager did not start"; return 1; }
    SESSION_MANAGER=$(sed -n 's/^listening //p' "$work/manager.out")
    export SESSION_MANAGER
}
# The end of its input ends it; it removes its socket files in /tmp/.ICE-unix as it goes.
stop_manager() {
    exec 8>&-
    ended_within "$manager" 10 || echo "the session manager did not end"
    end_process "$manager"
    manager=''
}
tell_manager() { echo "$1" >&8; }
# Waits for the session manager to have heard line $1 (a whole line).
manager_heard() { poll 20 grep -qx -- "$1" "$work/manager.out"; }

break_folders() { mkdir "$saved"; }
mend_folders() { rmdir "$saved"; }

# Openbox has handled every request sent to it before this one: the number of desktops it is
# asked for next is on the root window.
desktops=1
openbox_caught_up() {
    desktops=$((desktops % 3 + 1))
    xdotool set_num_desktops "$desktops"
    poll 10 test "$(xdotool get_num_desktops)" == "$desktops"
}

# Starts a game in the session, moves a tile, and with $1 = question, makes both folders refuse
# the game and presses Escape, so that the question opens (in $box).
play_and_break() {
    : >"$work/stderr"
    start_manager || return 1
    start_game env XDG_STATE_HOME="$work/plain/state" 2>"$work/stderr" ||
        { echo "the game did not start: $(cat "$work/stderr")"; return 1; }
    manager_heard registered || { fail "the game did not join the session"; return 1; }
    move_tile "$win" || { fail "the tile did not move"; return 1; }
    [[ $1 == question ]] || return 0
    mv "$saved" "$work/before.dat"
    break_folders
    xdotool windowactivate --sync "$win" key Escape
    box=''
    poll 10 save_question "$app" "$win" ||
        { fail "no question that the game could not be saved: $(cat "$work/stderr")"; return 1; }
}

# Presses Retry, the question's default button.
retry() {
    xdotool windowactivate --sync "$box" key Return 2>/dev/null ||
        fail "the question was gone before Retry (the game: $(is_gone "$app" && echo ended || echo running))"
}

case_WM_DELETE_WINDOW() {
    play_and_break question || return 0
    mend_folders
    "$tools/close-window" delete "$win"
    # The close came before the key: a game it ended would see no Retry.
    retry
}
case__NET_CLOSE_WINDOW_through_openbox() {
    play_and_break question || return 0
    mend_folders
    "$tools/close-window" net "$win"
    openbox_caught_up || fail "openbox did not answer"
    retry
}
case_SaveYourself_refused_then_Die() {
    play_and_break question || return 0
    tell_manager "save-yourself none"
    manager_heard "save-yourself-done success=0" ||
        fail "a save that failed was answered: $(tail -n 1 "$work/manager.out")"
    mend_folders
    tell_manager die
    says 'trying once more'
    says "the game was saved to $saved"
}
# The question asks the player to talk to them, and the session's end is cancelled.
case_SaveYourself_refused_with_errors_shown() {
    play_and_break question || return 0
    tell_manager "save-yourself errors"
    manager_heard "interact-done cancel-shutdown=1" || fail "the session's end was not cancelled"
    manager_heard "save-yourself-done success=0" ||
        fail "a save that failed was answered: $(tail -n 1 "$work/manager.out")"
    mend_folders
    retry
}
case_SaveYourself_once_the_folders_take_it() {
    play_and_break question || return 0
    mend_folders
    tell_manager "save-yourself none"
    manager_heard "save-yourself-done success=1" ||
        fail "the saved game was not answered as saved: $(tail -n 1 "$work/manager.out")"
}
case_SaveYourself_while_playing() {
    play_and_break playing || return 0
    mv "$saved" "$work/before.dat"
    break_folders
    tell_manager "save-yourself none"
    manager_heard "save-yourself-done success=0" ||
        fail "a save that failed was answered: $(tail -n 1 "$work/manager.out")"
    mend_folders
    tell_manager "save-yourself none"
    manager_heard "save-yourself-done success=1" ||
        fail "the saved game was not answered as saved: $(tail -n 1 "$work/manager.out")"
    kill -0 "$app" 2>/dev/null || fail "the game did not play on"
    holds_the_move "$saved" || fail "the move is not in the file the session asked for"
    rm -f "$saved"
    tell_manager die
}
# The session asks for the game while the player holds a tile (the moved one, lifted again and
# carried 40 pixels down): the file has it in its cell, and the tile stays in hand, following
# the pointer, until the player drops it.
case_SaveYourself_with_a_tile_held() {
    play_and_break playing || return 0
    mv "$saved" "$work/before.dat"
    local x=$((2 + 32 * hx + 16)) y=$((50 + 32 * hy + 16))
    xdotool mousemove --window "$win" "$x" "$y" mousedown 1 mousemove --window "$win" "$x" $((y + 40))
    board_shows_tile "$win" $((32 * hx)) $((32 * hy + 40)) "$moved" ||
        { fail "tile $moved is not held under the pointer"; return 0; }
    tell_manager "save-yourself none"
    manager_heard "save-yourself-done success=1" ||
        fail "the saved game was not answered as saved: $(tail -n 1 "$work/manager.out")"
    holds_the_move "$saved" || fail "the held tile is not in its cell in the file the session asked for"
    # Still in hand: it follows the pointer on.
    xdotool mousemove --window "$win" "$x" $((y + 60))
    board_shows_tile "$win" $((32 * hx)) $((32 * hy + 60)) "$moved" ||
        fail "the tile left the player's hand"
    xdotool mousemove --window "$win" "$x" "$y" mouseup 1
    board_shows_tile "$win" $((32 * hx)) $((32 * hy)) "$moved" || fail "the held tile was not dropped"
    tell_manager die
}

# Waits for the game to say $1 on stderr.
says() {
    poll 20 grep -qF -- "$1" "$work/stderr" || fail "stderr does not say '$1': $(cat "$work/stderr")"
}

# A first run, closed by Escape, leaves the game each case starts from.
name=first
start_game || exit 1
xdotool windowactivate --sync "$win" key Escape
ended_within "$app" 10 || { echo "Escape did not close the game"; exit 1; }
app=''
plan_tile_move "$saved" || { echo "no tile to move and no empty cell"; exit 1; }
cp "$saved" "$work/start.dat"

cases='WM_DELETE_WINDOW
_NET_CLOSE_WINDOW_through_openbox
SaveYourself_refused_then_Die
SaveYourself_refused_with_errors_shown
SaveYourself_once_the_folders_take_it
SaveYourself_while_playing
SaveYourself_with_a_tile_held'
while read -r -u 9 name; do
    failed_before=$failures
    rm -rf "$saved" "$work/before.dat"
    cp "$work/start.dat" "$saved"
    "case_$name"
    if [[ -n $app ]]; then
        if ended_within "$app" 20; then
            game_ended "$app"
            [[ $status == 0 ]] || fail "the game ended with status $status: $(cat "$work/stderr")"
        else
            fail "the game did not end"
            kill -KILL "$app"
        fi
        app=''
    fi
    manager_heard closed || fail "the session manager was not told goodbye"
    stop_manager
    [[ -d $saved ]] && rmdir "$saved"
    holds_the_move "$saved" || fail "the move is not in the saved game: $(cat "$work/stderr")"
    [[ -z $(leftovers "$work/game") ]] || fail "left behind: $(leftovers "$work/game")"
    [[ $(LC_ALL=C ls -A "$work/game") == $'Tessaly.dat\nTessaly.dat.lock\ntessaly' ]] ||
        fail "beside the save: $(ls -A "$work/game" | tr '\n' ' ')"
    [[ $failures == "$failed_before" ]] && echo "$name: the move was saved, the session told the truth"
done 9<<<"$cases"
[[ $failures == 0 ]] || { echo "$failures failures"; exit 1; }
