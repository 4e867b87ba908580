# Orca, the screen reader Debian ships, for a test that listens to the game: sourced after
# x_session.sh (the test's own D-Bus session) once $work exists and Xvfb runs. Every utterance
# goes to the file $spoken instead of a sound card: speech-dispatcher's generic module appends
# each text to it, and libao's null driver stands in for the audio device that espeak-ng's module
# would hang without. Orca's own debug log is $work/orca-debug.log. Anything missing is a failure.

for tool in orca speech-dispatcher setpriv unshare pgrep gsettings dbus-send /usr/libexec/at-spi-bus-launcher \
    /usr/libexec/at-spi2-registryd; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (see scripts/test-packages.txt)"; exit 1; }
done
[[ -x /usr/lib/speech-dispatcher-modules/sd_generic ]] ||
    { echo "missing: speech-dispatcher's generic module (speech-dispatcher)"; exit 1; }
[[ -e /usr/lib/x86_64-linux-gnu/speech-dispatcher/spd_libao.so ||
    -n $(find /usr/lib -name 'spd_libao.so' -print -quit 2>/dev/null) ]] ||
    { echo "missing: speech-dispatcher's libao output (speech-dispatcher-audio-plugins)"; exit 1; }

# Line count of $spoken, where the speech after the next mark begins.
spoken_lines() {
    wc -l <"$spoken"
}

# What was spoken after line $1 of $spoken, in whole lines: one being written is left for later.
spoken_since() {
    local whole
    whole=$(spoken_lines)
    ((whole > $1)) || return 0
    sed -n "$(($1 + 1)),${whole}p" "$spoken"
}

# True when a line spoken after line $1 contains the fixed text $2.
said_since() {
    spoken_since "$1" | grep -qF -- "$2"
}

# True when a whole line was spoken after line $1.
said_anything_since() {
    (($(spoken_lines) > $1))
}

# Waits up to $3 seconds for the text $2 to be spoken after line $1; says what was spoken when
# it never was.
wait_said() {
    poll "$3" said_since "$1" "$2" && return 0
    echo "FAIL: \"$2\" was not spoken within $3 s; spoken since:"
    spoken_since "$1" | sed 's/^/    /'
    return 1
}

# The utterances after line $1 of $spoken, one a line, as they were sent: without the marks of
# press, the blanks around them and the full stop that ends each.
heard_since() {
    spoken_since "$1" | { grep -v '^@@ ' || true; } |
        sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e 's/\.$//'
}

# The ways lines $1 may be heard, one a line of the output with "|" between utterances: a line
# in parentheses, "(space)", may be missing. Orca echoes a key it is sent, and a presentation
# that interrupts speech can cut the echo off before it was spoken.
ways_heard() {
    local ways=('') way line next
    while IFS= read -r line; do
        next=()
        for way in "${ways[@]}"; do
            if [[ $line == '('*')' ]]; then
                next+=("$way" "$way|${line:1:-1}")
            else
                next+=("$way|$line")
            fi
        done
        ways=("${next[@]}")
    done <<<"$1"
    printf '%s\n' "${ways[@]#|}"
}

# True when what was heard after line $1 is one of the ways $2 (of ways_heard) in full, or is the
# beginning of none of them: either way, waiting longer changes nothing.
heard_all_or_wrong() {
    local heard way
    heard=$(heard_since "$1" | paste -sd '|')
    [[ -n $heard ]] || return 1
    while IFS= read -r way; do
        [[ $heard == "$way" ]] && return 0
        [[ $way == "$heard|"* ]] && return 1
    done <<<"$2"
    return 0
}

# Waits up to $3 seconds until exactly the utterances $2 (one a line, in order; one in
# parentheses may be missing) were spoken after line $1, and nothing else: what a key brings is
# then all said, and nothing said late for one key is taken for the next key's words. Says what
# was spoken instead when it was not.
wait_heard() {
    local ways heard
    ways=$(ways_heard "$2")
    poll "$3" heard_all_or_wrong "$1" "$ways" || true
    heard=$(heard_since "$1" | paste -sd '|')
    grep -qxF -- "$heard" <<<"$ways" && return 0
    echo "FAIL: not what Orca had to say within $3 s after line $1; wanted, then heard:"
    printf '%s\n' "$2" | sed 's/^/    /'
    echo "  ---"
    heard_since "$1" | sed 's/^/    /'
    return 1
}

