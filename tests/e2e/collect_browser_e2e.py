#!/usr/bin/env python3
"""The tasting room in a real browser, as a class uses it.

Starts the real `nettarin-class --collect` on loopback with a reference card,
reads the student and teacher addresses from its first two lines, then drives
Debian's headless Chromium at a phone's size (360 x 740):

- with scripts on, a student fills the page by its labels, sends, sees
  "Scheda inviata", finds the card on disk, corrects a value and sends again
  (still one card, holding the new value);
- with scripts off, a second student's form post is answered by a page that
  says "Scheda inviata", keeps the form filled with the key so that a
  correction replaces the same card; a name of spaces gets the server's
  sentence in an alert with what was typed kept;
- the teacher's page (1366 x 768) counts the cards and lists the names,
  newest first; its "Rivela il riferimento" reveals the reference;
- the first student's page then shows the mark, each field's verdict, the
  flags and the chart.

Any difference fails the test with what was expected and what was found.

Usage: collect_browser_e2e.py PATH/TO/nettarin-class [--shots FOLDER]
  --shots: also saves the screenshots of the pages in FOLDER.
"""

import json
import os
import pathlib
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
TIMEOUT = 30

TITLE = "Barolo 2019 – lezione 5"
# The class's worked example: the teacher's reference and two students.
REFERENCE = [6, 7, 5, 3, 4, 8, 2, 6, 9]
BRUNO = [8, 9, 7, 5, 6, 9, 4, 8, 9]
CARLA = [5, 6, 5, 2, 4, 7, 2, 5, 7]
CAPTIONS = ["Intens. olfattiva", "Acidità", "Effervescenza", "Sapidità", "Tannicità",
            "Alcolicità", "Dolcezza", "Morbidezza", "P.A.I."]
# Bruno against the reference: gaps 2 2 2 2 2 1 2 2 0, earned 5.5 of 9.
BRUNO_VERDICTS = ["Vicino", "Vicino", "Vicino", "Vicino", "Vicino", "Corretto", "Vicino", "Vicino", "Corretto"]
BRUNO_MARK = "6/10"
BRUNO_FLAGS = ["Punteggi alti"]
# Bruno's 6 and Carla's 9,5 (earned 8.5 of 9).
CLASS_MEAN_MARK = "Media della classe: 7,8/10."


class Failure(Exception):
    pass


def expect(what, actual, expected):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, found {actual!r}")
    print(f"ok: {what}: {actual!r}")


