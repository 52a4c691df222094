"""What the AT-SPI checks share: their prerequisites, a portable program
folder of their own, finding the program on the AT-SPI bus, and cleaning up.
"""
import os
import shutil
import subprocess
import tempfile
import time

SKIP = 77  # CTest's "skipped"

LAUNCHERS = ["/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"]


def missing_prerequisite(commands=()):
    """Why the check cannot run at all, or None."""
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        return "pyatspi is not installed"
    if not any(os.path.exists(path) for path in LAUNCHERS):
        return "the AT-SPI bus launcher is not installed"
    for command in commands:
        if shutil.which(command) is None:
            return "%s is not installed" % command
    return None


def portable_program(executable, files):
    """Copies the program into a new portable folder with the given files
    (name -> bytes); gives the folder and the program's path there."""
    folder = tempfile.mkdtemp(prefix="nuvelka-atspi-")
    program = os.path.join(folder, "nuvelka")
    shutil.copy(executable, program)
    # Settings and sets beside the program, never the user's own.
    files = dict(files, portable=b"")
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)
    return folder, program


def start(program, folder):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb")
    return subprocess.Popen([program], cwd=folder, env=env)


def find_application(desktop, pid, wait, seconds=20):
    """The program's accessible application, or None when it does not
    appear; wait(seconds) lets time pass between looks."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        for i in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(i)
            try:
                if candidate is not None and candidate.get_process_id() == pid:
                    return candidate
            except Exception:
                pass
        wait(0.2)
    return None


def stop(process, folder):
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
    shutil.rmtree(folder, ignore_errors=True)
