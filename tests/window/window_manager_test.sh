#!/usr/bin/env bash
# Starts the game under openbox in a private X server and reads what its window tells the window
# manager: fixed size, no maximise in the Motif hints, and so no maximise or resize among the
# actions openbox allows. (Openbox still draws its maximise button from the theme's layout; with
# these hints the button does nothing, and no hint of ours can remove it there.)
set -euo pipefail
game=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
work=$(mktemp -d)
app=''
cleanup() {
    [[ -n $app ]] && kill "$app" 2>/dev/null || true
    end_session
}
trap cleanup EXIT
game_environment
export XDG_CONFIG_HOME=$work/config
start_xvfb
start_openbox
copy_game "$game"
start_game
# Openbox sets the allowed actions once it manages the window.
allows_closing() { xprop -id "$win" _NET_WM_ALLOWED_ACTIONS | grep -q CLOSE; }
poll 10 allows_closing || { echo "openbox never listed the window's actions"; exit 1; }

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
motif=$(xprop -id "$win" _MOTIF_WM_HINTS)
echo "$motif"
read -r flags functions decorations _ < <(sed -E 's/^[^=]*= //; s/,//g' <<<"$motif")
# Bit 0 of either field ("all") would turn the listed bits into the ones taken away.
((flags & 3)) || fail "the Motif hints set neither functions nor decorations"
((functions & 1 || functions & 0x10)) && fail "the Motif functions allow maximising"
((decorations & 1 || decorations & 0x40)) && fail "the Motif decorations ask for a maximise button"
((functions & 0x08 && decorations & 0x20)) || fail "the Motif hints lose the minimise button"

normal=$(xprop -id "$win" WM_NORMAL_HINTS)
grep -q 'program specified minimum size: 452 by 500' <<<"$normal" || fail "minimum size: $normal"
grep -q 'program specified maximum size: 452 by 500' <<<"$normal" || fail "maximum size: $normal"

actions=$(xprop -id "$win" _NET_WM_ALLOWED_ACTIONS)
echo "$actions"
grep -qE 'MAXIMIZE|ACTION_RESIZE' <<<"$actions" && fail "openbox allows maximising or resizing"
grep -q '_NET_WM_ACTION_MINIMIZE' <<<"$actions" || fail "openbox does not allow minimising"
grep -q '_NET_WM_ACTION_CLOSE' <<<"$actions" || fail "openbox does not allow closing"

if ((failures > 0)); then exit 1; fi
echo "a fixed window with no maximise, under openbox"
