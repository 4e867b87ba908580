# Shared by the X tests, sourced: a private X server and window manager, the game's window, its
# saved file. The caller's own folder is $work; its cleanup trap ends its own games, then calls
# end_session.

# The environment the game runs in, kept inside $work; run once $work exists.
game_environment() {
    # The system's D-Bus library keeps a buffer to the end: not the game's leak to report.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
    export XDG_RUNTIME_DIR=$work/runtime XDG_STATE_HOME=$work/state QT_QPA_PLATFORM=xcb
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
}

# Ends process $1, if there is one, and reaps it.
end_process() {
    if [[ -n ${1:-} ]]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

# Starts Xvfb on a display it picks itself (parallel runs never collide), screen $1 (by default
# 1280x1024x24); sets DISPLAY and xvfb.
start_xvfb() {
    local file=$work/display.$RANDOM
    exec 3>"$file"
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    exec 3>&-
    for _ in $(seq 100); do [[ -s $file ]] && break; sleep 0.1; done
    [[ -s $file ]] || { echo "Xvfb did not start"; return 1; }
    export DISPLAY=:$(head -n 1 "$file")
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
    for _ in $(seq 100); do openbox_answers && return 0; sleep 0.1; done
    openbox_answers || { echo "openbox did not start"; return 1; }
}

openbox_answers() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xdotool get_num_desktops >/dev/null 2>&1
}

stop_openbox() {
    end_process "${wm:-}"
    wm=''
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

# Waits up to $2 seconds for process $1 to end; false if it is still there.
ended_within() {
    local tenths=$(($2 * 10))
    for _ in $(seq "$tenths"); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
    ! kill -0 "$1" 2>/dev/null
}

# Line $2 of the saved file $1, without its CR LF.
saved_line() {
    sed -n "${2}p" "$1" | tr -d '\r'
}

# Kind or Num (grid $2: 0 or 1) of cell ($3, $4) in the saved file $1.
saved_cell() {
    saved_line "$1" $((2 + 14 * $2 + $4)) | cut -d, -f $(($3 + 1))
}

# Files that saving left behind in folder $1 (temporary files); none when there is no folder.
leftovers() {
    [[ -d $1 ]] || return 0
    # The lock file stays beside the save by design; anything else is a leftover.
    find "$1" -maxdepth 1 \( -name 'Tessaly.dat?*' ! -name 'Tessaly.dat.lock' -o -name '*.tmp' \) \
        -printf '%f\n'
}
