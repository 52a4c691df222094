#!/usr/bin/env bash
# The Windows installer as a user runs it, under Wine on a virtual display:
# a silent install into Program Files; the installed nuvelka-check gives the
# same verdicts and results bytes as the Linux one; nuvelka.exe starts, draws
# its window (a screenshot is kept) and closes, writing its settings under
# %APPDATA% and nothing into Program Files; the silent uninstall removes the
# program and leaves the user's files.
#
#   tests/windows/installed_program.sh INSTALLER LINUX_NUVELKA_CHECK WORK_DIR
set -euo pipefail
installer=$(realpath "$1")
linux_check=$(realpath "$2")
work=$3
root=$(cd "$(dirname "$0")/../.." && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
wine wineboot -u > /dev/null 2>&1
wineserver -w

# Installs with the installer's defaults, silently.
wine "$installer" /S
wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/Nuvelka"
for file in nuvelka.exe nuvelka-check.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
        libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll tousen.wav Readme.txt help/index.html \
        "2025年(令和7年).dat" Uninstall.exe; do
    [[ -f "$installed/$file" ]] || fail "not installed: $file"
done
[[ ! -e "$installed/portable" ]] || fail "the installed folder is marked portable"
before=$(cd "$installed" && find . -type f -printf '%p %s %T@\n' | sort)

# The same answers as on Linux, byte for byte: single numbers and a CP932 list.
set_name="2025年(令和7年)"
numbers=(176357 002832 123486 071632 999999 86 32)
windows_check=(wine "C:\\Program Files\\Nuvelka\\nuvelka-check.exe")
"${windows_check[@]}" --set "$set_name" "${numbers[@]}" > "$work/windows-numbers.txt"
"$linux_check" --set "$root/data/program/$set_name.dat" "${numbers[@]}" > "$work/linux-numbers.txt"
cmp "$work/windows-numbers.txt" "$work/linux-numbers.txt" || fail "single numbers differ from Linux"
[[ -s "$work/linux-numbers.txt" ]] || fail "no answers for single numbers"

printf '%s\r\n' "山田太郎,176357" "佐藤花子,002832" "鈴木一郎,123486" "高橋,071632" "田中,999999" "伊藤,12" |
    iconv -f UTF-8 -t CP932 > "$work/list.csv"
(cd "$work" && "${windows_check[@]}" --set "$set_name" --list list.csv --output windows-results.txt \
    > windows-list.txt)
(cd "$work" && "$linux_check" --set "$root/data/program/$set_name.dat" --list list.csv --output linux-results.txt \
    > linux-list.txt)
cmp "$work/windows-list.txt" "$work/linux-list.txt" || fail "the list's tally differs from Linux"
cmp "$work/windows-results.txt" "$work/linux-results.txt" || fail "the results file differs from Linux"

# The window: starts, shows, closes on Alt+F4 with exit status 0. The Wine
# session of the commands above has no display: it ends first.
wineserver -k || true
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -euo pipefail
    wine "C:\\Program Files\\Nuvelka\\nuvelka.exe" &
    program=$!
    window=
    # The first window program in a new prefix also starts the Wine desktop.
    for _ in $(seq 180); do
        window=$(xdotool search --name "^Nuvelka \\[" 2>/dev/null | head -n 1) && [[ -n $window ]] && break
        sleep 0.5
    done
    [[ -n $window ]] || { echo "FAIL: no main window" >&2; kill $program; exit 1; }
    sleep 2
    import -window root "$1/window.png"
    # No window manager: focus it directly, then press the keys.
    xdotool windowfocus --sync "$window"
    xdotool key alt+F4
    for _ in $(seq 40); do
        kill -0 $program 2>/dev/null || break
        sleep 0.5
    done
    if kill -0 $program 2>/dev/null; then echo "FAIL: Alt+F4 did not close the program" >&2; kill $program; exit 1; fi
    wait $program
' _ "$work" || fail "the window program did not start and close"
[[ $(identify -format '%k' "$work/window.png") -gt 16 ]] || fail "the screen stayed blank"
settings=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/Nuvelka/setting.ini' | head -n 1)
[[ -n $settings ]] || fail "no setting.ini under %APPDATA%\\Nuvelka after closing"
after=$(cd "$installed" && find . -type f -printf '%p %s %T@\n' | sort)
[[ "$before" == "$after" ]] || fail "Program Files changed while the program ran"

wine "C:\\Program Files\\Nuvelka\\Uninstall.exe" /S
wineserver -w
for _ in $(seq 30); do
    [[ -e "$installed/nuvelka.exe" ]] || break
    sleep 1
done
[[ ! -e "$installed/nuvelka.exe" ]] || fail "the uninstaller left the program"
[[ -f "$settings" ]] || fail "the uninstaller removed the user's settings"
wineserver -k || true
echo "installed program: all checks passed (screenshot: $work/window.png)"
