#!/usr/bin/env python3
"""End-to-end test of the real nettarin program in a real X server.

Starts a private Xvfb, runs the program in it, finds its window with xdotool,
gives it the keyboard focus, types a wine and a dish with real key events and
reads the screen with ImageMagick to check the chart's pixels; then presses
Escape, which clears the wine and leaves the dish, and closes the window the
way a window manager does, expecting exit code 0. Then starts it again with
two cards as arguments and copies the chart with Ctrl+Shift+C.

Usage: main_window_e2e.py PATH/TO/nettarin [--save-screenshot FILE.png]
With --save-screenshot, the window with both profiles plotted is saved too.
"""

import argparse
import contextlib
import ctypes
import ctypes.util
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

TITLE = "Grafico abbinamento vino-cibo - ver. 1.03"
CLIENT_SIZE = (870, 660)

BUTTON_FACE = (212, 208, 200)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
PURPLE = (128, 0, 128)
OLIVE = (128, 128, 0)
HIGHLIGHT = (10, 36, 106)

# Wine 6 7 5 3 4 8 2 6 9 and food 3 6 2 0 5 1 0 4 10 7 0: the vertices of
# both polygons, in the window's client coordinates.
WINE_SCORES = ["6", "7", "5", "3", "4", "8", "2", "6", "9"]
FOOD_SCORES = ["3", "6", "2", "0", "5", "1", "0", "4", "10", "7", "0"]
WINE_VERTICES = [(351, 62), (518, 419), (443, 427), (243, 410), (115, 435), (308, 152)]
FOOD_VERTICES = [(358, 506), (306, 475), (244, 246), (541, 119), (527, 259)]

TIMEOUT = 20.0  # seconds for anything to show up on screen


class Failure(Exception):
    pass


def run(args, env, **kwargs):
    return subprocess.run(args, env=env, check=True, capture_output=True, text=True, timeout=30, **kwargs)


def wait_for(what, probe, timeout=TIMEOUT, interval=0.1):
    """Polls probe() until it returns a true value; returns that value."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        last = probe()
        if last:
            return last
        time.sleep(interval)
    raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")


def start_xvfb(screen="1280x800x24"):
    """A private X server on a display number it picks itself, its screen
    as given (width x height x depth)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + TIMEOUT
    while not number.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        ready, _, _ = select.select([read_end], [], [], max(0.0, remaining))
        if not ready:
            xvfb.kill()
            raise Failure("Xvfb did not report its display")
        chunk = os.read(read_end, 16)
        if not chunk:
            raise Failure("Xvfb exited before reporting its display")
        number += chunk
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


@contextlib.contextmanager
def x_session(prefix, screen="1280x800x24"):
    """A private X server and a scratch folder for one scenario: yields the
    display, the environment the program runs in and the folder; stops the
    server and removes the folder when the scenario ends, however it ends."""
    xvfb, display = start_xvfb(screen)
    workdir = tempfile.mkdtemp(prefix=prefix)
    env = {k: v for k, v in os.environ.items() if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XAUTHORITY")}
    env["DISPLAY"] = display
    env.setdefault("XDG_RUNTIME_DIR", workdir)
    try:
        wait_for("the X server", lambda: subprocess.run(["xdpyinfo"], env=env, capture_output=True).returncode == 0)
        yield display, env, workdir
    finally:
        xvfb.terminate()
        try:
            xvfb.wait(timeout=10)
        except subprocess.TimeoutExpired:
            xvfb.kill()
        shutil.rmtree(workdir, ignore_errors=True)


def stop(*processes):
    """Kills whatever a failed scenario left running."""
    for process in processes:
        if process and process.poll() is None:
            process.kill()
            process.wait()


def find_window(env, title, app=None):
    """The first visible window named `title` (the whole name, dots taken
    literally), or None. With `app`, fails when the program has exited."""
    if app is not None and app.poll() is not None:
        raise Failure(f"the program exited early with code {app.returncode}:\n{app.stdout.read()}")
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + title.replace(".", r"\.") + "$"],
                           env=env, capture_output=True, text=True, timeout=30).stdout.split()
    return found[0] if found else None


