#!/usr/bin/env python3
"""Runs one flow script against the real game, headless, in a fresh data folder.

The script may write its state with `state STATE` (the word STATE is replaced by the path of the
state file). When <script>.expect.json exists, every member it names must equal the state's.
Extra arguments for the game can be given on the script's first line as `# args: --lang En`.
Files can be put into the data folder before the game starts with header lines
`# file: RELATIVE/PATH TEXT` (the rest of the line is written as it stands).

A line `# restart` ends one run of the game and starts the next on the same data folder: what
the first run saved is what the next one starts with. `# restart fresh` starts the next run on a
new, empty data folder instead (a second computer). The word WORK is replaced by the run's work
folder, which every run shares (a file there can carry something from one run to the next).
`# webdav: USER PASSWORD` starts a WebDAV server (lighttpd) on 127.0.0.1 for the runs, with that one
account; the word WEBDAV in the script is replaced by its collection's address. Without lighttpd
the flow is skipped (exit status 77). Every run must exit with status 0 except
the last, whose status the expectations may name ("$exit"). "$output" lists lines of text that
must appear in what the runs wrote (standard output and error, and each run's log file in the
data folder, where the game's ordinary lines go), in that order.
"""
import argparse
import atexit
import json
import http.server
import os
import shutil
import subprocess
import sys
import threading
import time


def matches(expected, actual, path="state"):
    errors = []
    if isinstance(expected, dict):
        if not isinstance(actual, dict):
            return [f"{path}: expected an object, got {actual!r}"]
        for k, v in expected.items():
            if k not in actual:
                errors.append(f"{path}.{k}: missing")
            else:
                errors += matches(v, actual[k], f"{path}.{k}")
    elif expected != actual:
        errors.append(f"{path}: expected {expected!r}, got {actual!r}")
    return errors


def store_page(version):
    # The store's details page as it writes its "Current Version" row.
    return ("<html><body><div>Current Version</div><span class=\"htlgb\"><div class=\"IQ1z0d\">"
            "<span class=\"htlgb\">%s</span></div></span>%s</body></html>" % (version, " " * 200)).encode()


def start_store(version, delay):
    # A store page on this machine for the version check: the game is pointed at it through
    # SHARDLANDS_STORE_DETAILS_URL. Answers every request after `delay` seconds.
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            time.sleep(delay)
            body = store_page(version)
            try:
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def free_port():
    import socket
    with socket.socket() as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]


