#!/usr/bin/python3
"""Reads the main window's set selector over AT-SPI, as a screen reader does.

Usage: set_selector_atspi.py NUVELKA_EXECUTABLE SET_FILE...

Copies the program and the set files into a temporary program folder whose
setting.ini chooses the last set, starts the program there, and checks that
the selector's AT-SPI name is the chosen set and that it is labelled by
"使用する当選番号". Needs a display, a D-Bus session and the AT-SPI bus;
exits with 77 (skipped) when AT-SPI cannot be reached at all.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


def find(accessible, predicate, depth=0):
    if accessible is None or depth > 40:
        return None
    if predicate(accessible):
        return accessible
    for i in range(accessible.childCount):
        found = find(accessible.getChildAtIndex(i), predicate, depth + 1)
        if found is not None:
            return found
    return None


def main():
    try:
        import pyatspi
    except ImportError:
        print("pyatspi is not installed")
        return SKIP
    launchers = ["/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"]
    if not any(os.path.exists(path) for path in launchers):
        print("the AT-SPI bus launcher is not installed")
        return SKIP
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    executable, sets = sys.argv[1], sys.argv[2:]
    chosen = os.path.splitext(os.path.basename(sets[-1]))[0]

    folder = tempfile.mkdtemp(prefix="nuvelka-atspi-")
    program = os.path.join(folder, "nuvelka")
    shutil.copy(executable, program)
    for path in sets:
        shutil.copy(path, folder)
    # A portable folder: settings and sets beside the program.
    open(os.path.join(folder, "portable"), "wb").close()
    with open(os.path.join(folder, "setting.ini"), "wb") as ini:
        ini.write(("[Files]\r\nTousen=%s\r\n" % chosen).encode("cp932"))

    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb")
    process = subprocess.Popen([program], cwd=folder, env=env)
    try:
        try:
            desktop = pyatspi.Registry.getDesktop(0)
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
                time.sleep(0.2)
        if app is None:
            print("FAIL: the program did not appear on the AT-SPI bus")
            return 1

        combo = None
        deadline = time.time() + 10
        while time.time() < deadline and combo is None:
            combo = find(app, lambda a: a.getRole() == pyatspi.ROLE_COMBO_BOX)
            if combo is None:
                time.sleep(0.2)
        if combo is None:
            print("FAIL: no combo box in the program's accessible tree")
            return 1

        failures = []
        if combo.name != chosen:
            failures.append("combo box name %r, expected the chosen set %r" % (combo.name, chosen))
        labels = []
        for relation in combo.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                labels += [relation.getTarget(i).name for i in range(relation.getNTargets())]
        if "使用する当選番号" not in labels:
            failures.append("labelled by %r, expected 使用する当選番号" % labels)
        for failure in failures:
            print("FAIL: " + failure)
        if not failures:
            print("ok: name %r, labelled by %r" % (combo.name, labels))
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
