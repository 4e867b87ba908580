# Shared by the X tests, sourced: a D-Bus session of the test's own, a private X server and
# window manager, the game started from a known input state, its window, its end, the saved file.
# The caller's own folder is $work; its cleanup trap ends its own games, then calls end_session.
# The helpers come from the folder named by TESSALY_TEST_TOOLS (the tests' build folder, which
# ctest passes): x-input, report-exit and screen-check.

# The test runs in a D-Bus session of its own, whatever the machine has: a desktop's session bus
# or none at all, where Qt would start dbus-launch, whose window keeps the X server from ever
# resetting. Sourcing this file starts the script again inside dbus-run-session, once.
if [[ -z ${TESSALY_TEST_BUS:-} ]]; then
    command -v dbus-run-session >/dev/null || { echo "missing: dbus-run-session (dbus-bin)"; exit 1; }
    export TESSALY_TEST_BUS=own
    exec dbus-run-session -- bash "$0" "$@"
fi

tools=${TESSALY_TEST_TOOLS:-}
for tool in x-input report-exit screen-check; do
    [[ -x $tools/$tool ]] || { echo "missing: $tools/$tool (set TESSALY_TEST_TOOLS)"; exit 1; }
done

# Runs the command every tenth of a second until it succeeds, for at most $1 seconds; false if
# it never did.
poll() {
    local tenths=$(($1 * 10)) tenth
    shift
    for ((tenth = 0; tenth < tenths; tenth++)); do "$@" && return 0; sleep 0.1; done
    "$@"
}

# The environment the game runs in, kept inside $work; run once $work exists.
game_environment() {
    # The system's D-Bus library keeps a buffer to the end: not the game's leak to report.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
    # The player's view settings too, so that no zoom of the machine's user reaches a test.
    export XDG_RUNTIME_DIR=$work/runtime XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config
    export QT_QPA_PLATFORM=xcb
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    share_with_the_bus XDG_RUNTIME_DIR XDG_STATE_HOME XDG_CONFIG_HOME
}

# What the bus starts on demand (the AT-SPI bus and registry) runs with the environment the bus
# began with, from before this test set its own: give it the test's values of these variables,
# or parallel tests would share one AT-SPI bus socket of no display.
share_with_the_bus() {
    dbus-update-activation-environment "$@" ||
        { echo "the session bus did not take $*"; return 1; }
}

# Ends process $1, if there is one, and reaps it.
end_process() {
    if [[ -n ${1:-} ]]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

# Starts Xvfb on a display it picks itself (parallel runs never collide), screen $1 (by default
# 1280x1024x24); sets DISPLAY and xvfb. The server never resets when its last client leaves, on
# every machine alike: what one game leaves behind (a button held down) the next one meets, and
# start_game clears. A server that gives up before naming its display (it can lose a display
# number to another one starting at the same moment) is started again, twice at most.
start_xvfb() {
    local attempt fifo display
    for attempt in 1 2 3; do
        fifo=$work/display.$attempt
        rm -f "$fifo"
        mkfifo "$fifo"
        Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp -noreset 3>"$fifo" \
            >"$work/xvfb.log" 2>&1 &
        xvfb=$!
        display=''
        read -r -t 20 display <"$fifo" || true
        rm -f "$fifo"
        if [[ -n $display ]]; then
            export DISPLAY=:$display
            share_with_the_bus DISPLAY
            return 0
        fi
        echo "Xvfb did not start (attempt $attempt):"
        cat "$work/xvfb.log"
        end_process "$xvfb"
    done
    return 1
}

stop_xvfb() {
    end_process "${xvfb:-}"
    xvfb=''
}

# Starts openbox on $DISPLAY, its log in $work/openbox.log, and waits until it answers as the
# window manager; sets wm.
start_openbox() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    poll 10 openbox_answers || { echo "openbox did not start"; return 1; }
}

openbox_answers() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xdotool get_num_desktops >/dev/null 2>&1
}

stop_openbox() {
    end_process "${wm:-}"
    wm=''
}

# Starts the game copy of copy_game from its own folder, first bringing the input to a known
# state: every button and key up, the pointer parked in the screen's corner. Any arguments come
# before the game on its command line, each exec'ing the next (env, nohup, prlimit). Waits until
# its window is mapped and shows the board; sets app (the game's pid) and win (its window). What
# goes wrong here is said on stdout: stderr is the game's, which the caller may send to a file.
# A copy elsewhere is started when game_folder names its folder, and from another working folder
# when game_cwd names one. A game whose window starts zoomed (its view settings say so) is waited
# for at that zoom when game_zoom names it.
start_game() {
    "$tools/x-input" reset 2>&1 || return 1
    games=$((${games:-0} + 1))
    report=$work/exit.$games
    local folder=${game_folder:-$work/game}
    local cwd=${game_cwd:-$folder}
    local program=./tessaly
    [[ $cwd == "$folder" ]] || program=$folder/tessaly
    (cd "$cwd" && exec "$tools/report-exit" "$report" "$@" "$program") &
    local launcher=$!
    poll 10 test -s "$report" || { echo "the game did not start"; return 1; }
    app=$(head -n 1 "$report")
    reports[app]=$report
    launchers[app]=$launcher
    win=$(game_window "$app")
    [[ -n $win ]] || { echo "the game (pid $app) showed no window"; return 1; }
    if [[ -n ${game_zoom:-} ]]; then
        "$tools/screen-check" --wait-zoomed-board "$win" "$game_zoom" 2>&1
    else
        "$tools/screen-check" --wait-board "$win" 2>&1
    fi
}

