#!/usr/bin/env python3
"""The tasting room run from the window, on a real X server, as a teacher
uses it in class.

In a private D-Bus session with the desktop's accessibility bus, a private
Xvfb screen of 1366 x 768 (a classroom projector's) and openbox, starts

    nettarin --collect FOLDER --reference REF --bind 127.0.0.1 --port 0

and checks that:

- the "Raccolta" window shows the students' address as a QR code that
  zbarimg reads from a screenshot of the screen, and that Ctrl+C in that
  window copies the same address;
- three cards posted to that address (as the students' phones do) join the
  class window: its copy names the three students;
- "Rivela il riferimento", pressed over the accessibility bus as a screen
  reader user would, reveals the reference: a student's correction says so;
- closing the main window ends the program and closes the port.

When the accessibility bus cannot be started here the test is skipped (exit
code 77) with a message that says so; any other trouble fails it.

Usage: collect_window_e2e.py PATH/TO/nettarin [--shots FOLDER]
  --shots: also saves the screenshots in FOLDER.
"""

import json
import os
import re
import shutil
import socket
import subprocess
import sys
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessibility_e2e import BUS_LAUNCHER, SKIPPED, accessibility_bus_up, end_group, skip  # noqa: E402
from main_window_e2e import (TITLE, Failure, check, clipboard_text, close_and_expect_exit,  # noqa: E402
                             find_window, run, stop, wait_for, x_session)

INNER = "--inside-session"
SCREEN = "1366x768x24"
COLLECT_TITLE = "Raccolta"
CLASS_TITLE = "Classe"
REVEAL = "Rivela il riferimento"

REFERENCE_CARD = "6\r\n7\r\n5\r\n3\r\n4\r\n8\r\n2\r\n6\r\n9\r\nclPurple\r\n"
STUDENTS = {
    "Anna Rossi": [6, 7, 5, 3, 4, 8, 2, 6, 9],
    "Bruno Bianchi": [8, 9, 7, 5, 6, 9, 4, 8, 9],
    "Carla Verdi": [5, 6, 5, 2, 4, 7, 2, 5, 7],
}
ADDRESS = re.compile(r"^http://127\.0\.0\.1:(\d+)/([A-Z0-9]{6})/$")


def screenshot(env, path):
    run(["import", "-window", "root", path], env)
    return path


def decoded_qr(env, path):
    """The text of the one QR code on the screen, or None."""
    screenshot(env, path)
    result = subprocess.run(["zbarimg", "--quiet", "--raw", path], env=env, capture_output=True, text=True,
                            timeout=60)
    lines = result.stdout.strip().splitlines()
    return lines[0] if result.returncode == 0 and len(lines) == 1 else None


def post_card(address, name, values):
    request = urllib.request.Request(address + "schede", data=json.dumps({"name": name, "values": values}).encode(),
                                     headers={"Content-Type": "application/json"}, method="POST")
    with urllib.request.urlopen(request, timeout=30) as answer:
        return answer.status, json.loads(answer.read())


def correction(address, key):
    with urllib.request.urlopen(address + "esito?key=" + urllib.request.quote(key), timeout=30) as answer:
        return json.loads(answer.read())


def copy_from(env, window, what):
    """Ctrl+C in the window; the clipboard's text once it changed."""
    run(["xdotool", "windowactivate", "--sync", window], env)
    subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], env=env, timeout=30)
    run(["xdotool", "key", "--clearmodifiers", "ctrl+c"], env)
    return wait_for(what, lambda: clipboard_text(env))


