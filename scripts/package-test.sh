#!/usr/bin/env bash
# Builds the Debian package and tries it the way users, root and a reviewing
# maintainer would: checks it with lintian (pedantic), appstreamcli and
# desktop-file-validate, unpacks it into a temporary root and, on a virtual
# display, runs nuvelka-check and nuvelka as the user nobody and as root. No
# run may change the installed files; every close ends the program, also when
# setting.ini cannot be written; F1 without a launcher says so; the window and
# the command find the same settings under every HOME / XDG_* combination.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) -eq 0 ]] || exec sudo --preserve-env=PATH "$0" "$@"

# Lintian tags (of any level) accepted, each with its reason.
accepted_tags=(
    # Experimental: the program folder /usr/lib/nuvelka is the package's
    # private folder, a layout Debian's policy allows (FHS 3.0 /usr/lib).
    "executable-in-usr-lib"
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
lintian -EvIL +pedantic --tag-display-limit 0 "$deb" > "$work/lintian.txt" 2>&1 || true
unexpected=$({ grep -E '^[EWIPX]:' "$work/lintian.txt" || true; } | while read -r line; do
    tag=$(awk '{print $3}' <<< "$line")
    [[ " ${accepted_tags[*]} " == *" $tag "* ]] || echo "$line"
done)
[[ -z "$unexpected" ]] || fail "lintian tags not accepted: $unexpected"

# The hardening that the build claims is in every compile line.
compiles=$(ninja -C "$build" -t commands | grep -E -- ' -c [^ ]+\.cpp$' || true)
[[ -n "$compiles" ]] || fail "no compile lines found"
! grep -v -- '-D_FORTIFY_SOURCE=2 ' <<< "$compiles" | grep -q . || fail "a compile line lacks -D_FORTIFY_SOURCE=2"
! grep -v -- '-fstack-protector-strong ' <<< "$compiles" | grep -q . || fail "a compile line lacks -fstack-protector-strong"

[[ "$(dpkg-deb -f "$deb" Recommends)" == *xdg-utils* ]] || fail "Recommends lacks xdg-utils"
[[ -n "$(dpkg-deb -f "$deb" Homepage)" ]] || fail "no Homepage"
ar t "$deb" | grep -qx 'data.tar.xz' || fail "the data are not xz-compressed"
# The pictures are PNG, which Qt reads itself: no SVG plugin is needed.
! dpkg-deb -f "$deb" Depends | grep -q 'svg' || fail "Depends names an SVG library"

root="$work/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/lib/nuvelka"
data="$root/usr/share/nuvelka"
for path in usr/lib/nuvelka/nuvelka usr/lib/nuvelka/nuvelka-check usr/share/nuvelka/tousen.wav \
        usr/share/doc/nuvelka/Readme.txt usr/share/nuvelka/help/index.html \
        usr/share/applications/org.nuvelka.Nuvelka.desktop \
        usr/share/icons/hicolor/scalable/apps/org.nuvelka.Nuvelka.svg \
        usr/share/icons/hicolor/48x48/apps/org.nuvelka.Nuvelka.png \
        usr/share/icons/hicolor/64x64/apps/org.nuvelka.Nuvelka.png \
        usr/share/icons/hicolor/128x128/apps/org.nuvelka.Nuvelka.png \
        usr/share/metainfo/org.nuvelka.Nuvelka.metainfo.xml \
        usr/share/man/man1/nuvelka.1.gz usr/share/man/man1/nuvelka-check.1.gz \
        usr/share/doc/nuvelka/copyright usr/share/doc/nuvelka/changelog.gz; do
    [[ -f "$root/$path" ]] || fail "missing /$path"
done
[[ "$(readlink "$root/usr/bin/nuvelka")" == ../lib/nuvelka/nuvelka ]] || fail "/usr/bin/nuvelka is no link"
[[ "$(readlink "$root/usr/bin/nuvelka-check")" == ../lib/nuvelka/nuvelka-check ]] || fail "/usr/bin/nuvelka-check is no link"
[[ "$(ls "$program")" == $'nuvelka\nnuvelka-check' ]] || fail "the program folder holds more: $(ls "$program")"
compgen -G "$data/*.dat" > /dev/null || fail "no winning-number sets"
for exe in nuvelka nuvelka-check; do
    file "$program/$exe" | grep -q ', stripped' || fail "$exe is not stripped"
    ! readelf -S "$program/$exe" | grep -q '\.comment' || fail "$exe keeps its .comment section"
    "$program/$exe" --version | grep -qx "$exe $version" || fail "$exe --version"
    "$program/$exe" --help | grep -q "Usage: *$exe" || fail "$exe --help"
done
appstreamcli validate --no-net "$root/usr/share/metainfo/org.nuvelka.Nuvelka.metainfo.xml" > /dev/null
desktop-file-validate "$root/usr/share/applications/org.nuvelka.Nuvelka.desktop"
grep -qx 'Icon=org.nuvelka.Nuvelka' "$root/usr/share/applications/org.nuvelka.Nuvelka.desktop" \
    || fail "the desktop entry's icon is no icon name"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/org.nuvelka.Nuvelka.desktop")
[[ -n "$wm_class" ]] || fail "the desktop entry has no StartupWMClass"

# --- runs as nobody and as root ------------------------------------------------
user=nobody
home="$work/home"
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
chown -R "$user:" "$home"
# Every installed file, with its mode, size, time and contents.
listing() { (cd "$root/usr" && find . -printf '%p %m %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort); }
before=$(listing)
unchanged() { [[ "$(listing)" == "$before" ]] || fail "the installed files changed: $1"; }

# run WHO [VAR=VALUE...] -- COMMAND...: a clean environment with only the
# variables given; an empty value leaves the variable unset.
run() {
    local who=$1; shift
    local vars=(PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$home/runtime")
    while [[ $1 != -- ]]; do
        [[ $1 == *=?* ]] && vars+=("$1")
        shift
    done
    shift
    runuser -u "$who" -- env -i "${vars[@]}" "$@"
}
as_user() { run "$user" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" -- "$@"; }

# The command, through its link, with a shipped set and with the user's own.
out=$(as_user "$root/usr/bin/nuvelka-check" 123456) || fail "nuvelka-check failed"
[[ "$out" == 123456$'\t'* ]] || fail "nuvelka-check printed: $out"
as_user mkdir -p "$home/.local/share/nuvelka/sets"
printf '[1]\r\n1=654321\r\n' | as_user tee "$home/.local/share/nuvelka/sets/mine.dat" > /dev/null
out=$(as_user "$root/usr/bin/nuvelka-check" --set mine 654321) || fail "nuvelka-check --set mine failed"
[[ "$out" == 654321$'\t'1$'\t'0$'\t'* ]] || fail "the user's set was not used: $out"

# Root saves an imported set among root's own, never beside the program.
root_home="$work/root-home"
mkdir -p "$root_home"
printf '1等 246802\n2等 下4けた 1357\n' > "$work/announcement.txt"
out=$(run root HOME="$root_home" -- "$root/usr/bin/nuvelka-check" --import "$work/announcement.txt" --save 2027年 \
    2> "$work/import.log") || fail "root's nuvelka-check --import --save failed: $(cat "$work/import.log")"
[[ "$out" == *"$root_home/.local/share/nuvelka/sets/2027年.dat" ]] || fail "root's set went elsewhere: $out"
unchanged "root's nuvelka-check --import --save"

# The window on a virtual display with a window manager.
display=""
for n in $(seq 90 130); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=":$n"; break; fi
done
[[ -n "$display" ]] || fail "no free display number"
xauthority="$work/Xauthority"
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

# start_window WHO [VAR=VALUE...]: starts nuvelka (from the working folder
# $work/cwd) and waits for its main window, whose id goes to $window.
mkdir -p "$work/cwd"
chmod 755 "$work/cwd"
window=""
start_window() {
    local who=$1; shift
    local program_link=${nuvelka_exe:-$root/usr/bin/nuvelka}
    (cd "$work/cwd" && run "$who" DISPLAY="$display" XAUTHORITY="$xauthority" QT_QPA_PLATFORM=xcb "$@" -- \
        "$program_link" > "$work/nuvelka.log" 2>&1) &
    app_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Nuvelka \[' | head -n 1) \
        || { cat "$work/nuvelka.log" >&2; fail "the main window did not appear"; }
}
# Waits for the program to end and checks that it ended cleanly.
await_end() {
    for _ in $(seq 100); do kill -0 "$app_pid" 2> /dev/null || break; sleep 0.1; done
    if kill -0 "$app_pid" 2> /dev/null; then
        cat "$work/nuvelka.log" >&2
        fail "nuvelka is still running after $1"
    fi
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [[ $status -eq 0 ]] || { cat "$work/nuvelka.log" >&2; fail "nuvelka ended with status $status after $1"; }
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
# Waits for a message box titled $1, answers it with Return.
answer_box() {
    local box
    box=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1) \
        || { cat "$work/nuvelka.log" >&2; fail "no message box \"$1\" after $2"; }
    xdotool windowactivate --sync "$box"
    xdotool key --clearmodifiers Return
}

settings="$home/.config/nuvelka/setting.ini"
# The close writes the user's setting.ini, the installed files stay as they were.
for how in close_with_alt_f4 destroy_window; do
    rm -f "$settings"
    start_window "$user" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
    [[ "$(xprop -id "$window" WM_CLASS)" == *"\"$wm_class\"" ]] \
        || fail "WM_CLASS $(xprop -id "$window" WM_CLASS) does not end in the desktop entry's $wm_class"
    "$how" "$window"
    await_end "$how"
    [[ -f "$settings" ]] || fail "$how did not write $settings"
    for key in Tousen List Left Top Sound; do
        grep -q "^$key=" "$settings" || fail "$settings lacks $key"
    done
    [[ "$(stat -c %U "$settings")" == "$user" ]] || fail "$settings does not belong to $user"
    unchanged "$how"
done

# Root's window starts from the newest shipped set and keeps its settings in
# root's own folder.
newest=$(cd "$data" && ls -- *.dat | sort | tail -n 1)
newest=${newest%.dat}
start_window root HOME="$root_home"
[[ "$(xdotool getwindowname "$window")" == "Nuvelka [$newest]" ]] \
    || fail "root's window chose $(xdotool getwindowname "$window"), not $newest"
close_with_alt_f4 "$window"
await_end "root's close"
[[ -f "$root_home/.config/nuvelka/setting.ini" ]] || fail "root's close did not write root's setting.ini"
unchanged "root's window"

# F1 without a launcher, and with one that finds no application, shows the
# error box; the window then closes normally.
mkdir -p "$work/no-launcher" "$work/failing-launcher"
printf '#!/bin/sh\nexit 3\n' > "$work/failing-launcher/xdg-open"
chmod 755 "$work/no-launcher" "$work/failing-launcher" "$work/failing-launcher/xdg-open"
for bin in no-launcher failing-launcher; do
    start_window "$user" HOME="$home" PATH="$work/$bin"
    xdotool windowactivate --sync "$window"
    xdotool key --clearmodifiers F1
    answer_box "エラー" "F1 with $bin"
    close_with_alt_f4 "$window"
    await_end "F1 with $bin"
done

# Each setting.ini that cannot be written: the close names it in the
# application's error box and the program ends.
locked_config="$work/locked-config"           # XDG_CONFIG_HOME owned by root
mkdir -p "$locked_config"
chmod 755 "$locked_config"
foreign_home="$work/foreign-home"              # setting.ini left by root
mkdir -p "$foreign_home/.config/nuvelka"
chown -R "$user:" "$foreign_home"
printf '[Files]\r\n' > "$foreign_home/.config/nuvelka/setting.ini"
chmod 644 "$foreign_home/.config/nuvelka/setting.ini"
portable="$work/portable"                      # a portable copy with a read-only setting.ini
mkdir -p "$portable"
cp -a "$program/." "$data/." "$root/usr/share/doc/nuvelka/Readme.txt" "$portable/"
touch "$portable/portable"
printf '[Files]\r\n' > "$portable/setting.ini"
chown -R "$user:" "$portable"
chmod 444 "$portable/setting.ini"
trap_case() {
    local name=$1; shift
    start_window "$user" "$@"
    close_with_alt_f4 "$window"
    answer_box "Nuvelka" "$name"
    await_end "$name"
    nuvelka_exe=""
}
trap_case "a root-owned XDG_CONFIG_HOME" HOME="$home" XDG_CONFIG_HOME="$locked_config"
[[ -z "$(ls -A "$locked_config")" ]] || fail "something was written into $locked_config"
trap_case "a root-owned setting.ini" HOME="$foreign_home"
[[ "$(cat "$foreign_home/.config/nuvelka/setting.ini")" == $'[Files]\r' ]] || fail "root's setting.ini changed"
nuvelka_exe="$portable/nuvelka"
trap_case "a read-only setting.ini in a portable folder" HOME="$home"
[[ "$(cat "$portable/setting.ini")" == $'[Files]\r' ]] || fail "the read-only setting.ini changed"
unchanged "the refused closes"

# The window and the command find the same settings and sets: those of the
# XDG folders when set to absolute paths, else under HOME, else under the
# password entry's home (nobody's does not exist: the built-in start, the
# newest shipped set, whose close then cannot be written).
first_prize() { awk '/^\[1\]/ { in1 = 1; next } /^\[/ { in1 = 0 } in1 && /^1=/ { sub(/\r$/, ""); print substr($0, 3); exit }' "$1"; }
mkdir -p "$work/cwd/relative/nuvelka"
printf '[Files]\r\nTousen=decoy\r\n' > "$work/cwd/relative/nuvelka/setting.ini"
xdg="$work/xdg"
agree_case() {
    local name=$1 config=$2 data_home=$3; shift 3
    local expected number
    rm -rf "$home/.config/nuvelka" "$home/.local/share/nuvelka" "$xdg"
    if [[ -n "$config" ]]; then
        mkdir -p "$config/nuvelka" "$data_home/nuvelka/sets"
        printf '[Files]\r\nTousen=mine-a\r\n' > "$config/nuvelka/setting.ini"
        printf '[1]\r\n1=111111\r\n' > "$data_home/nuvelka/sets/mine-a.dat"
        chown -R "$user:" "$home" "$work/xdg" 2> /dev/null || true
        expected=mine-a number=111111
    else
        expected=$newest number=$(first_prize "$data/$newest.dat")
    fi
    out=$(cd "$work/cwd" && run "$user" "$@" -- "$root/usr/bin/nuvelka-check" "$number") \
        || fail "$name: nuvelka-check failed"
    [[ "$out" == "$number"$'\t'1$'\t'0$'\t'* ]] || fail "$name: nuvelka-check did not use $expected: $out"
    start_window "$user" "$@"
    [[ "$(xdotool getwindowname "$window")" == "Nuvelka [$expected]" ]] \
        || fail "$name: the window chose $(xdotool getwindowname "$window"), not $expected"
    close_with_alt_f4 "$window"
    [[ -n "$config" ]] || answer_box "Nuvelka" "$name"
    await_end "$name"
}
mkdir -p "$xdg"
agree_case "HOME alone" "$home/.config" "$home/.local/share" HOME="$home"
agree_case "relative XDG_* ignored" "$home/.config" "$home/.local/share" HOME="$home" \
    XDG_CONFIG_HOME=relative XDG_DATA_HOME=relative
agree_case "absolute XDG_*" "$xdg/config" "$xdg/data" HOME="$home" \
    XDG_CONFIG_HOME="$xdg/config" XDG_DATA_HOME="$xdg/data"
agree_case "no HOME, absolute XDG_*" "$xdg/config" "$xdg/data" \
    XDG_CONFIG_HOME="$xdg/config" XDG_DATA_HOME="$xdg/data"
agree_case "no HOME, no XDG_*" "" ""
unchanged "the runs under each HOME and XDG_*"

echo "package-test: $deb passed"