def wait_for(what, probe, timeout=TIMEOUT, interval=0.2):
    """Polls probe() until it returns a true value; returns that value."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        try:
            last = probe()
        except WebDriverException:
            last = None
        if last:
            return last
        time.sleep(interval)
    raise Failure(f"timed out after {timeout} s waiting for {what} (last seen: {last!r})")


class Server:
    """nettarin-class --collect on 127.0.0.1 and a free port."""

    def __init__(self, program, folder, reference):
        self.process = subprocess.Popen(
            [program, "--collect", str(folder), "--bind", "127.0.0.1", "--port", "0",
             "--reference", str(reference), "--title", TITLE],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, encoding="utf-8")
        self.lines = []
        self.ready = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()
        if not self.ready.wait(TIMEOUT):
            self.stop()
            raise Failure(f"the server printed no addresses: {self.lines!r} {self.process.stderr.read()!r}")
        self.student, self.teacher = self.lines[0], self.lines[1]
        print(f"student address: {self.student}\nteacher address: {self.teacher}")

    def _read(self):
        for line in self.process.stdout:
            self.lines.append(line.rstrip("\n"))
            if len(self.lines) == 2:
                self.ready.set()
        self.ready.set()

    def post(self, action):
        request = urllib.request.Request(f"{self.teacher}/{action}", data=b"", method="POST")
        with urllib.request.urlopen(request, timeout=TIMEOUT) as answer:
            return json.loads(answer.read().decode("utf-8"))

    def refusal(self, body):
        """The error sentence the card API answers to this JSON body."""
        request = urllib.request.Request(f"{self.student}schede", data=json.dumps(body).encode("utf-8"),
                                         headers={"Content-Type": "application/json"}, method="POST")
        try:
            with urllib.request.urlopen(request, timeout=TIMEOUT) as answer:
                raise Failure(f"the server took {body!r}: {answer.read()!r}")
        except urllib.error.HTTPError as error:
            return json.loads(error.read().decode("utf-8"))["error"]

    def correction(self, key):
        with urllib.request.urlopen(f"{self.student}esito?key={urllib.parse.quote(key)}", timeout=TIMEOUT) as answer:
            return json.loads(answer.read().decode("utf-8"))

    def chart_width(self, address):
        """The width in pixels of the SVG chart served at this address."""
        with urllib.request.urlopen(address, timeout=TIMEOUT) as answer:
            svg = answer.read().decode("utf-8")
        found = re.search(r'<svg[^>]*\sviewBox="[-0-9.]+ [-0-9.]+ ([0-9.]+)', svg)
        return round(float(found.group(1))) if found else svg[:200]

    def state(self):
        with urllib.request.urlopen(f"{self.teacher}/stato", timeout=TIMEOUT) as answer:
            return json.loads(answer.read().decode("utf-8"))

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return None


def browser(width, height, scripts=True):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ["--headless=new", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
                     "--lang=it", f"--window-size={width},{height}"]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    if not scripts:
        options.add_experimental_option("prefs", {"profile.managed_default_content_settings.javascript": 2})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    # The page's viewport, not the window's, is the phone's screen.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 600})
    return driver


def field(driver, caption):
    """The input that the label with this text names."""
    label = driver.find_element(By.XPATH, f'//label[normalize-space()="{caption}"]')
    return driver.find_element(By.ID, label.get_attribute("for"))


def fill(driver, name, values):
    for caption, text in [("Nome e cognome", name)] + list(zip(CAPTIONS, [str(v) for v in values])):
        box = field(driver, caption)
        box.clear()
        box.send_keys(text)


def press_send(driver):
    driver.find_element(By.XPATH, '//button[normalize-space()="Invia"]').click()


def text_of(driver, selector):
    return driver.find_element(By.CSS_SELECTOR, selector).text.strip()


def cards(folder):
    return sorted(path.name for path in folder.glob("*.vvv"))


def card_values(path):
    return [int(line) for line in path.read_bytes().decode("utf-8").split("\r\n")[:9]]


def wait_for_card(folder, name, values):
    path = folder / name
    return wait_for(f"{name} holding {values}", lambda: path.exists() and card_values(path) == values)


def field_values(driver):
    return [field(driver, caption).get_attribute("value") for caption in CAPTIONS]


class Shots:
    def __init__(self, folder):
        self.folder = pathlib.Path(folder) if folder else None

    def take(self, driver, name):
        if self.folder:
            self.folder.mkdir(parents=True, exist_ok=True)
            driver.save_screenshot(str(self.folder / name))


def student_with_scripts(server, folder, phone, shots):
    phone.get(server.student)
    expect("the page's language", phone.find_element(By.TAG_NAME, "html").get_attribute("lang"), "it")
    expect("the page's heading", text_of(phone, "h1"), TITLE)
    shots.take(phone, "phone-1-before.png")

    # Sent empty: the page says what to fix and takes the student there.
    press_send(phone)
    expect("the alert for an empty name", wait_for("the alert", lambda: text_of(phone, '[role="alert"]')),
           "Scrivi il tuo nome e cognome.")
    expect("the field the focus is on", phone.switch_to.active_element.get_attribute("id"), "nome")
    expect("cards on disk after the page's refusal", cards(folder), [])

    # A first card with Intens. olfattiva typed wrong (9), then corrected (8).
    typo = [9] + BRUNO[1:]
    fill(phone, "Bruno Verdi", typo)
    press_send(phone)
    wait_for("Scheda inviata on the page", lambda: "Scheda inviata" in text_of(phone, "#esito-invio"))
    expect("the page's address after sending", phone.current_url, server.student)
    wait_for_card(folder, "Bruno Verdi.vvv", typo)
    expect("cards on disk after the first post", cards(folder), ["Bruno Verdi.vvv"])
    shots.take(phone, "phone-2-sent.png")

    before = text_of(phone, "#esito-invio")
    fill(phone, "Bruno Verdi", BRUNO)
    press_send(phone)
    wait_for("the correction's answer", lambda: text_of(phone, "#esito-invio") not in ("", before))
    wait_for_card(folder, "Bruno Verdi.vvv", BRUNO)
    expect("cards on disk after the correction", cards(folder), ["Bruno Verdi.vvv"])
    expect("the status after the correction", text_of(phone, "#esito-invio").split("\n")[0], "Scheda inviata")

    # A reload keeps correcting the same card.
    phone.refresh()
    expect("the values after a reload", field_values(phone), [str(v) for v in BRUNO])
    expect("the status after a reload", text_of(phone, "#esito-invio").split("\n")[0], "Scheda inviata")


def student_without_scripts(server, folder, shots):
    laptop = browser(360, 740, scripts=False)
    try:
        laptop.get(server.student)
        # A name of spaces passes the browser's own checks; the server refuses it.
        fill(laptop, "   ", CARLA)
        press_send(laptop)
        wait_for("the refusal's page", lambda: laptop.current_url.endswith("/schede"))
        expect("the refusal's alert", laptop.find_element(By.CSS_SELECTOR, '[role="alert"]').text.strip(),
               server.refusal({"name": "   ", "values": CARLA}))
        expect("the values kept after the refusal", field_values(laptop), [str(v) for v in CARLA])
        expect("cards on disk after the refusal", cards(folder), ["Bruno Verdi.vvv"])
        shots.take(laptop, "noscript-refused.png")

        fill(laptop, "Carla Bianchi", [6] + CARLA[1:])
        press_send(laptop)
        wait_for("the answer page", lambda: "Scheda inviata" in text_of(laptop, "#esito-invio"))
        expect("the card's name on the answer page",
               re.findall(r"Carla Bianchi\.vvv", text_of(laptop, "#esito-invio")), ["Carla Bianchi.vvv"])
        expect("the values kept on the answer page", field_values(laptop), [str(v) for v in [6] + CARLA[1:]])
        key = laptop.find_element(By.CSS_SELECTOR, 'input[type="hidden"][name="key"]').get_attribute("value")
        expect("what the hidden key reads", server.correction(key), {"revealed": False, "cards": 2})
        wait_for_card(folder, "Carla Bianchi.vvv", [6] + CARLA[1:])
        shots.take(laptop, "noscript-sent.png")

        # The answer page's form corrects the same card.
        fill(laptop, "Carla Bianchi", CARLA)
        press_send(laptop)
        wait_for("the second answer page", lambda: "Scheda inviata" in text_of(laptop, "#esito-invio"))
        wait_for_card(folder, "Carla Bianchi.vvv", CARLA)
        expect("cards on disk after the correction without scripts", cards(folder),
               ["Bruno Verdi.vvv", "Carla Bianchi.vvv"])
    finally:
        laptop.quit()


def teacher_reveals(server, shots):
    projector = browser(1366, 768)
    try:
        projector.get(server.teacher)
        wait_for("the count of 2", lambda: text_of(projector, "#conto") == "2")
        names = [item.text.strip() for item in projector.find_elements(By.CSS_SELECTOR, "#nomi li")]
        expect("the names, newest first", names, ["Carla Bianchi", "Bruno Verdi"])
        expect("the class chart's width on the page",
               projector.execute_script("return document.getElementById('grafico').naturalWidth"),
               server.chart_width(f"{server.teacher}/grafico.svg"))
        reveal = projector.find_element(By.XPATH, '//button[normalize-space()="Rivela il riferimento"]')
        wait_for("Rivela il riferimento enabled", reveal.is_enabled)
        shots.take(projector, "teacher.png")
        reveal.click()
        wait_for("the reveal", lambda: server.state()["revealed"])
        wait_for("Rivela il riferimento disabled", lambda: not reveal.is_enabled())
        time.sleep(0.5)
        shots.take(projector, "teacher-revealed.png")
    finally:
        projector.quit()


def student_reads_correction(server, phone, shots):
    wait_for("the correction", lambda: phone.find_element(By.ID, "correzione").is_displayed(), timeout=TIMEOUT)
    expect("the mark", text_of(phone, "#voto"), BRUNO_MARK)
    expect("the class's mean mark", text_of(phone, "#media-classe"), CLASS_MEAN_MARK)
    captions = [item.text for item in phone.find_elements(By.CSS_SELECTOR, "#campi .caratteristica")]
    verdicts = [item.text for item in phone.find_elements(By.CSS_SELECTOR, "#campi .verdetto")]
    expect("the captions of the correction", captions, CAPTIONS)
    expect("the verdicts", verdicts, BRUNO_VERDICTS)
    expect("the flags", [item.text for item in phone.find_elements(By.CSS_SELECTOR, "#segnali li")], BRUNO_FLAGS)
    source = phone.find_element(By.ID, "grafico").get_attribute("src")
    expect("the chart's address", source.split("?")[0], phone.current_url.split("#")[0] + "grafico.svg")
    width = wait_for("the student's chart", lambda: phone.execute_script(
        "const i = document.getElementById('grafico'); return i.complete && i.naturalWidth"))
    expect("the student's chart's width on the page", width, server.chart_width(source))
    phone.execute_script("window.scrollTo(0, 0)")
    time.sleep(0.3)
    shots.take(phone, "phone-3-revealed.png")


def main(argv):
    program = argv[1]
    shots = Shots(argv[argv.index("--shots") + 1] if "--shots" in argv else None)
    with tempfile.TemporaryDirectory(prefix="nettarin-collect-e2e-") as work:
        work = pathlib.Path(work)
        reference = work / "docente.vvv"
        reference.write_bytes(("\r\n".join(str(v) for v in REFERENCE) + "\r\nclBlack\r\n").encode("ascii"))
        folder = work / "classe"
        server = Server(program, folder, reference)
        phone = None
        try:
            phone = browser(360, 740)
            student_with_scripts(server, folder, phone, shots)
            student_without_scripts(server, folder, shots)
            teacher_reveals(server, shots)
            student_reads_correction(server, phone, shots)
        finally:
            if phone:
                phone.quit()
            code = server.stop()
        expect("the server's exit code after SIGTERM", code, 0)
    print("PASS")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except Failure as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
