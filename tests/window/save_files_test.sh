#!/usr/bin/env bash
# The built game under Xvfb and openbox, each case played once or more and closed with Escape,
# with its folders holding what a careful player or another user could leave there. The game
# must start, play and save every time, touching only its own files: the newest game is the one
# last saved, even beside a copy dated ahead of the clock; a board no play could finish is kept
# aside as unreadable; a FIFO, a look-alike temporary name, set-ID bits, a dangling link as the
# lock, a save the player cannot read (root's, 0600) and another user's link in a shared folder
# are each left alone or cleaned as they should be. The cases with other users need root, to
# become two unprivileged users with setpriv.
set -euo pipefail
# A developer who is not root gets root for them from sudo when it asks no password; otherwise
# those cases fail, saying why.
if [[ $(id -u) != 0 ]] && command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    exec sudo -n --preserve-env "$0" "$@"
fi
game=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
work=$(mktemp -d)
# The unprivileged players must reach their folders inside.
chmod 0755 "$work"
app=''
cleanup() {
    [[ -n $app ]] && kill -KILL "$app" 2>/dev/null || true
    end_session
}
trap cleanup EXIT
game_environment
start_xvfb
start_openbox
copy_game "$game"
state=$XDG_STATE_HOME/tessaly
failures=0
name=''
fail() {
    echo "FAIL ($name): $*"
    failures=$((failures + 1))
}

# Plays once: starts the game (any arguments come before it), runs $meanwhile, moves the width
# list one down, closes with Escape and checks that it ended with status 0. Its stderr is in
# $work/stderr.
meanwhile=:
play_once() {
    : >"$work/stderr"
    if ! start_game "$@" 2>"$work/stderr"; then
        fail "the game did not start: $(cat "$work/stderr")"
        return 1
    fi
    $meanwhile
    xdotool windowactivate --sync "$win" key alt+w Down Escape
    if ! ended_within "$app" 20; then
        fail "Escape did not end the game"
        kill -KILL "$app"
    fi
    game_ended "$app"
    app=''
    [[ $status == 0 ]] || fail "the game ended with status $status: $(cat "$work/stderr")"
}

# The width list's position in saved file $1.
width_of() { saved_line "$1" 1 | cut -d, -f5; }

said() { grep -qF -- "$1" "$work/stderr" || fail "stderr does not say '$1': $(cat "$work/stderr")"; }

# A player of their own: uid $1, with private runtime and state folders under $work/user-$1.
as_user() {
    local home=$work/user-$1
    mkdir -p "$home/runtime" "$home/state"
    chmod 0700 "$home/runtime"
    chown -R "$1:$1" "$home"
    user_state=$home/state/tessaly
    as=(setpriv --reuid="$1" --regid="$1" --clear-groups
        env DBUS_SESSION_BUS_ADDRESS="unix:path=$home/no-bus" XDG_RUNTIME_DIR="$home/runtime"
        XDG_STATE_HOME="$home/state")
}

needs_root() {
    [[ $(id -u) == 0 ]] && return 0
    fail "needs root, to become two unprivileged users with setpriv"
    return 1
}

# Saved file $1 edited by a Python expression over kind and num (the cell's Kind and Num, as
# numbers) that gives the new (kind, num): for every cell of the board.
edit_cells() {
    python3 - "$1" "$2" <<'PY'
import sys
path, rule = sys.argv[1], sys.argv[2]
lines = open(path, newline="").read().split("\r\n")
for y in range(14):
    kinds = lines[1 + y].split(",")
    nums = lines[15 + y].split(",")
    for x in range(14):
        kind, num = int(kinds[x]), int(nums[x])
        kinds[x], nums[x] = (str(v) for v in eval(rule))
    lines[1 + y], lines[15 + y] = ",".join(kinds), ",".join(nums)
open(path, "w", newline="").write("\r\n".join(lines))
PY
}

case_copy_dated_ahead() {
    play_once
    mkdir -p "$state"
    mv "$saved" "$state/Tessaly.dat"
    touch -d 'tomorrow' "$state/Tessaly.dat"
    local before
    before=$(width_of "$state/Tessaly.dat")
    play_once
    [[ ! -e $state/Tessaly.dat ]] || fail "the older copy dated ahead is still in the state folder"
    play_once
    [[ $(width_of "$saved") == $((before + 2)) ]] ||
        fail "the game saved last did not come back: width $(width_of "$saved"), not $((before + 2))"
}

# A board whose every tile is gone, or whose every tile is 0 against clues that are not.
crafted_board() {
    play_once
    edit_cells "$saved" "$1"
    cp "$saved" "$work/crafted"
    play_once
    cmp -s "$work/game/Tessaly.dat.unreadable" "$work/crafted" ||
        fail "the crafted board was not kept aside as unreadable"
    said "could not be read; kept as $work/game/Tessaly.dat.unreadable"
    [[ $(width_of "$saved") == 2 ]] || fail "no fresh game was saved beside it"
}
case_every_tile_removed() { crafted_board '(0, 0) if kind == 5 else (kind, num)'; }
case_every_tile_zero() { crafted_board '(kind, 0 if kind == 5 else num)'; }

case_fifo_in_the_saves_place() {
    mkfifo "$saved"
    play_once
    [[ -p $saved ]] || fail "the FIFO was replaced"
    said "$saved could not be opened (not a plain file: a FIFO, a device or a socket); it is left as it is"
    [[ $(grep -o 'left as it is' "$work/stderr" | wc -l) == 1 ]] ||
        fail "said more than once that it is left as it is: $(cat "$work/stderr")"
    [[ $(width_of "$state/Tessaly.dat") == 2 ]] || fail "the game was not saved in the state folder"
}

