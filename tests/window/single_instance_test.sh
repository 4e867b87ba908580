#!/usr/bin/env bash
# Several copies of the built game on one save file, under a private X server with openbox. The
# lock alone decides: a second start brings the running copy's window back to the front and exits
# at once, changing nothing; a copy killed with SIGKILL (a stale lock) does not keep the next from
# starting; and whatever keeps the holder from answering (stopped, its socket unreachable in any
# way, a thousand idle clients on it) leaves a later copy exiting 0 with a line on stderr, without
# writing anything, while the holder's game survives. Fifty copies started at once leave one.
set -euo pipefail
game=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
work=$(mktemp -d)
pids=()
cleanup() {
    # The games first, the X server last.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill -CONT "${pids[i]}" 2>/dev/null || true
        kill "${pids[i]}" 2>/dev/null || true
    done
    end_session
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
game_environment
start_xvfb
start_openbox

copy_game "$game"

# Starts a copy in the background; its pid in $started, its window in $window.
start_copy() {
    start_game 2>>"$work/stderr" || fail "a copy did not start"
    started=$app window=$win
    pids+=("$started")
}
visible_windows() { xdotool search --onlyvisible --name '^Tessaly$' 2>/dev/null | wc -l; }
close_copy() {  # pid window
    xdotool windowactivate --sync "$2" key Escape
    ended_within "$1" 10 || fail "Escape did not close copy $1"
    game_ended "$1"
    [[ $status == 0 ]] || fail "copy $1 exited with status $status"
}
# Runs a second copy in the foreground; its exit status in $status, its run time in $ms.
second_copy() {
    local t0=$(date +%s%N)
    status=0
    timeout 10 "$work/game/tessaly" 2>>"$work/stderr" || status=$?
    ms=$(( ($(date +%s%N) - t0) / 1000000 ))
}

# A running copy with a changed board (width "4"), minimised.
start_copy
first=$started first_window=$window
xdotool windowactivate --sync "$first_window" key alt+w Down
xdotool windowminimize --sync "$first_window"
[[ $(visible_windows) == 0 ]] || fail "the first window did not minimise"

second_copy
echo "second copy: status $status after $ms ms"
[[ $status == 0 ]] || fail "the second copy exited with status $status"
(( ms < 2000 )) || fail "the second copy took $ms ms"
kill -0 "$first" 2>/dev/null || fail "the first copy is gone"
one_window_shown() { [[ $(visible_windows) == 1 ]]; }
poll 5 one_window_shown || fail "the first window was not brought back"
[[ $(xdotool getactivewindow) == "$first_window" ]] || fail "the first window is not active"
[[ ! -e $saved ]] || fail "the second copy wrote a game"
[[ -z $(ls -A "$work/state" 2>/dev/null) ]] || fail "the second copy made files in the state folder"

close_copy "$first" "$first_window"
[[ $(saved_line "$saved" 1 | cut -d, -f5) == 2 ]] || fail "the saved game is not the first copy's: $(saved_line "$saved" 1)"
echo "two copies: the second raised the first and left; the first's game was saved"

# A copy killed outright leaves its lock to the kernel, which lets go of it.
start_copy
kill -KILL "$started"
game_ended "$started"
start_copy
next=$started
close_copy "$next" "$window"
echo "after a copy killed with SIGKILL the next one started and saved"

# The lock file removed, or replaced by an empty file, while a copy plays: a second start still
# brings that copy to the front and leaves, the copy holds the lock file now at the path, and its
# game is saved there. Removed before a save: the save takes it again.
lock=$work/game/Tessaly.dat.lock
held_by_a_copy() { ! flock -n "$lock" true; }
while read -r -u 9 change; do
    start_copy
    holder=$started holder_window=$window
    xdotool windowactivate --sync "$holder_window" key alt+w Home Down Down  # width "4"
    case $change in
        removed) rm "$lock" ;;
        replaced) : >"$work/new.lock"; mv "$work/new.lock" "$lock" ;;
        removed-before-the-save) rm "$lock" ;;
    esac
    if [[ $change != *-before-the-save ]]; then
        second_copy
        echo "lock $change: the second copy ended with status $status after $ms ms"
        [[ $status == 0 ]] || fail "lock $change: the second copy exited with status $status"
        (( ms < 2000 )) || fail "lock $change: the second copy took $ms ms"
        [[ $(visible_windows) == 1 ]] || fail "lock $change: $(visible_windows) windows"
        [[ $(xdotool getactivewindow) == "$holder_window" ]] ||
            fail "lock $change: the running copy did not come to the front"
        held_by_a_copy || fail "lock $change: nobody holds the lock file at the path"
    fi
    close_copy "$holder" "$holder_window"
    [[ $(saved_line "$saved" 1 | cut -d, -f5) == 2 ]] ||
        fail "lock $change: the copy's game is not saved: $(saved_line "$saved" 1)"
    [[ -f $lock ]] || fail "lock $change: no lock file after the save"
    [[ -z $(ls -A "$work/state" 2>/dev/null) ]] || fail "lock $change: files in the state folder"
    echo "lock $change: the running copy kept its game and its lock"
