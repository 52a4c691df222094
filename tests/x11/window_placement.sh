#!/usr/bin/env bash
# Where the windows land under a real X11 window manager: openbox on a
# 1024×768 Xvfb desktop. The modal windows must open with their outer frame
# (title bar included) centred on the desktop; the main window must open at
# its stored position and store the same position when it closes.
# Offscreen tests cannot see this: there the platform knows the frame before
# the window is shown, while an X11 window manager reports it only after.
#
# Usage: window_placement.sh PATH/TO/nuvelka
# Exits 77 (skipped) when Xvfb, openbox, xdotool or the X11 utilities are missing.
set -euo pipefail

program="${1:?usage: window_placement.sh PATH/TO/nuvelka}"
for tool in Xvfb openbox xdotool xwininfo xprop; do
    if ! command -v "$tool" > /dev/null; then
        echo "window_placement: skipped, $tool is not installed (scripts/install-deps.sh --test)"
        exit 77
    fi
done

work="$(mktemp -d)"
trap 'kill $(jobs -p) 2> /dev/null || true; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The server picks a free display itself and names it once it is ready, so
# that other X servers starting at the same moment cannot take it. Should the
# display still prove unusable, another server is tried.
start_desktop() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2>> "$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -s "$work/display" ]] && break
        sleep 0.1
    done
    [[ -s "$work/display" ]] || return 1
    export DISPLAY=":$(head -n 1 "$work/display")"
    openbox --sm-disable >> "$work/openbox.log" 2>&1 &
    openbox_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && return 0
        kill -0 "$openbox_pid" 2> /dev/null || return 1
        sleep 0.1
    done
    return 1
}
for attempt in 1 2 3; do
    start_desktop && break
    echo "window_placement: display ${DISPLAY:-?} unusable, trying another"
    kill "${openbox_pid:-}" "$xvfb_pid" 2> /dev/null || true
    wait "$xvfb_pid" 2> /dev/null || true
    if ((attempt == 3)); then
        echo "window_placement: no desktop with openbox could be started"
        cat "$work/xvfb.log" "$work/openbox.log"
        exit 1
    fi
done
export QT_QPA_PLATFORM=xcb
# Placement is checked here; leaks are the unit tests' business, and a leak
# report would turn the program's exit status into a failure of this check.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset QT_STYLE_OVERRIDE QT_SCALE_FACTOR WAYLAND_DISPLAY XAUTHORITY

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The program looks for its files beside its executable (a portable folder).
folder="$work/program"
mkdir -p "$folder"
cp "$program" "$folder/nuvelka"
touch "$folder/portable"
# Two grades with two and one description lines: the details window's outer
# height is then 200 (image 125 + 75).
printf '[1]\r\n1=123456\r\nText=first,second\r\n[2]\r\n1=7890\r\nText=third\r\n' > "$folder/placement.dat"
printf 'a,123456\r\nb,000001\r\n' > "$folder/list.csv"
printf '[Files]\r\nTousen=placement\r\nList=%s\r\n[Window]\r\nLeft=120\r\nTop=90\r\n' "$folder/list.csv" \
    > "$folder/setting.ini"

# The outer frame of a client window: its ancestor just below the root.
frame_of() {
    local window="$1" info
    while info="$(xwininfo -tree -id "$window")"; do
        grep -q 'Parent window id:.*(the root window)' <<< "$info" && break
        window="$(sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<< "$info")"
    done
    xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }'
}

# Waits for a visible window whose title matches; prints its id.
wait_window() {
    { timeout 10 xdotool search --sync --onlyvisible --name "$1" 2> /dev/null || true; } | head -n 1
}