# Waits for game $1 of start_game to end and sets status as `wait` gives it (128 + N for signal
# N) and core to "core" when the kernel dumped one, else "no-core"; false when it never started.
game_ended() {
    local launcher=${launchers[$1]:-}
    [[ -n $launcher ]] || return 1
    status=0
    wait "$launcher" || status=$?
    core=$(sed -n 2p "${reports[$1]}" | cut -d' ' -f3)
    core=${core:-no-core}
}

# The id of the game's mapped window, of process $1 when given, waiting up to 20 s for it.
game_window() {
    if [[ -n ${1:-} ]]; then
        timeout 20 xdotool search --all --sync --onlyvisible --pid "$1" --name '^Tessaly$' |
            head -n 1
    else
        timeout 20 xdotool search --sync --onlyvisible --name '^Tessaly$' | head -n 1
    fi
}

# Waits until the board's 32 x 32 pixels at (left $2, top $3) show tile $4 in window $1 (or
# sprite $4: 10 Floor, 11 Hole, 12 a clue or tally, 13 Corner).
board_shows_tile() {
    "$tools/screen-check" --wait-sprite "$@"
}

# Ends openbox and Xvfb, those that are still running, and removes $work.
end_session() {
    stop_openbox
    stop_xvfb
    rm -rf "$work"
}

# Copies the built game $1 to $work/game/tessaly, a folder of its own: a copy not under /usr
# keeps its save beside it, in $saved.
copy_game() {
    mkdir "$work/game"
    cp "$1" "$work/game/tessaly"
    saved=$work/game/Tessaly.dat
}

is_gone() {
    ! kill -0 "$1" 2>/dev/null
}

# Waits up to $2 seconds for process $1 to end; false if it is still there.
ended_within() {
    poll "$2" is_gone "$1"
}

# Line $2 of the saved file $1, without its CR LF.
saved_line() {
    sed -n "${2}p" "$1" | tr -d '\r'
}

# Kind or Num (grid $2: 0 or 1) of cell ($3, $4) in the saved file $1.
saved_cell() {
    saved_line "$1" $((2 + 14 * $2 + $4)) | cut -d, -f $(($3 + 1))
}

# From saved file $1, a move to make: the first tile outside the play area (its cell in mx and my,
# its number in moved) and the play area's first empty cell (hx, hy). False when there is none.
# The area's bounds follow from the width and height list positions, line 1's last two fields.
plan_tile_move() {
    local wp hp x y kind
    IFS=, read -r _ _ _ _ wp hp <<<"$(saved_line "$1" 1)"
    local x1=$(((12 - wp) / 2)) y1=$(((12 - hp) / 2))
    local x2=$((x1 + wp + 1)) y2=$((y1 + hp + 1))
    mx='' hx=''
    for y in $(seq 0 13); do
        for x in $(seq 0 13); do
            kind=$(saved_cell "$1" 0 "$x" "$y")
            if [[ $kind == 5 && -z $mx ]] && ((x < x1 || x > x2 || y < y1 || y > y2)); then
                mx=$x my=$y
            fi
            if [[ $kind == 1 && -z $hx ]]; then hx=$x hy=$y; fi
        done
    done
    [[ -n $mx && -n $hx ]] || return 1
    moved=$(saved_cell "$1" 1 "$mx" "$my")
}

# Makes the move of plan_tile_move in window $1 with the mouse and waits until the tile shows in
# its new cell; false if it never does. Cells are in the window's coordinates: inside the board's
# 2-pixel border, under the 48-pixel settings row.
move_tile() {
    xdotool mousemove --window "$1" $((2 + 32 * mx + 16)) $((50 + 32 * my + 16)) mousedown 1 \
        mousemove --window "$1" $((2 + 32 * hx + 16)) $((50 + 32 * hy + 16)) mouseup 1
    board_shows_tile "$1" $((32 * hx)) $((32 * hy)) "$moved"
}

# Whether saved file $1 holds the move of plan_tile_move.
holds_the_move() {
    [[ -f $1 && $(saved_cell "$1" 0 "$hx" "$hy") == 5 && $(saved_cell "$1" 1 "$hx" "$hy") == "$moved" &&
        $(saved_cell "$1" 0 "$mx" "$my") == 0 ]]
}

# The question "The game could not be saved." of game $1 (a second window of the game's whose
# main window is $2), in box; false while there is none.
save_question() {
    box=$(xdotool search --all --onlyvisible --pid "$1" --name '^Tessaly$' 2>/dev/null |
        grep -vx "$2" | head -n 1 || true)
    [[ -n $box ]]
}

# Files that saving left behind in folder $1 (temporary files); none when there is no folder.
leftovers() {
    [[ -d $1 ]] || return 0
    # The lock file stays beside the save by design; anything else is a leftover.
    find "$1" -maxdepth 1 \( -name 'Tessaly.dat?*' ! -name 'Tessaly.dat.lock' -o -name '*.tmp' \) \
        -printf '%f\n'
}
