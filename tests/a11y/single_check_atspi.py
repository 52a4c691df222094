#!/usr/bin/python3
"""Reads the first tab's verdicts over AT-SPI, as a screen reader hears them.

Usage: single_check_atspi.py NUVELKA_EXECUTABLE

Starts the program in a temporary program folder with a set in which every
verdict can be reached, types postcard numbers with xdotool, and checks for
each verdict (loss, the win of each grade, the possible-win prompt of each
grade, and the way back from the upper box) that the status bar announces
it by a change of its name, that the status bar is named by it, and that the
box holding the focus carries it as its description. Needs a display, a
D-Bus session, the AT-SPI bus and xdotool; exits with 77 (skipped) when
AT-SPI or xdotool cannot be used at all.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77

# Grade 1 ends in 56, 2 in 71, 3 in 82, 4 in 93, 5 in 04, 6 in 01 (each a
# longer number); 13 to 16 are two-digit numbers of grades 3 to 6.
SET_FILE = ("[1]\r\n1=123456\r\n[2]\r\n1=45671\r\n[3]\r\n1=6782\r\n2=13\r\n[4]\r\n1=793\r\n2=14\r\n"
            "[5]\r\n1=8904\r\n2=15\r\n[6]\r\n1=901\r\n2=16\r\n")

LOWER = "下2桁"
UPPER = "上4桁"
LOSS = "残念。はずれです。"


def win(label):
    return "おめでとうございます！%sが当選しました。" % label


def possible(grade):
    return "%d等の可能性あり。残りの4桁を入力してください。" % grade


# (keys typed, the verdict, the box that then has the focus)
STEPS = [
    ("99", LOSS, LOWER),
    ("13", win("3等"), LOWER),
    ("14", win("4等"), LOWER),
    ("15", win("年賀オリジナル賞"), LOWER),
    ("16", win("C組限定賞"), LOWER),
    ("56", possible(1), UPPER),
    ("1234", win("1等"), LOWER),
    ("71", possible(2), UPPER),
    ("3456", win("2等"), LOWER),
    ("82", possible(3), UPPER),
    ("0000", LOSS, LOWER),
    ("93", possible(4), UPPER),
    ("Escape", "下2桁を入力してください。", LOWER),
    ("04", possible(5), UPPER),
    ("1289", win("年賀オリジナル賞"), LOWER),
    ("01", possible(6), UPPER),
    ("0009", win("C組限定賞"), LOWER),
]


def find_all(accessible, predicate, found, depth=0):
    if accessible is None or depth > 40:
        return found
    if predicate(accessible):
        found.append(accessible)
    for i in range(accessible.childCount):
        find_all(accessible.getChildAtIndex(i), predicate, found, depth + 1)
    return found


def fresh(accessible):
    try:
        accessible.clear_cache()
    except Exception:
        pass
    return accessible


def main():
    try:
        import pyatspi
        from gi.repository import GLib
    except ImportError:
        print("pyatspi is not installed")
        return SKIP
    launchers = ["/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"]
    if not any(os.path.exists(path) for path in launchers):
        print("the AT-SPI bus launcher is not installed")
        return SKIP
    if shutil.which("xdotool") is None:
        print("xdotool is not installed")
        return SKIP
    if len(sys.argv) != 2:
        print(__doc__)
        return 2

    folder = tempfile.mkdtemp(prefix="nuvelka-atspi-")
    program = os.path.join(folder, "nuvelka")
    shutil.copy(sys.argv[1], program)
    with open(os.path.join(folder, "atspi.dat"), "wb") as dat:
        dat.write(SET_FILE.encode("cp932"))
    with open(os.path.join(folder, "setting.ini"), "wb") as ini:
        ini.write("[Files]\r\nTousen=atspi\r\n[Setting]\r\nSound=0\r\n".encode("cp932"))

    context = GLib.MainContext.default()
    announced = []

    # The name the status bar has when the change reaches the listener, as a
    # screen reader reads it then.
    def on_name_changed(event):
        try:
            if event.source.getRole() == pyatspi.ROLE_STATUS_BAR:
                announced.append(fresh(event.source).name)
        except Exception:
            pass

    def pump(seconds):
        end = time.time() + seconds
        while time.time() < end:
            while context.pending():
                context.iteration(False)
            time.sleep(0.02)

    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb")
    process = subprocess.Popen([program], cwd=folder, env=env)
    try:
        try:
            desktop = pyatspi.Registry.getDesktop(0)
            pyatspi.Registry.registerEventListener(on_name_changed, "object:property-change:accessible-name")
        except Exception as error:  # no AT-SPI bus
            print("AT-SPI is not available: %s" % error)
            return SKIP
        app = None
        deadline = time.time() + 20
        while time.time() < deadline and app is None:
            for i in range(desktop.childCount):
                candidate = desktop.getChildAtIndex(i)
                try:
                    if candidate is not None and candidate.get_process_id() == process.pid:
                        app = candidate
                except Exception:
                    pass
            if app is None:
                pump(0.2)
        if app is None:
            print("FAIL: the program did not appear on the AT-SPI bus")
            return 1

        status_bar, boxes = None, {}
        deadline = time.time() + 10
        while time.time() < deadline and (status_bar is None or len(boxes) < 2):
            bars = find_all(app, lambda a: a.getRole() == pyatspi.ROLE_STATUS_BAR, [])
            status_bar = bars[0] if len(bars) == 1 else None
            edits = find_all(app, lambda a: a.name in (LOWER, UPPER) and a.getRole() in (
                pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT, pyatspi.ROLE_EDITBAR), [])
            boxes = {edit.name: edit for edit in edits}
            pump(0.2)
        if status_bar is None or len(boxes) < 2:
            print("FAIL: expected one status bar and the boxes %s and %s, found %r and %r"
                  % (LOWER, UPPER, status_bar, sorted(boxes)))
            return 1

        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(process.pid)],
                                capture_output=True, text=True, timeout=20).stdout.split()
        if not window:
            print("FAIL: the program's window was not found")
            return 1
        subprocess.run(["xdotool", "windowfocus", "--sync", window[-1]], timeout=20, check=False)
        pump(0.5)

        failures = []
        for keys, verdict, focus in STEPS:
            del announced[:]
            if keys == "Escape":
                subprocess.run(["xdotool", "key", "Escape"], timeout=20, check=True)
            else:
                subprocess.run(["xdotool", "type", "--delay", "60", keys], timeout=20, check=True)
            deadline = time.time() + 5
            while time.time() < deadline and verdict not in announced:
                pump(0.1)
            pump(0.2)
            step = "%s -> %s" % (keys, verdict)
            if verdict not in announced:
                failures.append("%s: not announced by the status bar (announced %r)" % (step, announced))
            name = fresh(status_bar).name
            if name != verdict:
                failures.append("%s: status bar named %r" % (step, name))
            focused = [box for box in boxes.values() if fresh(box).getState().contains(pyatspi.STATE_FOCUSED)]
            if [box.name for box in focused] != [focus]:
                failures.append("%s: focus on %r, expected %s" % (step, [box.name for box in focused], focus))
            elif focused[0].description != verdict:
                failures.append("%s: %s described as %r" % (step, focus, focused[0].description))
        for failure in failures:
            print("FAIL: " + failure)
        if not failures:
            print("ok: %d verdicts announced and described" % len(STEPS))
        return 1 if failures else 0
    finally:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