done 9<<<'removed
replaced
removed-before-the-save'

# The lock file removed while the copy is stopped, so that a second copy takes the new one
# first and plays: the first copy, going on, finds its lock taken when it reads the second's
# request to come to the front, and saves to the state folder, saying so, also once the second
# copy has ended; the second copy's game is saved where it plays.
cp "$saved" "$work/kept.dat"
start_copy
first=$started first_window=$window
xdotool windowactivate --sync "$first_window" key alt+w Home Down Down Down  # width "5"
: >"$work/stderr"
kill -STOP "$first"
rm "$lock"
start_copy
second=$started second_window=$window
kill -CONT "$first"
poll 10 grep -q "another copy took it" "$work/stderr" ||
    fail "the first copy did not find its lock taken: $(cat "$work/stderr")"
xdotool windowactivate --sync "$second_window" key alt+w Home Down  # width "3"
close_copy "$second" "$second_window"
close_copy "$first" "$first_window"
[[ $(saved_line "$saved" 1 | cut -d, -f5) == 1 ]] ||
    fail "the second copy's game was overwritten: $(saved_line "$saved" 1)"
state_save=$work/state/tessaly/Tessaly.dat
[[ -f $state_save && $(saved_line "$state_save" 1 | cut -d, -f5) == 3 ]] ||
    fail "the first copy's game is not in the state folder: $(ls -R "$work/state") $(cat "$work/stderr")"
grep -q "another copy took it" "$work/stderr" &&
    grep -q "$saved: another copy of the game is playing it; saved to $state_save instead" "$work/stderr" ||
    fail "stderr does not say where the first copy's game went: $(cat "$work/stderr")"
# The cases below start from the game before this one.
rm -rf "$work/state/tessaly"
cp "$work/kept.dat" "$saved"
echo "lock taken by another copy first: each copy's game kept, the first saved elsewhere"

# Runs a later copy in the foreground beside $1, the holder, whose game is in $saved: it must exit
# 0 without touching the saved game, saying on stderr that the holder did not answer. $2 names
# the case; the environment of the copy comes after.
later_copy_leaves_it() {
    local holder=$1 name=$2
    shift 2
    cp "$saved" "$work/before.dat"
    local log=$work/later.$name status=0
    (cd "$work/game" && exec env "$@" timeout 20 ./tessaly) 2>"$log" || status=$?
    [[ $status == 0 ]] || fail "$name: the later copy exited with status $status: $(cat "$log")"
    grep -q 'did not come to the front' "$log" || fail "$name: nothing on stderr: $(cat "$log")"
    cmp -s "$saved" "$work/before.dat" || fail "$name: the later copy wrote the saved game"
    kill -0 "$holder" 2>/dev/null || fail "$name: the holder is gone"
    echo "$name: the later copy left the game to the holder"
}

# A holder with a saved game (width "4", from the first copy) and a changed board.
start_copy
holder=$started holder_window=$window
xdotool windowactivate --sync "$holder_window" key Escape
ended_within "$holder" 10 || fail "Escape did not close the copy"
start_copy
holder=$started holder_window=$window
xdotool windowactivate --sync "$holder_window" key alt+w Down Down Down  # width "7", position 5
runtime=$XDG_RUNTIME_DIR
hash=$(printf '%s' "$(realpath "$work/game/Tessaly.dat.lock")" | sha256sum | cut -c 1-20)
socket=$runtime/tessaly-$hash
[[ -S $socket ]] || fail "the holder listens on no socket at $socket"

