#!/usr/bin/env bash
# Plays a 2 x 2 puzzle with keys alone under Orca, the screen reader Debian ships, with its default
# settings, and checks everything Orca speaks after each key, utterance by utterance: one cell per
# cursor step, also after the help was shown, whole rows only after Orca+F11, the cell's place
# inside the play area and outside it, the keys that find the loose tiles and the first empty
# cell and tell what is held, a lift, a refused drop, each drop and its lines, the solve, an
# undo, a hint and its undo, Where Am I (keypad Enter, Orca's own) with and without a tile in
# hand leaving the board as it was, Escape saying the game was saved, the lists with their values
# and a deal by a list choice. The next key goes only once all that the last one brought was spoken, so each
# word is checked against the key that caused it. A process named "orca" beside it is left alone.
# Orca or speech-dispatcher missing is a failure.
# The whole speech, key by key ("@@ KEY" and then what was spoken), ends the output, and is copied
# to $TESSALY_SPEECH_LOG when that is set.
#
#   orca_test.sh GAME [de]
#
# With "de", the game and Orca run in German (LANG=de_DE.UTF-8, the game's catalogue beside it,
# Orca's own from Debian): a lift, a refused drop, a drop with its lines and the solve, in German.
set -euo pipefail
game=$1
language=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Orca takes every Orca of its user on the machine for one to replace (see start_orca). As root,
# which every suite on a machine may run as, the test is run by nobody: no Orca that root runs
# is taken for this one's, nor this one's for root's. Runs of the test beside each other are
# kept apart by the namespace start_orca makes.
if ((EUID == 0)) && [[ -z ${TESSALY_TEST_AS_NOBODY:-} ]]; then
    export TESSALY_TEST_AS_NOBODY=yes
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups bash "$0" "$@"
fi
source "$here/x_session.sh"
source "$here/orca_session.sh"
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (see scripts/test-packages.txt)"; exit 1; }
done

work=$(mktemp -d)
cleanup() {
    local status=$?
    end_within "${app:-}" 20
    stop_orca
    end_process "${other_orca:-}"
    if [[ -s ${spoken:-} ]]; then
        echo "--- what Orca spoke"
        cat "$spoken"
        if [[ -n ${TESSALY_SPEECH_LOG:-} ]]; then
            cp "$spoken" "$TESSALY_SPEECH_LOG" || echo "the speech could not be copied there"
        fi
    fi
    # A failure tells what Orca was doing last.
    if ((status != 0)) && [[ -s $work/orca-debug.log ]]; then
        echo "--- the end of Orca's log"
        tail -n 60 "$work/orca-debug.log"
    fi
    end_session
}
trap cleanup EXIT
game_environment
if [[ $language == de ]]; then
    unset LC_ALL LC_MESSAGES LANGUAGE
    export LANG=de_DE.UTF-8
    orca_on="Bildschirmleser an."
elif [[ -n $language ]]; then
    echo "no such language here: $language"
    exit 2
fi
start_xvfb
start_openbox  # gives the window back its focus when the help closes
# A process of this user named "orca" stands for the player's own Orca, or another suite's: Orca's
# launcher kills every such process, or will not start beside one. This test's Orca starts beside
# it and leaves it running.
cp "$(command -v sleep)" "$work/orca"
"$work/orca" infinity &
other_orca=$!
start_orca
runs() {
    local state
    state=$(ps -o stat= -p "$1") && [[ $state != Z* ]]
}
runs "$other_orca" || { echo "FAIL: starting Orca ended another process named \"orca\""; exit 1; }
end_process "$other_orca"
other_orca=''
echo "Orca started beside another process named \"orca\" and left it running"
copy_game "$game"
# The game's catalogues, where a copy of it looks first: the folder beside it.
cp -r "$(dirname "$game")/locale" "$work/game/locale"