def clipboard(env, target=None):
    """What the clipboard holds, as bytes: as `target` (such as image/png)
    when given; empty when it holds nothing."""
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"] + (["-t", target] if target else []), env=env,
                            capture_output=True, timeout=30)
    return result.stdout if result.returncode == 0 else b""


def clipboard_text(env):
    return clipboard(env).decode("utf-8", "replace")


def wait_for_clipboard_text(env, what, accept):
    """Waits until accept() takes the clipboard's text and returns that text;
    a failure says what the clipboard holds."""
    def accepted():
        text = clipboard_text(env)
        return text if accept(text) else None

    try:
        return wait_for(what, accepted)
    except Failure as failure:
        raise Failure(f"{failure}; the clipboard holds {clipboard_text(env)!r}")


def close_and_expect_exit(display, window, app, when):
    """Closing the main window asks nothing and ends the program with exit
    code 0."""
    send_close_request(display, int(window))
    try:
        code = app.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure(f"the program did not end after its window was closed {when}")
    if code != 0:
        raise Failure(f"exit code {code} {when}; the program wrote:\n{app.stdout.read()}")
    print(f"ok: exit code 0 {when}")


class Screen:
    """Screenshots of the whole X screen, read as RGB pixels."""

    def __init__(self, env):
        self.env = env
        self.width = self.height = 0
        self.pixels = b""

    def grab(self):
        ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env, check=True,
                             capture_output=True, timeout=30).stdout
        self.width, self.height, self.pixels = parse_ppm(ppm)
        return self

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])


def parse_ppm(data):
    """Width, height and RGB bytes of a binary 8-bit PPM."""
    fields = []
    i = 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b"#":
            while data[i:i + 1] not in (b"\n", b""):
                i += 1
            continue
        start = i
        while not data[i:i + 1].isspace():
            i += 1
        fields.append(data[start:i])
    i += 1  # the single whitespace after the maximum value
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise Failure(f"unexpected screenshot format {fields[0]!r} / {fields[3]!r}")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[i:i + width * height * 3]


def near(actual, expected, tolerance=8):
    return all(abs(a - e) <= tolerance for a, e in zip(actual, expected))


def send_close_request(display, window):
    """Asks the window to close as a window manager's close button does."""
    libx11 = ctypes.util.find_library("X11")
    if not libx11:
        raise Failure("libX11 not found")
    x = ctypes.CDLL(libx11)
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]

    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        raise Failure(f"cannot open display {display}")
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    x.XSendEvent(dpy, window, 0, 0, ctypes.byref(event))
    x.XFlush(dpy)
    x.XCloseDisplay(dpy)


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("ok:", message)


def run_test(program, env, display, workdir, screenshot_path):
    app = subprocess.Popen([program], env=env, cwd=workdir, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           text=True)
    try:
        return drive(app, env, display, workdir, screenshot_path)
    finally:
        stop(app)


