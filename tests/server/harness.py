"""A throwaway PostgreSQL cluster and the real upmerge-server on 127.0.0.1, for the server's tests,
scripts/server and the load run.

The cluster lives in a temporary folder (initdb), listens on a free port of 127.0.0.1 and a
socket in that folder, and is stopped and removed at the end. As root, PostgreSQL's programs run as
the `postgres` user (initdb refuses root). Where PostgreSQL is not installed, `need_postgres()`
exits 77 (a skip), except under CI, where it fails: CI installs it through scripts/setup."""
import glob
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

SKIP = 77


def postgres_bin():
    """The newest installed PostgreSQL's program folder, or None."""
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"),
                   key=lambda p: int(p.split("/")[4]) if p.split("/")[4].isdigit() else 0)
    return os.path.dirname(found[-1]) if found else None


def need_postgres():
    """The program folder; exits 77 (or 1 under CI) when PostgreSQL is missing."""
    where = postgres_bin()
    if where:
        return where
    message = "PostgreSQL's server programs are not installed (Debian: postgresql); scripts/setup installs them"
    if os.environ.get("CI"):
        print("FAIL: " + message, file=sys.stderr)
        sys.exit(1)
    print("SKIP: " + message, file=sys.stderr)
    sys.exit(SKIP)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Cluster:
    """initdb in a temporary folder, pg_ctl start on a free port; stop() removes it all."""

    def __init__(self, durable=False):
        self.bin = need_postgres()
        self.root = tempfile.mkdtemp(prefix="upmerge-pg-")
        self.data = os.path.join(self.root, "data")
        self.port = free_port()
        self.as_root = os.geteuid() == 0
        if self.as_root:
            shutil.chown(self.root, "postgres", "postgres")
            os.chmod(self.root, 0o755)
        self._run("initdb", "-D", self.data, "-U", "upmerge", "-A", "trust", "-E", "UTF8",
                  "--locale=C", "--no-sync")
        settings = [
            "listen_addresses = '127.0.0.1'",
            "port = %d" % self.port,
            "unix_socket_directories = '%s'" % self.root,
            "max_connections = 400",
            "shared_buffers = 256MB",
        ]
        # A throwaway cluster need not survive a power cut; the load run measures a durable one.
        if not durable:
            settings += ["fsync = off", "synchronous_commit = off", "full_page_writes = off"]
        with open(os.path.join(self.data, "postgresql.conf"), "a") as f:
            f.write("\n".join(settings) + "\n")
        if self.as_root:
            shutil.chown(os.path.join(self.data, "postgresql.conf"), "postgres", "postgres")
        self.start()
        self._run("createdb", "-h", "127.0.0.1", "-p", str(self.port), "-U", "upmerge", "upmerge")
        self.url = "postgresql://upmerge@127.0.0.1:%d/upmerge" % self.port

    def _run(self, program, *args, check=True):
        cmd = [os.path.join(self.bin, program)] + list(args)
        if self.as_root:
            cmd = ["runuser", "-u", "postgres", "--"] + cmd
        out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                             cwd=self.root)
        if check and out.returncode != 0:
            raise RuntimeError("%s failed:\n%s" % (program, out.stdout))
        return out

    def start(self):
        self._run("pg_ctl", "-D", self.data, "-l", os.path.join(self.root, "log"), "-w", "-t",
                  "60", "start")

    def stop(self, mode="fast"):
        self._run("pg_ctl", "-D", self.data, "-m", mode, "-w", "stop", check=False)

    def restart(self):
        self._run("pg_ctl", "-D", self.data, "-m", "fast", "-w", "-l",
                  os.path.join(self.root, "log"), "restart")

    def sql(self, query):
        """One query through psql; its rows as lists of text."""
        out = self._run("psql", "-h", "127.0.0.1", "-p", str(self.port), "-U", "upmerge", "-d",
                        "upmerge", "-At", "-F", "\t", "-v", "ON_ERROR_STOP=1", "-c", query)
        return [line.split("\t") for line in out.stdout.splitlines() if line]

    def close(self):
        self.stop()
        shutil.rmtree(self.root, ignore_errors=True)


class Server:
    """upmerge-server on 127.0.0.1 and a free port, its log in a file."""

    def __init__(self, binary, database, *args, log_dir=None, port=0):
        self.binary, self.database, self.args = binary, database, list(args)
        self.port = port
        self.log_path = os.path.join(log_dir or tempfile.gettempdir(),
                                     "upmerge-server-%d.log" % os.getpid())
        self.proc = None
        self.start()

    def start(self):
        with open(self.log_path, "a") as log:
            self.proc = subprocess.Popen(
                [self.binary, "--listen", "127.0.0.1:%d" % self.port, "--database", self.database]
                + self.args,
                stdout=subprocess.PIPE, stderr=log, text=True)
        line = self.proc.stdout.readline().strip()
        if not line.startswith("http://"):
            self.proc.wait(timeout=30)
            raise RuntimeError("upmerge-server did not start:\n" + self.log())
        self.proc.stdout.close()
        self.url = line

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            self.proc.wait(timeout=30)

    def kill(self):
        """As a crash would: SIGKILL, and its verifiers go with it."""
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=30)

    def log(self):
        with open(self.log_path) as f:
            return f.read()


def call(url, method="GET", body=None, token=None, raw=None, timeout=60):
    """One request; (status, parsed JSON answer or None)."""
    data = raw if raw is not None else (json.dumps(body).encode() if body is not None else None)
    req = urllib.request.Request(url, data=data, method=method)
    req.add_header("Content-Type", "application/json")
    if token:
        req.add_header("Authorization", "Bearer " + token)
    try:
        with urllib.request.urlopen(req, timeout=timeout) as r:
            status, text = r.status, r.read()
    except urllib.error.HTTPError as e:
        status, text = e.code, e.read()
    try:
        return status, json.loads(text) if text else None
    except ValueError:
        return status, None


def recorded_game(game, seed, folder, bot="greedy"):
    """A whole game played by a bot from a fresh start, recorded: (recording text, its score)."""
    record = os.path.join(folder, "game-%d.jsonl" % seed)
    out = os.path.join(folder, "report-%d" % seed)
    subprocess.run([game, "sim", "--games", "1", "--seed", str(seed), "--bot", bot, "--record",
                    record, "--out", out], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    with open(os.path.join(out, "games.csv")) as f:
        header = f.readline().strip().split(",")
        row = f.readline().strip().split(",")
    score = int(float(row[header.index("score")]))
    with open(record) as f:
        return f.read(), score


def options(argv):
    """--server BINARY --game BINARY from the command line (what ctest passes)."""
    import argparse
    p = argparse.ArgumentParser()
    p.add_argument("--server", required=True)
    p.add_argument("--game", required=True)
    p.add_argument("rest", nargs="*")
    return p.parse_args(argv)