# Checks that the window's frame settles at WxH+X+Y; an empty position means
# centred on the desktop.
expect_frame() {
    local what="$1" window="$2" size="$3" position="${4:-}" expected seen=""
    if [[ -z "$position" ]]; then
        local w="${size%x*}" h="${size#*x}"
        position="$(((1024 - w) / 2))+$(((768 - h) / 2))"
    fi
    expected="$size+$position"
    for _ in $(seq 30); do
        seen="$(frame_of "$window" 2> /dev/null || true)"
        [[ "$seen" == "$expected" ]] && { echo "ok: $what $seen"; return; }
        sleep 0.1
    done
    fail "$what: outer frame $seen, expected $expected"
}

# Keys go to the active window: wait until the main window is active again.
wait_main_active() {
    for _ in $(seq 50); do
        [[ "$(xdotool getactivewindow 2> /dev/null)" == "$main" ]] && return
        sleep 0.1
    done
    fail "the main window did not become active"
}

keys() {
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.2
    done
}

# Opens a modal window with the keys, checks its frame, closes it with the last key.
check_modal() {
    local what="$1" title="$2" size="$3" close="$4" window
    shift 4
    wait_main_active
    keys "$@"
    window="$(wait_window "$title")"
    if [[ -z "$window" ]]; then
        fail "$what did not open"
        return
    fi
    expect_frame "$what" "$window" "$size"
    keys "$close"
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "$title" > /dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "$what did not close"
}

# Moved by the user, a window opens again where it last stood.
check_kept() {
    local what="$1" title="$2" close="$3" window moved
    shift 3
    wait_main_active
    keys "$@"
    window="$(wait_window "$title")"
    [[ -n "$window" ]] || { fail "$what did not open again"; return; }
    xdotool windowmove "$window" 40 60 || true
    sleep 0.3
    moved="$(frame_of "$window" 2> /dev/null || true)"
    keys "$close"
    wait_main_active
    keys "$@"
    window="$(wait_window "$title")"
    [[ -n "$window" ]] || { fail "$what did not open again"; return; }
    expect_frame "$what, moved and shown again" "$window" "${moved%%+*}" "${moved#*+}"
    keys "$close"
}

start_main() {
    (cd "$work" && exec "$folder/nuvelka") > "$work/nuvelka.log" 2>&1 &
    pid=$!
    main="$(wait_window '^Nuvelka \[placement\]$')"
    [[ -n "$main" ]] || { fail "the main window did not open"; exit 1; }
}

close_main() {
    wait_main_active
    keys alt+f x
    for _ in $(seq 100); do
        kill -0 "$pid" 2> /dev/null || { wait "$pid" || fail "the program ended with status $?"; return; }
        sleep 0.1
    done
    fail "the program did not end"
    kill "$pid"
}

start_main
expect_frame "main window" "$main" 394x192 120+90
check_modal "about box" '^バージョン情報$' 289x166 Return alt+h v
check_modal "details window" '^placement$' 308x200 Return alt+c Return
check_modal "list editor" '^リストエディタ' 341x325 alt+F4 alt+x alt+n
check_modal "set editor" '^当選番号の編集$' 562x338 Escape alt+f n
check_kept "about box" '^バージョン情報$' Return alt+h v
check_kept "details window" '^placement$' Return alt+c Return
close_main
grep -q $'^Left=120\r$' "$folder/setting.ini" && grep -q $'^Top=90\r$' "$folder/setting.ini" \
    || fail "the close stored another position: $(grep -a -E '^(Left|Top)=' "$folder/setting.ini" | tr -d '\r' | tr '\n' ' ')"

# The second start opens where the first one closed. Fresh, its batch tab
# puts the focus on the browse button, three Tabs before "まとめて確認".
start_main
expect_frame "main window after a restart" "$main" 394x192 120+90
check_modal "results window" '^確認結果$' 497x282 Return alt+x Tab Tab Tab space
close_main

if ((failures > 0)); then
    echo "window_placement: $failures failure(s)"
    echo "--- openbox:"; cat "$work/openbox.log"
    echo "--- nuvelka:"; cat "$work/nuvelka.log"
    exit 1
fi
echo "window_placement: all windows in place"
