#!/usr/bin/env bash
# Runs atspi_board.py against the built game the way a screen reader meets it: a private X
# server, the test's own D-Bus session (x_session.sh) with the AT-SPI bus and registry of
# at-spi2-core, and Debian's Python with pyatspi. Anything missing is a failure, never a skip.
set -euo pipefail
game=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/x_session.sh"
python=/usr/bin/python3  # Debian's, which has pyatspi; not whatever python3 comes first
for tool in Xvfb dbus-run-session xdotool "$python" /usr/libexec/at-spi-bus-launcher \
    /usr/libexec/at-spi2-registryd; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (see scripts/test-packages.txt)"; exit 1; }
done
"$python" -c 'import pyatspi' || { echo "missing: python3-pyatspi"; exit 1; }

work=$(mktemp -d)
cleanup() {
    end_session
}
trap cleanup EXIT
game_environment
start_xvfb
copy_game "$game"
# The session's bus, and the AT-SPI services it starts, end with the script's dbus-run-session.
"$python" "$here/atspi_board.py" "$work/game/tessaly"
