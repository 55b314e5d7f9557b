#!/usr/bin/python3
"""The tasting room's server under a class's load, on loopback.

40 students send their cards at once, then correct them 24 times each (1,000
posts); the answer time's median and 99th percentile, checked against the 40
cards on disk holding each student's last values; the time of a page load;
and the peak memory (VmHWM) of the server holding a class of 500 cards.

usage: measure_collect.py path/to/nettarin-class
"""
import http.client
import json
import os
import random
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

STUDENTS = 40
CORRECTIONS = 24
LARGE_CLASS = 500
DEADLINE = 240  # seconds: the whole run stops past this


def start(binary, folder):
    process = subprocess.Popen([binary, "--collect", folder, "--bind", "127.0.0.1", "--port", "0"],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    address = process.stdout.readline().strip()
    process.stdout.readline()
    rest = address[len("http://"):]
    hostport, code = rest.split("/")[0], rest.split("/")[1]
    host, port = hostport.rsplit(":", 1)
    return process, host, int(port), code


def post(connection, code, name, values, key=None):
    body = {"name": name, "values": values}
    if key:
        body["key"] = key
    data = json.dumps(body)
    started = time.perf_counter()
    connection.request("POST", "/%s/schede" % code, body=data, headers={"Content-Type": "application/json"})
    response = connection.getresponse()
    answer = response.read()
    elapsed = time.perf_counter() - started
    if response.status not in (200, 201):
        raise RuntimeError("%d %s" % (response.status, answer))
    return json.loads(answer), elapsed


def student(host, port, code, index, times, last, errors, barrier, stop_at):
    try:
        connection = http.client.HTTPConnection(host, port, timeout=30)
        rng = random.Random(index)
        values = [rng.randint(0, 10) for _ in range(9)]
        barrier.wait()
        answer, elapsed = post(connection, code, "studente %02d" % index, values)
        times.append(elapsed)
        key = answer["key"]
        for _ in range(CORRECTIONS):
            if time.time() > stop_at:
                raise RuntimeError("out of time")
            values = [rng.randint(0, 10) for _ in range(9)]
            answer, elapsed = post(connection, code, "studente %02d" % index, values, key)
            times.append(elapsed)
        last[answer["card"]] = values
        connection.close()
    except Exception as error:  # noqa: BLE001 - every failure is counted
        errors.append(repr(error))


def peak_rss_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def stop(process):
    process.send_signal(signal.SIGTERM)
    process.wait(timeout=30)
    return process.returncode


def main():
    binary = sys.argv[1]
    stop_at = time.time() + DEADLINE
    with tempfile.TemporaryDirectory() as work:
        folder = os.path.join(work, "classe")
        process, host, port, code = start(binary, folder)
        times, last, errors = [], {}, []
        barrier = threading.Barrier(STUDENTS)
        threads = [threading.Thread(target=student, args=(host, port, code, i, times, last, errors, barrier, stop_at))
                   for i in range(STUDENTS)]
        started = time.perf_counter()
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(timeout=DEADLINE)
        wall = time.perf_counter() - started
        cards = sorted(name for name in os.listdir(folder) if name.endswith(".vvv"))
        wrong = 0
        for name, values in last.items():
            with open(os.path.join(folder, name), "rb") as card:
                lines = card.read().split(b"\r\n")
            if [int(v) for v in lines[:9]] != values:
                wrong += 1
        times.sort()
        p99 = times[int(len(times) * 0.99) - 1] if times else float("nan")
        print("collect: %d posts by %d students in %.2f s, %d errors; answer median %.1f ms, 99th percentile %.1f ms"
              % (len(times), STUDENTS, wall, len(errors), statistics.median(times) * 1000, p99 * 1000))
        print("collect: %d cards on disk, %d not holding their student's last values" % (len(cards), wrong))
        if errors:
            print("collect: first error: %s" % errors[0])

        connection = http.client.HTTPConnection(host, port, timeout=30)
        loads = []
        for _ in range(20):
            begun = time.perf_counter()
            connection.request("GET", "/%s/" % code)
            page = connection.getresponse().read()
            loads.append(time.perf_counter() - begun)
        print("collect: student page %d bytes, load median %.2f ms" % (len(page), statistics.median(loads) * 1000))
        status = stop(process)

        # A class of 500 cards: the server's peak memory.
        big = os.path.join(work, "grande")
        process, host, port, code = start(binary, big)
        base = peak_rss_kib(process.pid)
        connection = http.client.HTTPConnection(host, port, timeout=30)
        for i in range(LARGE_CLASS):
            if time.time() > stop_at:
                break
            post(connection, code, "studente %03d" % i, [i % 11] * 9)
        connection.request("GET", "/%s/docente/x/stato" % code)
        connection.getresponse().read()
        peak = peak_rss_kib(process.pid)
        print("collect: %d-card session, peak RSS %.1f MiB (%.1f MiB at start)"
              % (len(os.listdir(big)) - 1, peak / 1024, base / 1024))
        status = max(status, stop(process))
        ok = not errors and wrong == 0 and len(cards) == STUDENTS and status == 0
        return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
