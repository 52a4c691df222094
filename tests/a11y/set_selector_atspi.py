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
import sys
import time

from atspi_support import SKIP, find_application, missing_prerequisite, portable_program, start, stop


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
    why = missing_prerequisite()
    if why:
        print(why)
        return SKIP
    import pyatspi
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    executable, sets = sys.argv[1], sys.argv[2:]
    chosen = os.path.splitext(os.path.basename(sets[-1]))[0]

    folder, program = portable_program(executable, {"setting.ini": ("[Files]\r\nTousen=%s\r\n" % chosen).encode("cp932")})
    for path in sets:
        shutil.copy(path, folder)
    process = start(program, folder)
    try:
        try:
            desktop = pyatspi.Registry.getDesktop(0)
        except Exception as error:  # no AT-SPI bus
            print("AT-SPI is not available: %s" % error)
            return SKIP
        app = find_application(desktop, process.pid, time.sleep)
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
        stop(process, folder)


if __name__ == "__main__":
    sys.exit(main())