# The holder stopped: it cannot answer, and still holds the lock.
kill -STOP "$holder"
later_copy_leaves_it "$holder" stopped-holder
kill -CONT "$holder"

# The socket out of reach in every way a later copy can meet, the holder running all along.
mv "$socket" "$work/socket.kept"
later_copy_leaves_it "$holder" socket-gone
mkdir "$socket"
later_copy_leaves_it "$holder" folder-at-the-socket-path
rmdir "$socket"
later_copy_leaves_it "$holder" runtime-folder-unset -u XDG_RUNTIME_DIR
mkdir -m 1777 "$work/shared-runtime"
later_copy_leaves_it "$holder" runtime-folder-others-may-write XDG_RUNTIME_DIR="$work/shared-runtime"
mv "$work/socket.kept" "$socket"

# A client of the same user opens 1,100 connections that never write: the holder serves a few at
# a time and drops the idle ones, the kernel's queue takes no more, a later copy still leaves the
# game alone, and the holder still saves on SIGTERM.
python3 - "$socket" "$work/idle.ready" <<'PY' &
import os, resource, signal, socket, sys
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 4096), hard))
held = []
for _ in range(1100):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.setblocking(False)
    try:
        s.connect(sys.argv[1])
        held.append(s)
    except OSError:
        s.close()
open(sys.argv[2], "w").write(str(len(held)))
# Holds the connections until the test ends it.
signal.pause()
PY
idle=$!
pids+=("$idle")
poll 30 test -s "$work/idle.ready" || fail "the idle client did not connect"
echo "idle client: $(cat "$work/idle.ready") of 1100 connections taken"
later_copy_leaves_it "$holder" beside-1100-idle-clients
rm -f "$saved"
kill -TERM "$holder"
ended_within "$holder" 20 || fail "SIGTERM did not end the holder beside the idle clients"
game_ended "$holder"
[[ $status == 143 ]] || fail "the holder ended with status $status, not by SIGTERM"
[[ $(saved_line "$saved" 1 | cut -d, -f5) == 5 ]] ||
    fail "the holder's game is not saved: $(saved_line "$saved" 1)"
kill "$idle" 2>/dev/null || true
echo "beside 1,100 idle clients the holder saved on SIGTERM"

# Fifty copies started at once: one plays, the others leave, and the move made in the one left is
# what is saved.
rm -f "$saved"
"$tools/x-input" reset
starters=()
for i in $(seq 1 50); do
    (cd "$work/game" && exec "$tools/report-exit" "$work/many.$i" ./tessaly) 2>>"$work/many.stderr" &
    starters+=("$!")
done
pids+=("${starters[@]}")
# How many copies started and are still running; "waiting" until all fifty have started.
running() {
    local n=0 i
    for i in $(seq 1 50); do
        [[ -s $work/many.$i ]] || { echo waiting; return; }
        [[ $(wc -l <"$work/many.$i") == 1 ]] && n=$((n + 1))
    done
    echo "$n"
}
one_left() { [[ $(running) == 1 ]]; }
poll 120 one_left || fail "fifty copies left $(running) running"
for i in $(seq 1 50); do
    if [[ $(wc -l <"$work/many.$i") == 1 ]]; then
        survivor=$(head -n 1 "$work/many.$i")
    else
        [[ $(sed -n 2p "$work/many.$i") == "exit 0" ]] || fail "copy $i ended: $(sed -n 2p "$work/many.$i")"
    fi
done
[[ ! -e $saved ]] || fail "a copy that left wrote a game"
pids+=("$survivor")
survivor_window=$(game_window "$survivor")
"$tools/screen-check" --wait-board "$survivor_window" || fail "the copy left shows no board"
xdotool windowactivate --sync "$survivor_window" key alt+w Down Down
xdotool windowactivate --sync "$survivor_window" key Escape
ended_within "$survivor" 20 || fail "Escape did not close the copy left"
[[ $(saved_line "$saved" 1 | cut -d, -f5) == 3 ]] ||
    fail "the move of the copy left is not saved: $(saved_line "$saved" 1)"
echo "fifty copies at once: one played, and its move was saved"
[[ -z $(leftovers "$work/game") ]] || fail "left behind: $(leftovers "$work/game")"
echo "single instance: ok"