def drive(app, env, display, workdir, screenshot_path):
    window = wait_for("the main window", lambda: find_window(env, TITLE, app))
    geometry = dict(line.split("=", 1) for line in
                    run(["xdotool", "getwindowgeometry", "--shell", window], env).stdout.split())
    origin = (int(geometry["X"]), int(geometry["Y"]))
    size = (int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
    check(size == CLIENT_SIZE, f"client area {size[0]} x {size[1]} (expected 870 x 660)")

    screen = Screen(env)

    def pixel(x, y):
        return screen.at(origin[0] + x, origin[1] + y)

    # The first picture: the chart frame, the button-face background.
    wait_for("the chart to be painted", lambda: near(screen.grab() and pixel(30, 330), BLACK))
    check(near(pixel(45, 330), WHITE), "white between the outer rings")
    check(near(pixel(663, 300), BUTTON_FACE), "the window has the button-face colour beside the chart")
    check(not any(near(pixel(x, y), PURPLE) for x, y in WINE_VERTICES), "no wine polygon at start")

    # Focus the window: V1 takes the focus with its text selected, drawn in
    # the selection colour inside the field at (796, 20).
    run(["xdotool", "windowfocus", "--sync", window], env)
    wait_for("V1 to show its text selected",
             lambda: screen.grab() and any(near(pixel(x, y), HIGHLIGHT, 20)
                                           for x in range(798, 812) for y in range(24, 38)))
    print("ok: V1 has the focus with its whole text selected")

    # Type the wine, Tab through the wine clear button and colour, type the
    # dish. Each Tab into a field selects its text, so typing replaces it.
    keys = []
    for score in WINE_SCORES:
        keys += list(score) + ["Tab"]
    keys += ["Tab", "Tab"]  # BitBtn1, ColorComboBox1, then A1
    for score in FOOD_SCORES:
        keys += list(score) + ["Tab"]
    keys.pop()  # stay in A11
    run(["xdotool", "key", "--delay", "40"] + keys, env)

    def both_plotted():
        screen.grab()
        return (all(near(pixel(x, y), PURPLE) for x, y in WINE_VERTICES)
                and all(near(pixel(x, y), OLIVE) for x, y in FOOD_VERTICES))

    wait_for("the wine in purple and the dish in olive at their vertices", both_plotted)
    print("ok: the wine polygon is purple and the dish polygon olive at every vertex")
    if screenshot_path:
        run(["import", "-window", window, "-colors", "256", "PNG8:" + screenshot_path], env)
        print("saved", screenshot_path)

    save_wine_card(env, window, origin, workdir)

    # Escape in a food field clears the wine, never the food.
    run(["xdotool", "key", "Escape"], env)

    def wine_gone():
        screen.grab()
        return (not any(near(pixel(x, y), PURPLE) for x, y in WINE_VERTICES)
                and all(near(pixel(x, y), OLIVE) for x, y in FOOD_VERTICES))

    wait_for("Escape to clear the wine and keep the dish", wine_gone)
    print("ok: after Escape the wine polygon is gone and the dish polygon stays")

    check_information_dialog(env, display, window, origin, screen)
    check_evaluation_window(env, window, origin, screen)

    close_and_expect_exit(display, window, app, "after closing the window")
    return 0


def save_wine_card(env, window, origin, workdir):
    """Saves the wine card with the diskette button of the wine group (at 4, 40
    in the group, which is at 668, 4), typing a name without extension into
    the real save dialog, and checks the card's bytes."""
    card = os.path.join(workdir, "e2e-wine.vvv")
    run(["xdotool", "mousemove", str(origin[0] + 668 + 4 + 11), str(origin[1] + 4 + 40 + 11), "click", "1"], env)

    def dialog_up():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."], env=env,
                               capture_output=True, text=True, timeout=30).stdout.split()
        return [w for w in found if w != window]

    dialogs = wait_for("the save dialog", dialog_up)
    # Typing starts once the dialog holds the keyboard focus.
    wait_for("the save dialog to take the keyboard focus",
             lambda: run(["xdotool", "getwindowfocus"], env).stdout.strip() in dialogs)
    # The name box has the focus; the dialog adds the default extension.
    run(["xdotool", "type", "--delay", "20", os.path.join(workdir, "e2e-wine")], env)
    run(["xdotool", "key", "Return"], env)
    wait_for("the wine card to be written", lambda: os.path.exists(card) and os.path.getsize(card) > 0)
    with open(card, "rb") as f:
        data = f.read()
    expected = b"".join(s.encode() + b"\r\n" for s in WINE_SCORES) + b"clPurple\r\n"
    check(data == expected, f"the saved wine card holds {data!r} (expected {expected!r})")
    print("ok: the wine card saved through the real dialog holds the wine's exact bytes")
    # The card button takes no focus: the window gets it back, A11 still focused.
    wait_for("the save dialog to close", lambda: not dialog_up())
    run(["xdotool", "windowfocus", "--sync", window], env)


