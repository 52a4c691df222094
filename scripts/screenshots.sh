#!/usr/bin/env bash
# Takes one screenshot of every window, in a light and a dark theme, on a
# virtual X display with openbox drawing the title bars, and writes them into
# docs/ (the README shows them).
#
# Usage:
#   scripts/screenshots.sh [BUILD_DIR]
#
#   BUILD_DIR  a build folder whose bin/ holds nuvelka and its program files;
#              without it, the program is built into build-screenshots/.
#
# Settings (environment):
#   NUVELKA_SHOT_DIR     where the pictures go (default: docs)
#   NUVELKA_SHOT_THEMES  "light dark" (default), or one of them
#   NUVELKA_SHOT_STYLE   a Qt style for both themes, e.g. Adwaita (default:
#                        Fusion; the dark theme is GTK's Adwaita:dark palette)
#   NUVELKA_SHOT_SCALE   QT_SCALE_FACTOR, e.g. 2 (default: 1)
#
# Files: screenshot-{tab1,tab2,tab3,results,editor,details,set-editor,about}.png for the
# light theme, the same names ending in -dark.png for the dark one.
# Needs: scripts/install-deps.sh --screenshots (xvfb, openbox, xdotool,
# imagemagick, the GTK platform theme). Runs without any interaction.
set -euo pipefail
cd "$(dirname "$0")/.."
# Window titles are Japanese: xdotool matches them in a UTF-8 locale only.
export LC_ALL=C.UTF-8

scripts/install-deps.sh --screenshots

build="${1:-}"
if [[ -z "$build" ]]; then
    build=build-screenshots
    cmake -S . -B "$build" -G Ninja -DNUVELKA_BUILD_TESTS=OFF -DNUVELKA_BUILD_BENCHMARKS=OFF > /dev/null
    cmake --build "$build" --target nuvelka nuvelka_program_files
fi
[[ -x "$build/bin/nuvelka" ]] || { echo "no program at $build/bin/nuvelka" >&2; exit 1; }

out="${NUVELKA_SHOT_DIR:-docs}"
mkdir -p "$out"
out=$(cd "$out" && pwd)
themes="${NUVELKA_SHOT_THEMES:-light dark}"
style="${NUVELKA_SHOT_STYLE:-Fusion}"
scale="${NUVELKA_SHOT_SCALE:-1}"

# A fixed place, so that the list path the pictures show stays the same.
work=/tmp/nuvelka-screenshots
rm -rf "$work"
mkdir -p "$work"
cleanup() {
    [[ -n "${app_pid:-}" ]] && kill "$app_pid" 2> /dev/null || true
    [[ -n "${wm_pid:-}" ]] && kill "$wm_pid" 2> /dev/null || true
    [[ -n "${x_pid:-}" ]] && kill "$x_pid" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A program folder of its own: the newest set chosen, and a name list with a
# few winners of that set for the batch check.
cp -r "$build/bin" "$work/program"
rm -f "$work/program/setting.ini"
set_name=$(cd "$work/program" && ls -- *.dat | LC_ALL=C sort | tail -n 1)
set_name="${set_name%.dat}"
list="$work/名簿.csv"
# Winners: the first number of each grade, completed to six digits.
winners=$(iconv -f CP932 -t UTF-8 "$work/program/$set_name.dat" | tr -d '\r' | awk '
    /^\[[0-9]+\]$/ { grade = substr($0, 2, length($0) - 2) }
    grade != "" && /^1=[0-9]+$/ { n = substr($0, 3); print substr("314159", 1, 6 - length(n)) n; grade = "" }')
names=(山田太郎 鈴木花子 佐藤一郎 田中次郎 高橋三郎 伊藤四郎 渡辺五郎 小林六郎)
{
    i=0
    for number in $winners 999990 999991; do
        printf '%s,%s\r\n' "${names[i % ${#names[@]}]}" "$number"
        i=$(( i + 1 ))
    done
} | iconv -f UTF-8 -t CP932 > "$list"
ini_text=$(printf '[Files]\r\nTousen=%s\r\nList=%s\r\n[Window]\r\nLeft=40\r\nTop=40\r\n' "$set_name" "$list")

# A display large enough for the scaled windows, and a window manager.
display_number=$(( 90 + RANDOM % 100 ))
while [[ -e "/tmp/.X${display_number}-lock" ]]; do display_number=$(( display_number + 1 )); done
export DISPLAY=":$display_number"
Xvfb "$DISPLAY" -screen 0 2048x1536x24 -nolisten tcp > /dev/null 2>&1 &
x_pid=$!
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
openbox --sm-disable > /dev/null 2>&1 &
wm_pid=$!
sleep 1

# Waits for a window whose title matches, and prints its id.
window() {
    timeout 15 xdotool search --sync --onlyvisible --name "$1" | head -n 1 || true
}

shot() {  # window id, file
    sleep 0.6
    import -window "$1" -frame "$2"
    echo "  $2"
}

# Opens a modal window from the main window, photographs it and closes it.
shoot_modal() {  # keys that open it (from the main window, or "-" for none), title pattern, file, key that closes it
    local keys=$1 title=$2 file=$3 close_key=$4
    if [[ "$keys" != - ]]; then
        xdotool windowactivate --sync "$main"
        # shellcheck disable=SC2086  # several keys, split on purpose
        xdotool key $keys
    fi
    local id
    id=$(window "$title")
    [[ -n "$id" ]] || { echo "no window matching $title appeared" >&2; exit 1; }
    shot "$id" "$file"
    xdotool key "$close_key"
    sleep 0.5
}

for theme in $themes; do
    suffix=""
    theme_env=(QT_STYLE_OVERRIDE="$style" QT_SCALE_FACTOR="$scale")
    if [[ "$theme" == dark ]]; then
        suffix="-dark"
        theme_env+=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
    fi
    echo "$theme theme ($style, scale $scale):"
    printf '%s' "$ini_text" | iconv -f UTF-8 -t CP932 > "$work/program/setting.ini"
    env "${theme_env[@]}" LANG=ja_JP.UTF-8 "$work/program/nuvelka" > "$work/log-$theme.txt" 2>&1 &
    app_pid=$!

    main=$(window '^Nuvelka')
    [[ -n "$main" ]] || { echo "the main window did not appear" >&2; cat "$work/log-$theme.txt" >&2; exit 1; }
    xdotool windowactivate --sync "$main"
    xdotool mousemove 0 0
    shot "$main" "$out/screenshot-tab1$suffix.png"

    xdotool key alt+x
    shot "$main" "$out/screenshot-tab2$suffix.png"

    # The tab switch put the focus on the browse button; Tab visits new,
    # edit and the batch check.
    xdotool key Tab Tab Tab space
    shoot_modal - '^確認結果$' "$out/screenshot-results$suffix.png" alt+F4
    shoot_modal alt+e '^リストエディタ' "$out/screenshot-editor$suffix.png" alt+F4

    xdotool windowactivate --sync "$main"
    xdotool key alt+c
    shot "$main" "$out/screenshot-tab3$suffix.png"

    # The focus is on the details button now.
    xdotool key space
    shoot_modal - "^$(printf '%s' "$set_name" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$" \
        "$out/screenshot-details$suffix.png" alt+F4
    # The chosen set, opened for editing.
    shoot_modal "alt+f e" '^当選番号の編集$' "$out/screenshot-set-editor$suffix.png" Escape
    shoot_modal "alt+h v" '^バージョン情報$' "$out/screenshot-about$suffix.png" alt+F4

    xdotool windowactivate --sync "$main"
    xdotool key alt+F4
    wait "$app_pid" || true
    app_pid=""
done