case_look_alike_temporary_name() {
    echo "the player's notes" >"$work/game/Tessaly.dat.2024-05-01.tmp"
    play_once
    [[ $(cat "$work/game/Tessaly.dat.2024-05-01.tmp" 2>/dev/null) == "the player's notes" ]] ||
        fail "the player's file of a temporary-looking name was removed"
    [[ $(width_of "$saved") == 2 ]] || fail "the game was not saved"
}

case_set_id_bits() {
    play_once
    chmod 7640 "$saved"
    play_once
    [[ $(stat -c %a "$saved") == 640 ]] || fail "the saved file's mode is $(stat -c %a "$saved")"
}

case_lock_a_dangling_link() {
    ln -s "$work/lock-target" "$work/game/Tessaly.dat.lock"
    play_once
    [[ ! -e $work/lock-target ]] || fail "the lock's link target was created"
    [[ -L $work/game/Tessaly.dat.lock ]] || fail "the link was replaced"
    said "playing without the guard"
    [[ $(width_of "$saved") == 2 ]] || fail "the game was not saved"
}

# root's own saved game, 0600, in the player's folder: the player cannot read it.
case_save_the_player_cannot_read() {
    needs_root || return 0
    play_once
    chmod 0600 "$saved"
    cp -p "$saved" "$work/roots"
    as_user 64100
    chown 64100:64100 "$work/game"
    play_once "${as[@]}"
    chown 0:0 "$work/game"
    cmp -s "$saved" "$work/roots" && [[ $(stat -c '%u %a' "$saved") == "0 600" ]] ||
        fail "root's file was changed"
    [[ ! -e $work/game/Tessaly.dat.unreadable ]] || fail "root's file was renamed aside"
    said "could not be opened (Permission denied)"
    [[ $(width_of "$user_state/Tessaly.dat") == 2 ]] ||
        fail "the player's game was not saved in their state folder"
}

# The game in a folder everyone may write in (1777); while the player plays, another user makes
# Tessaly.dat a link to a file of the player's.
plant_link() { setpriv --reuid=64201 --regid=64201 --clear-groups ln -s "$notes" "$saved"; }
case_another_users_link_in_a_shared_folder() {
    needs_root || return 0
    chmod 1777 "$work/game"
    as_user 64200
    notes=$work/user-64200/notes
    echo "the player's own" >"$notes"
    chown 64200:64200 "$notes"
    meanwhile=plant_link
    play_once "${as[@]}"
    meanwhile=:
    chmod 0755 "$work/game"
    [[ $(cat "$notes") == "the player's own" ]] || fail "the game was written through the link"
    [[ -L $saved && $(stat -c %u "$saved") == 64201 ]] || fail "the other user's link was changed"
    said "not followed"
    [[ $(width_of "$user_state/Tessaly.dat") == 2 ]] ||
        fail "the player's game was not saved in their state folder"
}

# The game in a folder whose name is no valid UTF-8, started from another working folder: its
# game is restored and saved beside it as anywhere else. The same folder made unwritable (a player
# of their own, the folder root's) works as any unwritable one, the game kept in the state folder.
# Neither run makes anything in the working folder.
case_a_program_folder_named_in_no_utf8() {
    local folder=$work/g$'\377'ame
    mkdir -p "$folder" "$work/cwd"
    cp "$work/game/tessaly" "$folder/"
    game_folder=$folder game_cwd=$work/cwd play_once
    game_folder=$folder game_cwd=$work/cwd play_once
    [[ $(width_of "$folder/Tessaly.dat") == 3 ]] ||
        fail "the game was not restored and saved beside the program: $(ls -A "$folder" | tr '\n' ' ')"
    [[ $(LC_ALL=C ls -A "$folder") == $'Tessaly.dat\nTessaly.dat.lock\ntessaly' ]] ||
        fail "beside the save: $(ls -A "$folder" | tr '\n' ' ')"
    [[ ! -e $state ]] || fail "files in the state folder"
    if needs_root; then
        as_user 64300
        chown 64300:64300 "$work/cwd"
        rm -f "$folder"/Tessaly.dat*
        game_folder=$folder game_cwd=$work/cwd play_once "${as[@]}"
        [[ $(width_of "$user_state/Tessaly.dat") == 2 ]] ||
            fail "the game of an unwritable folder was not saved in the state folder: $(cat "$work/stderr")"
        [[ $(LC_ALL=C ls -A "$folder") == tessaly ]] ||
            fail "files beside the unwritable program: $(ls -A "$folder" | tr '\n' ' ')"
    fi
    [[ -z $(ls -A "$work/cwd") ]] || fail "made in the working folder: $(ls -A "$work/cwd" | tr '\n' ' ')"
    rm -rf "$folder" "$work/cwd"
}

cases='a_program_folder_named_in_no_utf8
copy_dated_ahead
every_tile_removed
every_tile_zero
fifo_in_the_saves_place
look_alike_temporary_name
set_id_bits
lock_a_dangling_link
save_the_player_cannot_read
another_users_link_in_a_shared_folder'
while read -r -u 9 name; do
    rm -rf "$work"/game/Tessaly.dat* "$state" "$work"/user-* "$work/lock-target"
    failed_before=$failures
    "case_$name"
    [[ $failures == "$failed_before" ]] && echo "$name: ok"
done 9<<<"$cases"
[[ $failures == 0 ]] || { echo "$failures failures"; exit 1; }