def check_information_dialog(env, display, window, origin, screen):
    """Opens the information dialog from the "informazioni" link (at 588, 0,
    71 x 16), checks where it shows and some of its pixels, checks that Escape
    leaves it open and Enter closes it, and that the main window gets the
    focus back. Then moves it, opens it again where it was left and closes it
    from the title bar."""
    def open_dialog():
        run(["xdotool", "mousemove", str(origin[0] + 600), str(origin[1] + 8), "click", "1"], env)
        return wait_for("the information dialog", find_dialog)

    def dialog_position(dialog):
        geometry = dict(line.split("=", 1) for line in
                        run(["xdotool", "getwindowgeometry", "--shell", dialog], env).stdout.split())
        return (int(geometry["X"]), int(geometry["Y"])), (int(geometry["WIDTH"]), int(geometry["HEIGHT"]))

    def focus_back():
        wait_for("the main window to get the focus back",
                 lambda: run(["xdotool", "getwindowfocus"], env).stdout.strip() == window)
        print("ok: the main window has the focus back")

    def find_dialog():
        return find_window(env, "Informazioni")

    dialog = open_dialog()
    at, size = dialog_position(dialog)
    check(size == (360, 516), f"information dialog client area {size[0]} x {size[1]} (expected 360 x 516)")
    screen.grab()
    centred = ((screen.width - 360) // 2, (screen.height - 516) // 2)
    check(at == centred, f"information dialog first shown at {at} (expected centred at {centred})")

    def dialog_pixel(x, y):
        return screen.at(at[0] + x, at[1] + y)

    def any_near(colour, xs, ys, tolerance):
        return any(near(dialog_pixel(x, y), colour, tolerance) for x in xs for y in ys)

    wait_for("the information dialog to be painted",
             lambda: screen.grab() and near(dialog_pixel(4, 8), (128, 128, 128)))
    check(near(dialog_pixel(2, 100), BUTTON_FACE), "the dialog has the button-face colour")
    check(near(dialog_pixel(5, 9), WHITE), "the panel's raised inner bevel inside its lowered outer one")
    check(near(dialog_pixel(12 + 15, 16), BLACK) and near(dialog_pixel(12 + 8, 16 + 16), (192, 192, 192)),
          "the program icon's black rim and silver screen on the panel")
    check(any_near((0, 0, 128), range(8, 353), range(52, 97), 40), "the credit lines are written in navy")
    check(any_near((0, 128, 0), range(144, 162), range(256, 274), 40), "the OK button shows its green tick")
    check(any_near(BLACK, range(162, 216), range(258, 274), 60), "the OK button shows its caption")
    focus = run(["xdotool", "getwindowfocus"], env).stdout.strip()
    check(focus == dialog, "the information dialog has the keyboard focus")

    run(["xdotool", "key", "Escape"], env)
    time.sleep(0.5)
    check(find_dialog() == dialog, "Escape leaves the information dialog open")

    moved_to = (100, 120)
    run(["xdotool", "windowmove", "--sync", dialog, str(moved_to[0]), str(moved_to[1])], env)
    run(["xdotool", "key", "Return"], env)
    wait_for("Enter to close the information dialog", lambda: find_dialog() is None)
    print("ok: Enter closes the information dialog")
    focus_back()

    dialog = open_dialog()
    at, _ = dialog_position(dialog)
    check(at == moved_to, f"the information dialog opens again at {at}, where it was left ({moved_to})")
    send_close_request(display, int(dialog))
    wait_for("the title bar's close to close the information dialog", lambda: find_dialog() is None)
    print("ok: the title bar's close closes the information dialog")
    focus_back()


def client_area(env, window):
    """Where the window's client area (left, top, width, height) lies on the
    screen, as xwininfo reports it (xdotool counts a frame's offset twice)."""
    info = {}
    for line in run(["xwininfo", "-id", window], env).stdout.splitlines():
        if ":" in line:
            key, value = line.split(":", 1)
            info[key.strip()] = value.strip()
    return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
            int(info["Width"]), int(info["Height"]))


