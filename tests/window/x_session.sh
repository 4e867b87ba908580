# Shared by the X tests, sourced: a private X server, the game's window, its saved file.

# Starts Xvfb on a display it picks itself (parallel runs never collide); sets DISPLAY and xvfb.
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
    if [[ -n ${xvfb:-} ]]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
        xvfb=''
    fi
}

# The id of the game's mapped window, waiting up to 20 s for it.
game_window() {
    timeout 20 xdotool search --sync --onlyvisible --name '^Tessaly$' | head -n 1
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

# Files beside the saved game that a save left behind (temporary files).
leftovers() {
    # The lock file stays beside the save by design; anything else is a leftover.
    find "$1" -maxdepth 1 -name 'Tessaly.dat?*' ! -name 'Tessaly.dat.lock' -printf '%f\n'
}