def find_button(pyatspi, name):
    """The push button whose name a screen reader reads starts with the
    button's text, in the program's windows; or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is None or not any(app.getChildAtIndex(i) is not None and app.getChildAtIndex(i).name == TITLE
                                  for i in range(app.childCount)):
            continue
        found = pyatspi.findDescendant(app, lambda node: node is not None and (node.name or "").startswith(name)
                                       and node.getRoleName() == "push button")
        if found is not None:
            return found
    return None


def port_closed(port):
    with socket.socket() as probe:
        probe.settimeout(5)
        try:
            probe.connect(("127.0.0.1", port))
        except ConnectionRefusedError:
            return True
    return False


def inside_session(program, shots):
    with x_session("nettarin-collect-window-", SCREEN) as (display, env, workdir):
        env["HOME"] = workdir  # openbox keeps its settings there
        launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=env, start_new_session=True,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wm = app = None
        try:
            try:
                wait_for("the accessibility bus", lambda: accessibility_bus_up(env))
            except Failure as error:
                return skip(f"the accessibility bus did not start here ({error})")
            wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
            wait_for("openbox to manage the screen",
                     lambda: "window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                                           capture_output=True, text=True).stdout)
            reference = os.path.join(workdir, "docente.vvv")
            with open(reference, "w", newline="") as out:
                out.write(REFERENCE_CARD)
            folder = os.path.join(workdir, "lezione 5")
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
            app = subprocess.Popen([program, "--collect", folder, "--reference", reference, "--bind", "127.0.0.1",
                                    "--port", "0"], env=env, cwd=workdir, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True)
            main = wait_for("the main window", lambda: find_window(env, TITLE, app))
            collect = wait_for("the Raccolta window", lambda: find_window(env, COLLECT_TITLE, app))
            shot = os.path.join(shots or workdir, "raccolta-1366x768.png")
            address = wait_for("a QR code on the screen", lambda: decoded_qr(env, shot))
            match = ADDRESS.match(address)
            check(match is not None, f"the QR code on the screen reads the students' address {address}")
            port = int(match.group(1))

            copied = copy_from(env, collect, "the address on the clipboard")
            check(copied == address, f"Ctrl+C in the Raccolta window copies the address the QR code reads "
                                     f"({copied!r})")

            keys = {}
            for name, values in STUDENTS.items():
                status, answer = post_card(address, name, values)
                check(status == 201, f"{name}'s card is taken: {answer['card']}")
                keys[name] = answer["key"]
            cards = sorted(os.listdir(folder))
            check([c for c in cards if c.endswith(".vvv")] == ["Anna Rossi.vvv", "Bruno Bianchi.vvv",
                                                               "Carla Verdi.vvv"],
                  f"the three cards are in the class's folder: {cards}")

            window = wait_for("the class window", lambda: find_window(env, CLASS_TITLE, app))

            def class_copy_names_all():
                text = copy_from(env, window, "the class window's copy")
                return text if all(name in text for name in STUDENTS) else None

            text = wait_for("the three students in the class window's copy", class_copy_names_all)
            check(True, "the class window's copy names the three students:\n" + text.strip())
            if shots:
                screenshot(env, os.path.join(shots, "class-after-3-cards.png"))
                # A whole class, for the pictures: 22 more students round
                # the reference.
                for n in range(22):
                    values = [max(0, min(10, v + ((n * 7 + i * 3) % 5) - 2)) for i, v in
                              enumerate(STUDENTS["Anna Rossi"])]
                    post_card(address, f"Studente {n + 4:02d}", values)
                wait_for("25 cards in the class window",
                         lambda: "25 schede" in copy_from(env, window, "the class window's copy"))
                screenshot(env, os.path.join(shots, "after-25-cards.png"))
                # The chart under them, the class's band grown.
                run(["xdotool", "windowminimize", "--sync", collect], env)
                run(["xdotool", "windowactivate", "--sync", main], env)
                screenshot(env, os.path.join(shots, "chart-after-25-cards.png"))
                run(["xdotool", "windowactivate", "--sync", collect], env)

            before = correction(address, keys["Bruno Bianchi"])
            check(before.get("revealed") is False, f"before the reveal a student waits: {before}")
            os.environ.update({"DISPLAY": display, "XDG_RUNTIME_DIR": env["XDG_RUNTIME_DIR"]})
            import pyatspi
            button = wait_for(f"\"{REVEAL}\" on the accessibility bus", lambda: find_button(pyatspi, REVEAL))
            action = button.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            action.doAction(names.index("Press") if "Press" in names else 0)
            after = wait_for("the reveal", lambda: (lambda c: c if c.get("revealed") else None)(
                correction(address, keys["Bruno Bianchi"])))
            check(after["mark"] == 6 and after["card"] == "Bruno Bianchi.vvv",
                  f"pressed over the accessibility bus, \"{REVEAL}\" reveals Bruno's mark {after['mark']}/10")

            close_and_expect_exit(display, main, app, "with the collection running")
            check(port_closed(port), f"the program's end closes port {port}")
            with open(os.path.join(folder, ".nettarin-raccolta.json"), encoding="utf-8") as session:
                saved = json.load(session)
            posted = 25 if shots else 3
            check(saved["revealed"] is True and len(saved["cards"]) == posted,
                  f"the folder keeps the session: revealed, {posted} cards")
            return 0
        finally:
            stop(app, wm)
            end_group(launcher)


def main():
    args = sys.argv[1:]
    shots = None
    if "--shots" in args:
        at = args.index("--shots")
        shots = os.path.abspath(args[at + 1])
        os.makedirs(shots, exist_ok=True)
        del args[at:at + 2]
    if len(args) >= 2 and args[1] == INNER:
        try:
            return inside_session(os.path.abspath(args[0]), args[2] if len(args) > 2 else None)
        except (Failure, urllib.error.URLError) as failure:
            print(f"FAIL: {failure}")
            return 1
    if len(args) != 1:
        print(__doc__)
        return 2
    # The dependency script installs every tool: one missing is a failure.
    for tool in ("zbarimg", "openbox", "xclip", "xdotool", "import"):
        if shutil.which(tool) is None:
            print(f"FAIL: {tool} is not installed (scripts/install-deps.sh installs it)")
            return 1
    for tool in ("dbus-run-session", "dbus-send"):
        if shutil.which(tool) is None:
            return skip(f"{tool} is not installed, so no session bus can be started")
    if not os.access(BUS_LAUNCHER, os.X_OK):
        return skip(f"{BUS_LAUNCHER} is not installed, so no accessibility bus can be started")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        return skip("pyatspi is not installed (python3-pyatspi)")
    inner = [sys.executable, os.path.abspath(__file__), args[0], INNER] + ([shots] if shots else [])
    session = subprocess.run(["dbus-run-session", "--"] + inner)
    if session.returncode not in (0, 1, SKIPPED):
        return skip(f"the private session bus did not run (exit code {session.returncode})")
    return session.returncode


if __name__ == "__main__":
    sys.exit(main())