def frame_of(env, window):
    """The window's frame (left, top, width, height) on the screen: its client
    area widened by the frame extents the window manager reports."""
    extents = run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], env).stdout
    if "=" not in extents:
        return None
    left, right, top, bottom = (int(v) for v in extents.split("=", 1)[1].split(","))
    x, y, width, height = client_area(env, window)
    return x - left, y - top, width + left + right, height + top + bottom


def check_centred_by_frame(env, window, what):
    """Waits for the window to settle, then checks that the centre of its
    frame lies within 2 pixels of the screen's centre."""
    width, height = (int(v) for v in run(["xdotool", "getdisplaygeometry"], env).stdout.split())
    last = [None]

    def centred():
        frame = frame_of(env, window)
        if not frame:
            return False
        last[0] = frame
        dx = frame[0] + frame[2] / 2 - width / 2
        dy = frame[1] + frame[3] / 2 - height / 2
        return abs(dx) <= 2 and abs(dy) <= 2

    try:
        wait_for(f"the {what} to be centred by its frame", centred, timeout=5)
    except Failure:
        raise Failure(f"the {what}'s frame {last[0]} is not centred on the {width} x {height} screen")
    frame = last[0]
    check(True, f"the {what}'s frame {frame[2]} x {frame[3]} at {frame[0]}, {frame[1]} is centred "
                f"on the {width} x {height} screen")


