"""Two copies of plantora-web behind haproxy with the configuration the README
shows (docs/web-haproxy.cfg): both copies answer, a visitor's pages may come
from either and agree, and with one copy gone every request is still answered.

Usage: test_web_proxy.py PLANTORA_WEB DATA_DIR CONFIG
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import time
import unittest
import urllib.request

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webserver import WebServer, copy_database, new_workdir, private_env  # noqa: E402

WEB, DATA, CONFIG = sys.argv[1:4]


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def fetch(path):
    with urllib.request.urlopen("http://127.0.0.1:%d%s" % (FRONT, path), timeout=30) as r:
        return r.status, r.headers.get("X-Plantora-Copy"), r.read()


class TwoCopies(unittest.TestCase):
    def test_1_both_copies_answer_and_agree(self):
        copies, bodies = set(), {}
        for _ in range(8):
            status, copy, body = fetch("/api/search?c=21:D")
            self.assertEqual(status, 200)
            copies.add(copy)
            bodies.setdefault(copy, json.loads(body))
        self.assertEqual(copies, {"web1", "web2"})
        a, b = (dict(d) for d in bodies.values())
        for d in (a, b):
            d.pop("seconds")
            d.pop("result")
        self.assertEqual(a, b)

    def test_2_a_visit_across_copies(self):
        seen = set()
        status, copy, page = fetch("/?c=21:D&c=44:A")
        seen.add(copy)
        self.assertEqual(status, 200)
        status, copy, page = fetch("/results?c=21:D&c=44:A")
        seen.add(copy)
        html = page.decode()
        start = html.index('href="/plant/') + len('href="')
        link = html[start:html.index('"', start)].replace("&amp;", "&")
        status, copy, plant = fetch(link)
        seen.add(copy)
        self.assertEqual(status, 200)
        self.assertEqual(len(seen), 2)

    def test_3_one_copy_gone(self):
        SECOND.stop()
        for _ in range(10):
            status, copy, _ = fetch("/api/counts?c=21:D")
            self.assertEqual(status, 200)
            self.assertEqual(copy, "web1")


if __name__ == "__main__":
    if not shutil.which("haproxy"):
        print("haproxy is missing (bash scripts/deps.sh installs it)")
        sys.exit(1)
    WORK = new_workdir()
    ENV = private_env(WORK)
    DB = copy_database(DATA, os.path.join(WORK, "db"))
    FIRST = WebServer(WEB, DB, env=ENV).start()
    SECOND = WebServer(WEB, DB, env=ENV).start()
    FRONT = free_port()
    env = dict(ENV, PLANTORA_FRONT="127.0.0.1:%d" % FRONT, PLANTORA_WEB1="127.0.0.1:%d" % FIRST.port,
               PLANTORA_WEB2="127.0.0.1:%d" % SECOND.port)
    check = subprocess.run(["haproxy", "-c", "-f", CONFIG], env=env, capture_output=True, text=True)
    proxy = subprocess.Popen(["haproxy", "-db", "-f", CONFIG], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
    try:
        if check.returncode != 0:
            print(check.stdout + check.stderr)
            sys.exit(1)
        deadline = time.time() + 30
        while time.time() < deadline:
            try:
                fetch("/static/site.css")
                break
            except OSError:
                time.sleep(0.2)
        result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    finally:
        proxy.terminate()
        proxy.wait(timeout=10)
        FIRST.stop()
        SECOND.stop()
        shutil.rmtree(WORK, ignore_errors=True)
    sys.exit(0 if result.wasSuccessful() else 1)
