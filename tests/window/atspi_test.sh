#!/usr/bin/env bash
# Runs atspi_board.py against the built game the way a screen reader meets it: a private X
# server, a D-Bus session with the AT-SPI bus and registry of at-spi2-core, and Debian's Python
# with pyatspi. Anything missing is a failure, never a skip.
set -euo pipefail
game=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
python=/usr/bin/python3  # Debian's, which has pyatspi; not whatever python3 comes first
for tool in Xvfb dbus-run-session xdotool "$python" /usr/libexec/at-spi-bus-launcher \
    /usr/libexec/at-spi2-registryd; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (see scripts/packages.txt)"; exit 1; }
done
"$python" -c 'import pyatspi' || { echo "missing: python3-pyatspi"; exit 1; }

work=$(mktemp -d)
xvfb=''
cleanup() {
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")
# The system's D-Bus library keeps a buffer to the end: not the game's leak to report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export XDG_RUNTIME_DIR=$work XDG_STATE_HOME=$work/state
mkdir "$work/game"
cp "$game" "$work/game/tessaly"
# dbus-run-session ends the session's bus, and the AT-SPI services it started, with the script.
dbus-run-session -- "$python" "$here/atspi_board.py" "$work/game/tessaly"