def start_webdav(work, user, password):
    # lighttpd with its WebDAV module on 127.0.0.1, basic auth for one user, the collection /slots/.
    if not (os.path.exists("/usr/sbin/lighttpd") and os.path.exists("/usr/lib/lighttpd/mod_webdav.so")):
        return None, None
    root = os.path.join(work, "webdav")
    os.makedirs(os.path.join(root, "docs", "slots"), exist_ok=True)
    with open(os.path.join(root, "users"), "w") as f:
        f.write("%s:%s\n" % (user, password))
    for _ in range(5):
        port = free_port()
        with open(os.path.join(root, "lighttpd.conf"), "w") as f:
            f.write('server.document-root = "%s"\n' % os.path.join(root, "docs"))
            f.write('server.bind = "127.0.0.1"\nserver.port = %d\n' % port)
            f.write('server.modules = ("mod_webdav", "mod_auth", "mod_authn_file")\n')
            f.write('server.errorlog = "%s"\n' % os.path.join(root, "error.log"))
            f.write('server.stat-cache-engine = "disable"\n')
            f.write('webdav.activate = "enable"\nwebdav.is-readonly = "disable"\n')
            f.write('auth.backend = "plain"\nauth.backend.plain.userfile = "%s"\n' % os.path.join(root, "users"))
            f.write('auth.require = ("/" => ("method" => "basic", "realm" => "slots", "require" => "valid-user"))\n')
        proc = subprocess.Popen(["/usr/sbin/lighttpd", "-D", "-f", os.path.join(root, "lighttpd.conf")],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        import socket
        for _ in range(500):
            if proc.poll() is not None:
                break
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
                return proc, "http://127.0.0.1:%d/slots/" % port
            except OSError:
                time.sleep(0.02)
        proc.kill()
        proc.wait()
    return None, None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()

    shutil.rmtree(a.work, ignore_errors=True)
    os.makedirs(a.work)
    state_path = os.path.join(a.work, "state.json")
    with open(a.script, encoding="utf-8") as f:
        text = f.read()
    extra = []
    first = text.splitlines()[0] if text else ""
    if first.startswith("# args:"):
        extra = first[len("# args:"):].split()
    data_dir = os.path.join(a.work, "data")
    env = dict(os.environ)
    server = None
    webdav = None
    webdav_url = None
    for line in text.splitlines():
        if not line.startswith("#"):
            break
        if line.startswith("# store:"):
            # "# store: VERSION [DELAY]": the store lists VERSION and answers after DELAY seconds.
            words = line[len("# store:"):].split()
            server = start_store(words[0], float(words[1]) if len(words) > 1 else 0.0)
            env["SHARDLANDS_STORE_DETAILS_URL"] = "http://127.0.0.1:%d/store/apps/" % server.server_address[1]
        if line.startswith("# webdav:"):
            user, password = line[len("# webdav:"):].split()
            webdav, webdav_url = start_webdav(a.work, user, password)
            if webdav:
                atexit.register(lambda proc=webdav: (proc.kill(), proc.wait()))
            else:
                print("skipped: lighttpd with mod_webdav could not be started (scripts/install-deps.sh installs it)")
                return 77
        if line.startswith("# file:"):
            rel, _, contents = line[len("# file:"):].strip().partition(" ")
            path = os.path.join(data_dir, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(contents)
    expect_path = os.path.splitext(a.script)[0] + ".expect.json"
    expected = None
    expect_exit = 0
    expect_output = []
    expect_absent = []
    if os.path.exists(expect_path):
        with open(expect_path, encoding="utf-8") as f:
            expected = json.load(f)
        expect_exit = expected.pop("$exit", 0)
        expect_output = expected.pop("$output", [])
        expect_absent = expected.pop("$absent", [])

    parts = [[]]
    fresh = [False]
    if webdav_url:
        text = text.replace("WEBDAV", webdav_url)
    for line in text.replace("STATE", state_path).replace("WORK", a.work).splitlines():
        if line.strip() in ("# restart", "# restart fresh"):
            parts.append([])
            fresh.append(line.strip() == "# restart fresh")
        else:
            parts[-1].append(line)
    output = ""
    for i, lines in enumerate(parts):
        if fresh[i]:
            data_dir = os.path.join(a.work, "data%d" % i)
        script_path = os.path.join(a.work, "script%d.txt" % i)
        with open(script_path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        cmd = [a.game, "--headless", "--data-dir", data_dir, "--script", script_path] + extra
        proc = subprocess.run(cmd, capture_output=True, text=True, errors="replace", timeout=280, env=env)
        sys.stdout.write(proc.stdout)
        sys.stderr.write(proc.stderr)
        output += proc.stdout + proc.stderr
        log_path = os.path.join(data_dir, "shardlands.log")
        if os.path.exists(log_path):
            with open(log_path, encoding="utf-8", errors="replace") as f:
                output += f.read()
        want = expect_exit if i == len(parts) - 1 else 0
        if proc.returncode != want:
            print(f"game run {i + 1} exited with {proc.returncode}, expected {want}")
            return 1
    if server:
        server.shutdown()
    at = 0
    for want in expect_output:
        found = output.find(want, at)
        if found < 0:
            print(f"output: expected the line {want!r} (in order)")
            return 1
        at = found + len(want)
    for secret in expect_absent:
        if secret in output:
            print(f"output: {secret!r} must not appear in what the game wrote")
            return 1
        for folder, _, files in os.walk(a.work):
            if os.path.commonpath([folder, os.path.join(a.work, "webdav")]) == os.path.join(a.work, "webdav"):
                continue   # the test server's own files (its user file holds the password)
            for name in files:
                path = os.path.join(folder, name)
                if os.path.dirname(path) == a.work and name.startswith("script"):
                    continue   # the scripts are where the secret is typed
                with open(path, "rb") as f:
                    if secret.encode() in f.read():
                        print(f"{path}: must not hold {secret!r}")
                        return 1
    if expected:
        with open(state_path, encoding="utf-8") as f:
            state = json.load(f)
        errors = matches(expected, state)
        if errors:
            print("\n".join(errors))
            return 1
    print("flow passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