# The puzzle: rows "1 2" / "2 1" of numbers 1-3 on the play area (6..7, 6..7), clues -3 in
# column 5 and row 5, tiles 1 and 2 parked above the board's columns 6 and 7 on row 3, 2 and 1
# below them on row 10.
write_puzzle() {
    local y x kind num ans
    {
        printf '1440,960,0,7,0,0,\r\n'
        for grid in kind num; do
            for ((y = 0; y < 14; y++)); do
                for ((x = 0; x < 14; x++)); do
                    kind=0 num=0
                    if ((x >= 6 && x <= 7 && y >= 6 && y <= 7)); then kind=1
                    elif ((x == 5 || x == 8)) && ((y == 5 || y == 8)); then kind=4
                    elif ((y >= 6 && y <= 7)) && ((x == 5)); then kind=2 num=-3
                    elif ((y >= 6 && y <= 7)) && ((x == 8)); then kind=3 num=-3
                    elif ((x >= 6 && x <= 7)) && ((y == 5)); then kind=2 num=-3
                    elif ((x >= 6 && x <= 7)) && ((y == 8)); then kind=3 num=-3
                    elif ((y == 3 || y == 10)) && ((x >= 6 && x <= 7)); then
                        kind=5 num=$((x == 6 ? 1 : 2))
                        ((y == 10)) && num=$((3 - num))
                    fi
                    printf '%s,' "${!grid}"
                done
                printf '\r\n'
            done
        done
        for ((y = 0; y < 14; y++)); do
            ans='              '
            ((y == 6)) && ans='      !"      '
            ((y == 7)) && ans='      "!      '
            printf '%s\r\n' "$ans"
        done
    } >"$saved"
}
write_puzzle

# How long a key's words may take. Orca answers an event with calls of its own, over the AT-SPI
# bus, that a loaded machine can keep waiting up to D-Bus's 25 s reply timeout before Orca goes
# on and speaks; no passing run comes near it.
words_within=60

# Starts the game on the saved puzzle and waits until Orca has read its board. Its first words
# for the game (the window's title, or the board's name) come once Orca has found the window,
# which on a loaded machine may take it long; the rest of the board, down to its description
# ("2 by 2, numbers 1-3"), which it says last, follows them as any key's words follow the key.
start_heard_game() {
    local from
    from=$(spoken_lines)
    start_game
    xdotool windowfocus --sync "$win"
    poll 120 said_anything_since "$from" ||
        { echo "FAIL: Orca said nothing of the game within 120 s"; return 1; }
    wait_said "$from" "${1:-2 by 2, numbers 1-3}" "$words_within"
}

# The same puzzle in German: the game's words for the cells and their places, a lift, a refused
# drop, what is held, a drop and its lines, and the solve after its question (Qt's German Yes),
# which Escape ends saved.
start_heard_game_in_german() {
    start_heard_game "2 mal 2, Zahlen 1-3"
    play <<'KEYS'
Insert+F11 | Zelle vorlesen
Down | leer, Zeile 1, Spalte 1 | Zeile 1: noch 3, Spalte 1: noch 3
Up | Vorgabe -3, Spalte 1 | Spalte 1: noch 3
Up | Boden, 2 Zeilen über dem Spielfeld, Spalte 1
Up | Plättchen 1, 3 Zeilen über dem Spielfeld, Spalte 1
space | (Leerzeichen) | Benachrichtigung Plättchen 1 in der Hand
Right | Plättchen 2, 3 Zeilen über dem Spielfeld, Spalte 2 | Plättchen 1 in der Hand
space | (Leerzeichen) | Benachrichtigung Plättchen 1 bleibt in der Hand: Plättchen 2
Left | Boden, 3 Zeilen über dem Spielfeld, Spalte 1 | Plättchen 1 in der Hand
Down | Boden, 2 Zeilen über dem Spielfeld, Spalte 1 | Plättchen 1 in der Hand
Down | Vorgabe -3, Spalte 1 | Spalte 1: noch 3, Plättchen 1 in der Hand
Down | leer, Zeile 1, Spalte 1 | Zeile 1: noch 3, Spalte 1: noch 3, Plättchen 1 in der Hand
F4 | (F4) | Benachrichtigung Plättchen 1 in der Hand, 3 Plättchen außerhalb des Spielfelds
space | (Leerzeichen) | Benachrichtigung Plättchen 1 auf Zeile 1, Spalte 1, Zeile 1: noch 2, Spalte 1: noch 2
KEYS
    local from
    from=$(spoken_lines)
    press ctrl+shift+h
    wait_said "$from" "Das Puzzle lösen?" "$words_within"
    from=$(spoken_lines)
    press Return
    wait_said "$from" "gelöst, Perfekt!!" "$words_within"
    # With no window manager, the focus the question had goes back to no window of the game.
    xdotool windowfocus --sync "$win"
    press Escape
    ended_within "$app" 20 || { echo "FAIL: Escape did not close the game"; exit 1; }
    game_ended "$app"
    app=''
    [[ $status -eq 0 ]] || { echo "FAIL: the game exited with status $status"; exit 1; }
    echo "a 2 x 2 puzzle played and solved by ear in German"
}

