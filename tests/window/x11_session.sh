# Sourced by the tests that run the built game under a private X server with openbox. Sets
# DISPLAY, XDG_RUNTIME_DIR and XDG_STATE_HOME inside $work, records the servers' pids in
# $pids for the caller's cleanup, and defines fail.
fail() { echo "FAIL: $*"; exit 1; }
# Xvfb picks a free display itself and tells its number, so parallel runs never collide.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/display")
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
# The window manager is up once it answers for the desktops.
for _ in $(seq 100); do xdotool get_num_desktops >/dev/null 2>&1 && break; sleep 0.1; done
xdotool get_num_desktops >/dev/null 2>&1 || fail "openbox did not start"
# The system's D-Bus library keeps a buffer to the end: not the game's leak to report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export XDG_RUNTIME_DIR=$work XDG_STATE_HOME=$work/state QT_QPA_PLATFORM=xcb