def check_frame_centring(program):
    """Under a window manager (openbox) the main window and the information
    dialog are centred by their frames, title bar included."""
    with x_session("nettarin-e2e-wm-") as (display, env, workdir):
        env["HOME"] = workdir  # openbox reads and writes its settings there
        wm = app = None
        try:
            wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
            wait_for("openbox to manage the screen",
                     lambda: "window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                                           capture_output=True, text=True).stdout)
            app = subprocess.Popen([program], env=env, cwd=workdir, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   text=True)
            window = wait_for("the main window under openbox", lambda: find_window(env, TITLE, app))
            check_centred_by_frame(env, window, "main window")

            # The "informazioni" link at 588, 0 (71 x 16).
            x, y, _, _ = client_area(env, window)
            run(["xdotool", "mousemove", str(x + 600), str(y + 8), "click", "1"], env)
            dialog = wait_for("the information dialog under openbox", lambda: find_window(env, "Informazioni", app))
            check_centred_by_frame(env, dialog, "information dialog")
            send_close_request(display, int(dialog))
            wait_for("the information dialog to close", lambda: find_window(env, "Informazioni", app) is None)

            close_and_expect_exit(display, window, app, "under openbox")
            return 0
        finally:
            stop(app, wm)


# The verdict of the worked example, as nettarin-pair prints it for cards
# named after the window's colours.
EVALUATION_TITLE = "Valutazione dell'abbinamento"
EXAMPLE_VERDICT = """Vino: Purple
Cibo: Olive
Livello: Poco armonico
Punteggio: 73/100

Sensazione     Cibo  Vino  Giudizio
Freschezza        4     7  Prevale il vino
  Freschezza eccessiva per il piatto: meglio un vino meno acido o sapido.
Struttura        10     8  Prevale il cibo
  Serve pi\u00f9 struttura: pi\u00f9 tannino o pi\u00f9 alcol.
Morbidezza        5     6  Equilibrio
Dolcezza          1     2  Equilibrio
Aromaticit\u00e0       6     6  Equilibrio
Persistenza       0     9  Prevale il vino
  Il vino \u00e8 pi\u00f9 persistente del piatto: ne copre il ricordo.

Avvertenze: nessuna
"""


def check_evaluation_window(env, window, origin, screen):
    """Types the worked example again (from A11: Tab to the food clear
    button, the food colour, then V1), opens the evaluation window from the
    "valutazione" link at the chart's top-left corner, copies the verdict
    with Ctrl+C and reads the clipboard with xclip; Escape then closes the
    window and leaves the wine on the chart."""
    keys = ["Tab", "Tab", "Tab"]
    for score in WINE_SCORES:
        keys += list(score) + ["Tab"]
    keys += ["Tab", "Tab"]
    for score in FOOD_SCORES:
        keys += list(score) + ["Tab"]
    keys.pop()
    run(["xdotool", "key", "--delay", "40"] + keys, env)

    run(["xdotool", "mousemove", str(origin[0] + 20), str(origin[1] + 7), "click", "1"], env)
    evaluation = wait_for("the evaluation window", lambda: find_window(env, EVALUATION_TITLE))
    print("ok: the valutazione link opens the evaluation window")
    run(["xdotool", "windowfocus", "--sync", evaluation], env)
    run(["xdotool", "key", "ctrl+c"], env)
    wait_for_clipboard_text(env, "the verdict on the clipboard", lambda text: text == EXAMPLE_VERDICT)
    print("ok: Ctrl+C puts the worked example's verdict on the clipboard as nettarin-pair prints it")

    run(["xdotool", "key", "Escape"], env)
    wait_for("Escape to close the evaluation window", lambda: find_window(env, EVALUATION_TITLE) is None)
    screen.grab()
    check(all(near(screen.at(origin[0] + x, origin[1] + y), PURPLE) for x, y in WINE_VERTICES),
          "Escape in the evaluation window closes it and leaves the wine on the chart")
    run(["xdotool", "windowfocus", "--sync", window], env)


# The worked example as the program writes its cards.
WINE_CARD = b"".join(score.encode() + b"\r\n" for score in WINE_SCORES) + b"clPurple\r\n"
FOOD_CARD = b"".join(score.encode() + b"\r\n" for score in FOOD_SCORES) + b"clOlive\r\n"


def check_cards_from_command_line(program):
    """Starts the program with a wine card and a dish card as arguments,
    checks both polygons on screen, then presses Ctrl+Shift+C and reads the
    clipboard's PNG with xclip: the chart at twice the density, 1320 x 1320,
    with the vertices (doubled) in the profiles' colours."""
    with x_session("nettarin-e2e-cards-") as (display, env, workdir):
        app = None
        try:
            for name, data in (("rosso.vvv", WINE_CARD), ("arrosto.aaa", FOOD_CARD)):
                with open(os.path.join(workdir, name), "wb") as f:
                    f.write(data)
            app = subprocess.Popen([program, "rosso.vvv", "arrosto.aaa"], env=env, cwd=workdir, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True)
            window = wait_for("the main window with two cards", lambda: find_window(env, TITLE, app))
            x, y, _, _ = client_area(env, window)
            screen = Screen(env)

            def both_plotted():
                screen.grab()
                return (all(near(screen.at(x + vx, y + vy), PURPLE) for vx, vy in WINE_VERTICES)
                        and all(near(screen.at(x + vx, y + vy), OLIVE) for vx, vy in FOOD_VERTICES))

            wait_for("the cards' wine in purple and dish in olive at their vertices", both_plotted)
            print("ok: the cards named on the command line are plotted at every vertex")

            run(["xdotool", "windowfocus", "--sync", window], env)
            run(["xdotool", "key", "ctrl+shift+c"], env)

            def clipboard_png():
                data = clipboard(env, "image/png")
                return data if data.startswith(b"\x89PNG") else None

            png = wait_for("the chart on the clipboard as image/png", clipboard_png)
            ppm = subprocess.run(["convert", "png:-", "-depth", "8", "ppm:-"], input=png, env=env, check=True,
                                 capture_output=True, timeout=30).stdout
            width, height, pixels = parse_ppm(ppm)
            check((width, height) == (1320, 1320), f"the copied chart is {width} x {height} (expected 1320 x 1320)")

            def copied(px, py):
                i = (py * width + px) * 3
                return tuple(pixels[i:i + 3])

            check(all(near(copied(2 * vx + 1, 2 * vy + 1), PURPLE) for vx, vy in WINE_VERTICES)
                  and all(near(copied(2 * vx + 1, 2 * vy + 1), OLIVE) for vx, vy in FOOD_VERTICES),
                  "the copied chart has the vertices, doubled, in purple and olive")
            targets = clipboard(env, "TARGETS").decode().split()
            check("image/svg+xml" in targets, f"the clipboard offers the SVG too ({' '.join(targets)})")

            close_and_expect_exit(display, window, app, "after the copy")
            return 0
        finally:
            stop(app)


# The class of the worked example: the teacher's card, then four students'.
CLASS_CARDS = [
    ("docente.vvv", "6 7 5 3 4 8 2 6 9"),
    ("anna.vvv", "6 7 4 3 5 8 2 6 8"),
    ("bruno.vvv", "8 9 7 5 6 9 4 8 9"),
    ("carla.vvv", "5 6 5 2 4 7 2 5 7"),
    ("dario.vvv", "2 7 0 3 9 4 2 6 3"),
]
# How the copied text of that class begins, and its mean mark.
CLASS_TEXT_START = 'Classe: 4 schede di vino\nRiferimento: docente.vvv\n\nCaratteristica     Media  Dev. std.  Mediana  Min  Max  Rif.  Corretti\nIntens. olfattiva    5,3        2,5      5,5    2    8     6       2/4  Disaccordo\nAcidità              7,3        1,3        7    6    9     7       3/4\nEffervescenza          4        2,9      4,5    0    7     5       2/4  Disaccordo\nSapidità             3,3        1,3        3    2    5     3       3/4\nTannicità              6        2,2      5,5    4    9     4       2/4  Disaccordo\nAlcolicità             7        2,2      7,5    4    9     8       3/4  Disaccordo\nDolcezza             2,5          1        2    2    4     2       3/4\nMorbidezza           6,3        1,3        6    5    8     6       3/4\nP.A.I.               6,8        2,6      7,5    3    9     9       2/4  Disaccordo\n\nScheda       Voto  Scarto medio  Lontani                                                          Segnalazioni\n'
CLASS_MEAN_MARK = "\nVoto medio della classe: 7,5/10\n"
CLASS_TITLE = "Classe"


def check_class_from_command_line(program):
    """Starts the program with --reference and four students' cards: the
    class window opens; Ctrl+C there puts the class's text on the clipboard,
    read back with xclip."""
    with x_session("nettarin-e2e-class-") as (display, env, workdir):
        app = None
        try:
            for name, scores in CLASS_CARDS:
                with open(os.path.join(workdir, name), "wb") as f:
                    f.write(b"".join(s.encode() + b"\r\n" for s in scores.split()) + b"clTeal\r\n")
            students = [name for name, _ in CLASS_CARDS[1:]]
            app = subprocess.Popen([program, "--reference", "docente.vvv"] + students, env=env, cwd=workdir,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            class_window = wait_for("the class window", lambda: find_window(env, CLASS_TITLE, app))
            print("ok: --reference with four cards opens the class window")
            run(["xdotool", "windowfocus", "--sync", class_window], env)
            run(["xdotool", "key", "ctrl+c"], env)
            text = wait_for_clipboard_text(env, "the class on the clipboard",
                                           lambda text: text.startswith(CLASS_TEXT_START))
            check(CLASS_MEAN_MARK in text and "dario.vvv  4,5/10" in text,
                  f"the copied class has the marks against the reference: {text!r}")
            print("ok: Ctrl+C in the class window copies the class as text")
            run(["xdotool", "key", "Escape"], env)
            wait_for("Escape to close the class window", lambda: find_window(env, CLASS_TITLE, app) is None)
            return 0
        finally:
            stop(app)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--save-screenshot", metavar="FILE")
    args = parser.parse_args()

    for tool in ("Xvfb", "xdotool", "import", "convert", "openbox", "xprop", "xwininfo", "xclip"):
        if not shutil.which(tool):
            print(f"{tool} is missing; install the project's dependencies with scripts/install-deps.sh",
                  file=sys.stderr)
            return 1

    program = os.path.abspath(args.program)
    screenshot = os.path.abspath(args.save_screenshot) if args.save_screenshot else None
    try:
        with x_session("nettarin-e2e-") as (display, env, workdir):
            code = run_test(program, env, display, workdir, screenshot)
        return (code or check_frame_centring(program) or check_cards_from_command_line(program)
                or check_class_from_command_line(program))
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
