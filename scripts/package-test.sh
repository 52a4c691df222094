#!/usr/bin/env bash
# Builds the Debian package and tries it the way a user of an installed copy
# would: checks it with lintian, appstreamcli and desktop-file-validate,
# unpacks it into a temporary root and, as an unprivileged user whose program
# folder is read-only, runs nuvelka-check and starts and closes nuvelka on a
# virtual display. The close must write the user's own setting.ini and leave
# the program folder as it was.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) -eq 0 ]] || exec sudo --preserve-env=PATH "$0" "$@"

# Lintian warnings accepted, each with its reason.
accepted_warnings=(
    # No bug tracker or public address yet: the package is built outside Debian.
    "no-homepage-field"
)

fail() { echo "package-test: $*" >&2; exit 1; }

build=build-package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUVELKA_BUILD_TESTS=OFF \
    -DNUVELKA_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build "$build"
rm -f "$build"/nuvelka_*.deb
(cd "$build" && cpack -G DEB > /dev/null)
version=$(sed -n 's/^project(Nuvelka VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb="$build/nuvelka_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "no $deb"

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
cleanup() {
    for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
        [[ -n "$pid" ]] && kill "$pid" 2> /dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

# --- static checks -----------------------------------------------------------
lintian --tag-display-limit 0 "$deb" > "$work/lintian.txt" 2>&1 || true
if grep -q '^E:' "$work/lintian.txt"; then
    cat "$work/lintian.txt" >&2
    fail "lintian reports errors"
fi
unexpected=$({ grep '^W:' "$work/lintian.txt" || true; } | while read -r line; do
    tag=$(awk '{print $3}' <<< "$line")
    [[ " ${accepted_warnings[*]} " == *" $tag "* ]] || echo "$line"
done)
[[ -z "$unexpected" ]] || fail "lintian warnings not accepted: $unexpected"

# The pictures need Qt's SVG plugin, which the library scan cannot see.
dpkg-deb -f "$deb" Depends | grep -q 'libqt6svg6' || fail "Depends lacks libqt6svg6"

root="$work/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/lib/nuvelka"
for path in usr/lib/nuvelka/nuvelka usr/lib/nuvelka/nuvelka-check usr/lib/nuvelka/tousen.wav \
        usr/lib/nuvelka/Readme.txt usr/lib/nuvelka/help/index.html \
        usr/share/applications/org.nuvelka.Nuvelka.desktop \
        usr/share/icons/hicolor/scalable/apps/org.nuvelka.Nuvelka.svg \
        usr/share/metainfo/org.nuvelka.Nuvelka.metainfo.xml \
        usr/share/man/man1/nuvelka.1.gz usr/share/man/man1/nuvelka-check.1.gz \
        usr/share/doc/nuvelka/copyright; do
    [[ -f "$root/$path" ]] || fail "missing /$path"
done
[[ "$(readlink "$root/usr/bin/nuvelka")" == ../lib/nuvelka/nuvelka ]] || fail "/usr/bin/nuvelka is no link"
[[ "$(readlink "$root/usr/bin/nuvelka-check")" == ../lib/nuvelka/nuvelka-check ]] || fail "/usr/bin/nuvelka-check is no link"
[[ ! -e "$program/setting.ini" ]] || fail "the package ships setting.ini"
compgen -G "$program/*.dat" > /dev/null || fail "no winning-number sets"
for exe in nuvelka nuvelka-check; do
    file "$program/$exe" | grep -q ', stripped' || fail "$exe is not stripped"
done
appstreamcli validate --no-net "$root/usr/share/metainfo/org.nuvelka.Nuvelka.metainfo.xml" > /dev/null
desktop-file-validate "$root/usr/share/applications/org.nuvelka.Nuvelka.desktop"
grep -qx 'Icon=org.nuvelka.Nuvelka' "$root/usr/share/applications/org.nuvelka.Nuvelka.desktop" \
    || fail "the desktop entry's icon is no icon name"

# --- as an unprivileged user ---------------------------------------------------
user=nobody
home="$work/home"
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
chown -R "$user:" "$home"
listing() { (cd "$program" && find . -printf '%p %m %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort); }
before=$(listing)
as_user() {
    runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 \
        XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/runtime" \
        "$@"
}

# The command, through its link, with a shipped set and with the user's own.
out=$(as_user "$root/usr/bin/nuvelka-check" 123456) || fail "nuvelka-check failed"
[[ "$out" == 123456$'\t'* ]] || fail "nuvelka-check printed: $out"
as_user mkdir -p "$home/.local/share/nuvelka/sets"
printf '[1]\r\n1=654321\r\n' | as_user tee "$home/.local/share/nuvelka/sets/mine.dat" > /dev/null
out=$(as_user "$root/usr/bin/nuvelka-check" --set mine 654321) || fail "nuvelka-check --set mine failed"
[[ "$out" == 654321$'\t'1$'\t'0$'\t'* ]] || fail "the user's set was not used: $out"

# The window on a virtual display with a window manager, closed with Alt+F4.
display=""
for n in $(seq 90 130); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=":$n"; break; fi
done
[[ -n "$display" ]] || fail "no free display number"
xauthority="$home/.Xauthority"
touch "$xauthority"
xauth -q -f "$xauthority" add "$display" . "$(mcookie)"
chown "$user:" "$xauthority"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -auth "$xauthority" > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
export DISPLAY="$display" XAUTHORITY="$xauthority"
openbox --sm-disable > "$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 1

settings="$home/.config/nuvelka/setting.ini"

# Starts nuvelka as the user, waits for its main window, ends it with the
# given command (which gets the window id) and checks that the process ended
# cleanly having written the user's settings.
start_and_end() {
    local how=$1
    rm -f "$settings"
    as_user DISPLAY="$display" XAUTHORITY="$xauthority" QT_QPA_PLATFORM=xcb "$root/usr/bin/nuvelka" \
        > "$work/nuvelka.log" 2>&1 &
    app_pid=$!
    local window
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Nuvelka \[' | head -n 1) \
        || { cat "$work/nuvelka.log" >&2; fail "the main window did not appear"; }
    "$how" "$window"
    for _ in $(seq 100); do kill -0 "$app_pid" 2> /dev/null || break; sleep 0.1; done
    if kill -0 "$app_pid" 2> /dev/null; then
        cat "$work/nuvelka.log" >&2
        fail "nuvelka is still running after $how"
    fi
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [[ $status -eq 0 ]] || { cat "$work/nuvelka.log" >&2; fail "nuvelka ended with status $status after $how"; }
    [[ -f "$settings" ]] || fail "$how did not write $settings"
    for key in Tousen List Left Top Sound; do
        grep -q "^$key=" "$settings" || fail "$settings lacks $key"
    done
    [[ "$(stat -c %U "$settings")" == "$user" ]] || fail "$settings does not belong to $user"
    [[ "$(listing)" == "$before" ]] || fail "the program folder changed"
}

# As a user would: the window manager's close key.
close_with_alt_f4() {
    xdotool windowactivate --sync "$1"
    xdotool key --clearmodifiers alt+F4
}
# Another client destroys the window outright: the program must not live on
# without it.
destroy_window() {
    python3 - "$1" <<'PY'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))
x11.XDestroyWindow(display, ctypes.c_ulong(int(sys.argv[1])))
x11.XCloseDisplay(display)
PY
}
start_and_end close_with_alt_f4
start_and_end destroy_window

echo "package-test: $deb passed"
