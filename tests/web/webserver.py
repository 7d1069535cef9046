"""Starts plantora-web over a copy of a database for the web tests and stops it.

The copy lives in a temporary folder with its own cache and home folders, so
a test never touches the build's database or the user's files; the server
picks a free port on the loopback and says which on its first line.
"""
import hashlib
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
import urllib.request


# The files a program makes from the tables, which a copy leaves behind.
DERIVED = {"genera.dat", "families.dat", "genusfamage.dat", "vgqryql.dat", "vgsizes.dat", "vgindex.dat"}


def copy_database(source, into):
    os.makedirs(into, exist_ok=True)
    for name in os.listdir(source):
        path = os.path.join(source, name)
        if os.path.isfile(path) and name.lower() not in DERIVED:
            shutil.copy2(path, into)
    return into


def folder_files(folder):
    """Every file under folder with its size and a hash of its bytes."""
    found = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return found


def folder_digest(folder):
    """One hash of every file's name and bytes, to show nothing was written."""
    h = hashlib.sha256()
    for root, _, files in sorted(os.walk(folder)):
        for name in sorted(files):
            path = os.path.join(root, name)
            h.update(path.encode())
            with open(path, "rb") as f:
                h.update(f.read())
    return h.hexdigest()


class WebServer:
    def __init__(self, binary, db, photos=None, extra=None, env=None):
        self.binary, self.db, self.photos = binary, db, photos
        self.extra = extra or []
        self.env = env
        self.process = None
        self.port = None
        self.line = ""

    def start(self, timeout=120):
        args = [self.binary, "--db", self.db, "--port", "0"]
        if self.photos:
            args += ["--photos", self.photos]
        args += self.extra
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=self.env)
        self.line = self.process.stdout.readline()
        m = re.search(r"on http://([0-9.]+):(\d+)/", self.line)
        if not m:
            err = self.process.stderr.read() if self.process.poll() is not None else ""
            raise RuntimeError("plantora-web did not start: %r %s" % (self.line, err))
        self.address, self.port = m.group(1), int(m.group(2))
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                urllib.request.urlopen(self.url("/static/site.css"), timeout=5).read()
                return self
            except OSError:
                time.sleep(0.1)
        raise RuntimeError("plantora-web does not answer")

    def url(self, path):
        return "http://127.0.0.1:%d%s" % (self.port, path)

    def alive(self):
        return self.process is not None and self.process.poll() is None

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.process and not self.process.stderr.closed:
            self.stderr = self.process.stderr.read()
            self.process.stderr.close()
            self.process.stdout.close()

    def errors(self):
        """What the server wrote on stderr, once it has stopped."""
        self.stop()
        return getattr(self, "stderr", "")

    def __enter__(self):
        return self.start()

    def __exit__(self, *_):
        self.stop()


def private_env(base):
    """Cache, home and config folders of the test's own."""
    env = dict(os.environ)
    for name, sub in (("HOME", "home"), ("XDG_CACHE_HOME", "cache"), ("XDG_CONFIG_HOME", "config")):
        env[name] = os.path.join(base, sub)
        os.makedirs(env[name], exist_ok=True)
    return env


def new_workdir():
    return tempfile.mkdtemp(prefix="plantora-web-")


# A species with every character that means something in HTML.
MARKUP_SPECIES = "pyc'n\"a&<script>x()</script>"


def mark_plant_one(db):
    """Writes MARKUP_SPECIES into plant 1's SPECIES field, in place."""
    path = os.path.join(db, "VGplname.dbf")
    with open(path, "r+b") as f:
        header = f.read(32)
        header_length, record_length = struct.unpack("<HH", header[8:12])
        fields, offset = {}, 1
        f.seek(32)
        while True:
            d = f.read(32)
            if d[0] == 0x0D:
                break
            name = d[:11].split(b"\0")[0].decode()
            fields[name] = (offset, d[16])
            offset += d[16]
        start, width = fields["SPECIES"]
        f.seek(header_length + start)
        f.write(MARKUP_SPECIES.encode("cp1252").ljust(width, b" "))
