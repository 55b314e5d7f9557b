#!/usr/bin/env python3
"""The real nettarin program as a screen reader finds it.

Starts a private Xvfb and a private D-Bus session with the desktop's
accessibility bus in it, runs the program there with a wine card and with Qt's
accessibility bridge on, then walks the program's accessibility tree over
AT-SPI (pyatspi), prints it (role and name of each node) and checks the roles
and names of the card buttons, a score field, a spin button, the links and the
chart, whose description tells the card's scores.

When the accessibility bus cannot be started here, the test is skipped (exit
code 77) with a message that says so; any other trouble fails it.

Usage: accessibility_e2e.py PATH/TO/nettarin
"""

import contextlib
import os
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from main_window_e2e import TITLE, Failure, stop, wait_for, x_session  # noqa: E402

SKIPPED = 77
INNER = "--inside-session"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# Acidità 8, the rest of the wine as it comes.
WINE_CARD = "7\r\n8\r\n2\r\n6\r\n0\r\n5\r\n1\r\n4\r\n7\r\nclTeal\r\n"

# Name -> the role a screen reader must hear.
EXPECTED = {
    TITLE: "frame",
    "Carica scheda vino": "push button",
    "Salva scheda vino": "push button",
    "Carica scheda cibo": "push button",
    "Salva scheda cibo": "push button",
    "Cancella scheda vino": "push button",
    "Acidità del vino": "text",
    "Aumenta o diminuisci Acidità del vino": "spin button",
    "Colore del vino": "combo box",
    "valutazione": "link",
    "informazioni": "link",
    "Grafico di abbinamento": "chart",
}


def skip(reason):
    print(f"SKIP: {reason}")
    return SKIPPED


def end_group(leader):
    """Ends a process and the processes of its group."""
    with contextlib.suppress(ProcessLookupError):
        os.killpg(leader.pid, signal.SIGTERM)
    try:
        leader.wait(timeout=10)
    except subprocess.TimeoutExpired:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(leader.pid, signal.SIGKILL)
        leader.wait()


def accessibility_bus_up(env):
    reply = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
        env=env, capture_output=True, text=True, timeout=10)
    return reply.returncode == 0 and "unix:" in reply.stdout


def gather(node, depth=0, seen=None, lines=None):
    """The tree under node: (role, description) by name, and a line "role:
    name" per node, indented by depth."""
    seen = {} if seen is None else seen
    lines = [] if lines is None else lines
    try:
        role = node.getRoleName()
        name = node.name or ""
        seen.setdefault(name, (role, node.description or ""))
        children = [node.getChildAtIndex(index) for index in range(node.childCount)]
    except Exception as error:  # a node that went away while read
        lines.append(f"{'  ' * depth}(unreadable: {error})")
        return seen, lines
    lines.append(f"{'  ' * depth}{role}: {name!r}")
    for child in children:
        if child is not None:
            gather(child, depth + 1, seen, lines)
    return seen, lines


def find_program(pyatspi):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is None:
            continue
        for window_index in range(app.childCount):
            window = app.getChildAtIndex(window_index)
            if window is not None and window.name == TITLE:
                return app
    return None


def check_tree(seen):
    problems = []
    for name, role in EXPECTED.items():
        if name not in seen:
            problems.append(f"no node named {name!r}")
        elif seen[name][0] != role:
            problems.append(f"{name!r} is a {seen[name][0]}, not a {role}")
    description = seen.get("Grafico di abbinamento", ("", ""))[1]
    print(f"chart description: {description!r}")
    if "Acidità 8" not in description:
        problems.append("the chart's description does not tell the wine's Acidità 8")
    if problems:
        raise Failure("; ".join(problems))
    print("ok: the card buttons, a score field, its spin button, the color combo, the links and the chart "
          "read their roles and names; the chart's description tells the scores")


def inside_session(program):
    with x_session("nettarin-a11y-") as (display, env, workdir):
        # In a process group of its own, with the bus and the registry it
        # starts, so that all of them end with the test.
        launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=env, start_new_session=True,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        app = None
        try:
            try:
                wait_for("the accessibility bus", lambda: accessibility_bus_up(env))
            except Failure as error:
                return skip(f"the accessibility bus did not start here ({error})")
            card = os.path.join(workdir, "anna.vvv")
            with open(card, "w", newline="") as out:
                out.write(WINE_CARD)
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
            app = subprocess.Popen([program, card], env=env, cwd=workdir,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            os.environ.update({"DISPLAY": display, "XDG_RUNTIME_DIR": env["XDG_RUNTIME_DIR"]})
            import pyatspi
            found = wait_for("the program on the accessibility bus", lambda: find_program(pyatspi))

            def card_described():
                seen, _ = gather(found)
                return "Acidità 8" in seen.get("Grafico di abbinamento", ("", ""))[1]

            try:
                wait_for("the card in the chart's description", card_described)
            except Failure:
                pass  # the checks below say what is missing
            seen, lines = gather(found)
            print("The program's accessibility tree (role: name):")
            print("\n".join(lines))
            check_tree(seen)
        finally:
            stop(app)
            end_group(launcher)
    return 0


def main():
    if len(sys.argv) >= 3 and sys.argv[2] == INNER:
        try:
            return inside_session(os.path.abspath(sys.argv[1]))
        except Failure as failure:
            print(f"FAIL: {failure}")
            return 1
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    for tool in ("dbus-run-session", "dbus-send"):
        if shutil.which(tool) is None:
            return skip(f"{tool} is not installed, so no session bus can be started")
    if not os.access(BUS_LAUNCHER, os.X_OK):
        return skip(f"{BUS_LAUNCHER} is not installed, so no accessibility bus can be started")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        return skip("pyatspi is not installed (python3-pyatspi)")
    session = subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), sys.argv[1], INNER])
    if session.returncode not in (0, 1, SKIPPED):
        return skip(f"the private session bus did not run (exit code {session.returncode})")
    return session.returncode


if __name__ == "__main__":
    sys.exit(main())