# Starts the AT-SPI bus, speech-dispatcher and Orca with a home of their own in $work, and
# waits until Orca says it is on, in its words for the locale's language ($orca_on, by default
# its English "Screen reader on."). Sets spoken, and orca, orca_launcher, speechd and atspi_bus
# (their pids).
start_orca() {
    spoken=$work/spoken.txt
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
        XDG_DATA_HOME=$work/home/.local/share
    mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" \
        "$work/speech-log"
    # What the bus starts (dconf for gsettings, the AT-SPI bus) keeps its settings there too.
    share_with_the_bus HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
    : >"$spoken"
    echo default_driver=null >"$HOME/.libao"
    cat >"$work/filespeak.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $spoken"
GenericLanguage "en" "en-us" "utf-8"
GenericLanguage "de" "de" "utf-8"
AddVoice "en" "MALE1" "en-us"
AddVoice "de" "MALE1" "de"
DefaultVoice "en-us"
CONF
    cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
LogDir "$work/speech-log"
DefaultModule filespeak
AddModule "filespeak" "sd_generic" "$work/filespeak.conf"
AudioOutputMethod "libao"
CONF

    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi-bus.log" 2>&1 &
    atspi_bus=$!
    poll 20 atspi_bus_answers || { echo "the AT-SPI bus did not start"; return 1; }
    # A child of this script, not a daemon of its own: its pid is known from the start, and it
    # gets SIGTERM when the script goes, however the script ends. It waits for Orca however long
    # Orca takes to connect (no timeout without clients), and stop_orca ends it.
    setpriv --pdeathsig TERM speech-dispatcher --run-single --timeout 0 >"$work/speechd.log" 2>&1 &
    speechd=$!
    poll 20 speechd_listens ||
        { echo "speech-dispatcher did not start"; cat "$work/speechd.log"; return 1; }
    # As a desktop with its screen reader switched on: the bus tells toolkits that a reader runs.
    gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true
    gsettings set org.gnome.desktop.interface toolkit-accessibility true
    # Orca takes every other Orca of this user on the machine for one to replace: --replace
    # kills them, and without it Orca will not start beside one. In a PID namespace of its own
    # it sees none, so that a run beside another one (two suites at once) or on a desktop whose
    # screen reader runs kills no Orca and has its own left alone by the other runs'. Its user is
    # mapped to itself, as D-Bus wants it. A shell is the namespace's first process, which takes
    # no signal from outside, and Orca its child.
    # Where no namespace may be made (a container that forbids them), Orca runs beside the rest.
    local namespace=(unshare --user --map-current-user --pid --fork --mount-proc --kill-child=TERM)
    if ! "${namespace[@]}" true 2>/dev/null; then
        echo "note: no PID namespace may be made here; Orca runs beside the machine's other processes"
        namespace=()
    fi
    # And its launcher, which kills, or with no --replace refuses to start beside, every process
    # of this user named "orca" (pgrep -x), runs as a copy under a name of this test's own that
    # looks for that name alone, and sets it as its own: in a namespace or not, it touches no
    # other reader.
    local name=orca-t$$
    sed -e "s/-x orca'/-x $name'/" -e "s/setProcessName('orca')/setProcessName('$name')/" \
        "$(command -v orca)" >"$work/$name"
    grep -qF -- "-x $name'" "$work/$name" && grep -qF "setProcessName('$name')" "$work/$name" ||
        { echo "Orca's launcher no longer looks for its name as this test expects"; return 1; }
    chmod +x "$work/$name"
    "${namespace[@]}" sh -c '"$2" --debug-file="$1" & wait' sh "$work/orca-debug.log" \
        "$work/$name" >"$work/orca.log" 2>&1 &
    orca_launcher=$!
    orca_shell=$((${#namespace[@]} == 0 ? orca_launcher : 0))
    poll 20 orca_runs || { echo "Orca did not start"; cat "$work/orca.log"; return 1; }
    # Its first words: a loaded machine may keep them a while.
    wait_said 0 "${orca_on:-Screen reader on.}" 120 || { echo "Orca did not start"; return 1; }
}

# Sets orca to the pid of Orca, the child of the shell that start_orca started (in its
# namespace, the launcher's child); false until there is one.
orca_runs() {
    if ((orca_shell == 0)); then
        orca_shell=$(pgrep -P "$orca_launcher" 2>/dev/null | head -n 1 || true)
        orca_shell=${orca_shell:-0}
        ((orca_shell != 0)) || return 1
    fi
    orca=$(pgrep -P "$orca_shell" 2>/dev/null | head -n 1 || true)
    [[ -n $orca ]]
}

speechd_listens() {
    is_gone "$speechd" && return 1
    test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
}

atspi_bus_answers() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1
}

# Ends process $1, if there is one, within $2 seconds: SIGTERM, then SIGKILL for one that hangs,
# so that a stuck process cannot hold the test until ctest's timeout.
end_within() {
    [[ -n ${1:-} ]] || return 0
    kill "$1" 2>/dev/null || true
    if ! poll "$2" is_gone "$1"; then
        echo "process $1 did not end within $2 s of SIGTERM: killed"
        kill -KILL "$1" 2>/dev/null || true
    fi
    wait "$1" 2>/dev/null || true
}

stop_orca() {
    end_within "${orca:-}" 20
    orca=''
    end_within "${orca_launcher:-}" 20
    orca_launcher=''
    end_within "${speechd:-}" 20
    speechd=''
    end_within "${atspi_bus:-}" 20
    atspi_bus=''
}

# Sends key $1 to the focused window with a line "@@ $1" in $spoken first, so that the speech
# that follows is told apart by the key that caused it; sets mark to the line before it.
press() {
    mark=$(spoken_lines)
    echo "@@ $1" >>"$spoken"
    xdotool key "$1"
}