# Each key, then every utterance Orca speaks for it, in order: "KEY | WORDS | WORDS ...". A key
# Orca echoes says its name first, "(space)", unless what follows cut the echo off.
play() {
    local line key expected began
    while IFS= read -r line; do
        [[ -n $line ]] || continue
        key=${line%% | *}
        expected=${line#* | }
        began=$SECONDS
        press "$key"
        wait_heard "$mark" "${expected// | /$'\n'}" "$words_within"
        ((SECONDS - began < 10)) || echo "note: the words of $key took $((SECONDS - began)) s"
    done
}

if [[ $language == de ]]; then
    start_heard_game_in_german
    exit 0
fi

# The place a cell outside the play area (6..7, 6..7) says: the row or column it shares with it,
# or how far off it lies.
place() {
    local x=$1 y=$2 n rows columns s
    if ((x >= 6 && x <= 7)); then
        columns="column $((x - 5))"
    else
        if ((x < 6)); then n=$((6 - x)); else n=$((x - 7)); fi
        s=''
        if ((n > 1)); then s=s; fi
        if ((x < 6)); then columns="$n column$s left of the play area"; else columns="$n column$s right of the play area"; fi
    fi
    if ((y >= 6 && y <= 7)); then
        echo "row $((y - 5)), $columns"
        return
    fi
    if ((y < 6)); then n=$((6 - y)); else n=$((y - 7)); fi
    s=''
    if ((n > 1)); then s=s; fi
    if ((y < 6)); then rows="$n row$s above"; else rows="$n row$s below"; fi
    if ((x >= 6 && x <= 7)); then echo "$rows the play area, $columns"; else echo "$rows, $columns"; fi
}
# Row 3 of the board read whole, tiles 1 and 2 above the play area's columns; row 4, floor.
row3='' row4=''
for ((x = 0; x < 14; x++)); do
    name=floor
    ((x == 6)) && name='tile 1'
    ((x == 7)) && name='tile 2'
    row3+="${row3:+ | }$name, $(place "$x" 3)"
    row4+="${row4:+ | }floor, $(place "$x" 4)"
done
above1="3 rows above the play area, column 1" above2="3 rows above the play area, column 2"
below1="3 rows below the play area, column 1" below2="3 rows below the play area, column 2"
start_heard_game
# With Orca's default settings, one cell per key, on a row of floor too: the board stands in a
# spreadsheet, whose rows Orca reads whole only after Orca+F11 (Insert, in its desktop layout),
# and cell by cell again after another. The help and back (another window activated, after which
# Orca reads its settings again) changes nothing. Keys held with Insert that Orca does not bind
# reach the game. Every cell says its place, outside the play area too.
play <<KEYS
Down | empty, row 1, column 1 | row 1: 3 to go, column 1: 3 to go
Up | clue -3, column 1 | column 1: 3 to go
Up | floor, 2 rows above the play area, column 1
Up | tile 1, $above1
F1 | Tessaly Help dialog | Tessaly Help label
Escape | (escape) | Tessaly | Board | table with 14 rows 14 columns | tile 1, $above1
Down | floor, 2 rows above the play area, column 1
Insert+F11 | Speak row
Up | $row3
Down | $row4
Insert+F11 | Speak cell
Insert+Up | tile 1, $above1
KEYS
# The keys that find: F2 round the tiles outside the play area in reading order and back to the
# first, Shift+F2 back, F3 the first empty cell (and, already there, its words), F4 what is held.
play <<KEYS
F2 | (F2) | tile 2, $above2
F2 | (F2) | tile 2, $below1
F2 | (F2) | tile 1, $below2
F2 | (F2) | tile 1, $above1
shift+F2 | (left shift) | (F2) | tile 1, $below2
F3 | (F3) | empty, row 1, column 1 | row 1: 3 to go, column 1: 3 to go
F3 | (F3) | notification empty, row 1, column 1
F4 | (F4) | notification no tile held, 4 tiles outside the play area
shift+F2 | (left shift) | (F2) | tile 2, $above2
shift+F2 | (left shift) | (F2) | tile 1, $above1
KEYS
play <<KEYS
space | (space) | notification holding tile 1
Right | tile 2, $above2 | holding tile 1
space | (space) | notification tile 1 stays held: tile 2
Left | floor, $above1 | holding tile 1
Down | floor, 2 rows above the play area, column 1 | holding tile 1
Down | clue -3, column 1 | column 1: 3 to go, holding tile 1
Down | empty, row 1, column 1 | row 1: 3 to go, column 1: 3 to go, holding tile 1
F4 | (F4) | notification holding tile 1, 3 tiles outside the play area
space | (space) | notification tile 1 on row 1, column 1, row 1: 2 to go, column 1: 2 to go
Up | clue -3, column 1 | column 1: 2 to go
Up | floor, 2 rows above the play area, column 1
Up | floor, $above1
Right | tile 2, $above2
space | (space) | notification holding tile 2
Down | floor, 2 rows above the play area, column 2 | holding tile 2
Down | clue -3, column 2 | column 2: 3 to go, holding tile 2
Down | empty, row 1, column 2 | row 1: 2 to go, column 2: 3 to go, holding tile 2
space | (space) | notification tile 2 on row 1, column 2, row 1 adds up, column 2: 1 to go
Down | empty, row 2, column 2 | row 2: 3 to go, column 2: 1 to go
Down | tally -1, column 2 | column 2: 1 to go
Down | floor, 2 rows below the play area, column 2
Down | tile 1, $below2
space | (space) | notification holding tile 1
Up | floor, 2 rows below the play area, column 2 | holding tile 1
Up | tally -1, column 2 | column 2: 1 to go, holding tile 1
Up | empty, row 2, column 2 | row 2: 3 to go, column 2: 1 to go, holding tile 1
space | (space) | notification tile 1 on row 2, column 2, row 2: 2 to go, column 2 adds up
Left | empty, row 2, column 1 | row 2: 2 to go, column 1: 2 to go
Down | tally -2, column 1 | column 1: 2 to go
Down | floor, 2 rows below the play area, column 1
Down | tile 2, $below1
space | (space) | notification holding tile 2
Up | floor, 2 rows below the play area, column 1 | holding tile 2
Up | tally -2, column 1 | column 1: 2 to go, holding tile 2
Up | empty, row 2, column 1 | row 2: 2 to go, column 1: 2 to go, holding tile 2
space | (space) | notification tile 2 on row 2, column 1, Perfect!!
ctrl+z | (left control) | notification undone: tile 2 off row 2, column 1, row 2: 2 to go, column 1: 2 to go
ctrl+h | (left control) | notification hint: tile 2 on row 2, column 1, Perfect!!
ctrl+z | (left control) | notification undone: tile 2 off row 2, column 1, row 2: 2 to go, column 1: 2 to go
KP_Enter | (return) | table | table cell | empty, row 2, column 1 | column 7 of 14 row 8 of 14 | row 2: 2 to go, column 1: 2 to go
shift+F2 | (left shift) | (F2) | tile 2, $below1
space | (space) | notification holding tile 2
KP_Enter | (return) | table | table cell | floor, $below1 | column 7 of 14 row 11 of 14 | holding tile 2
F2 | (F2) | notification no tile outside the play area
F3 | (F3) | empty, row 2, column 1 | row 2: 2 to go, column 1: 2 to go, holding tile 2
Escape | (escape) | notification game saved, closing
KEYS
# Where Am I is Orca's: the game neither dealt nor said so, and Escape, which said it saved,
# saves the board as undone, the held tile back in its cell.
ended_within "$app" 20 || { echo "FAIL: Escape did not close the game"; exit 1; }
game_ended "$app"
app=''
[[ $status -eq 0 ]] || { echo "FAIL: the game exited with status $status"; exit 1; }
for cell in "0 6 6 5 1" "0 7 6 5 2" "0 7 7 5 1" "0 6 7 1 0" "0 6 10 5 2"; do
    read -r _ x y kind num <<<"$cell"
    [[ $(saved_cell "$saved" 0 "$x" "$y") == "$kind" && $(saved_cell "$saved" 1 "$x" "$y") == "$num" ]] ||
        { echo "FAIL: cell ($x, $y) was saved as kind $(saved_cell "$saved" 0 "$x" "$y")," \
            "number $(saved_cell "$saved" 1 "$x" "$y"), not as undone"; exit 1; }
done
echo "Where Am I left the board as it was"

# The lists say their value when they get the focus, before and after a choice, and a choice
# that deals says so.
start_heard_game
play <<'KEYS'
alt+w | (left alt) | Width, 2 combo box | Width (Alt+W): the play area's width; choosing deals a new puzzle | F1: help
Down | notification new puzzle, 3 by 2, numbers 1-3
shift+Tab | (left shift) | Number, 1-3 combo box | Number (Alt+N): the range of numbers; choosing deals a new puzzle | F1: help
Tab | (tab) | Width, 3 combo box | Width (Alt+W): the play area's width; choosing deals a new puzzle | F1: help
KEYS
press Escape
ended_within "$app" 20 || { echo "FAIL: Escape did not close the game"; exit 1; }
game_ended "$app"
app=''
[[ $status -eq 0 ]] || { echo "FAIL: the game exited with status $status"; exit 1; }
echo "a 2 x 2 puzzle played, undone and dealt anew by ear"
