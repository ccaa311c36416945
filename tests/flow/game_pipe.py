"""One headless run of the game whose script is fed line by line through a pipe, for the test
drivers that decide their next command from the game's state (hostile_runs.py, kill_loop.py)."""
import json
import subprocess


class Game:
    def __init__(self, game, data_dir, extra=(), preexec=None, log_file=None):
        """log_file: where the game's standard error goes (a file, so that it never fills a pipe)."""
        self.log_file = log_file
        self._log = open(log_file, "w") if log_file else subprocess.DEVNULL
        self.proc = subprocess.Popen(
            [game, "--headless", "--data-dir", data_dir, "--script", "-", "--lang", "En", *extra],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log, text=True, preexec_fn=preexec)

    def send(self, *lines):
        self.proc.stdin.write("".join(line + "\n" for line in lines))
        self.proc.stdin.flush()

    def log(self):
        if not self.log_file:
            return ""
        with open(self.log_file) as f:
            return f.read()

    def state(self):
        """The state, written to the pipe (never a file: writes may be refused)."""
        self.send("state /dev/stdout")
        lines = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError(f"the game ended (exit {self.proc.wait()}) before writing its state: {self.log()[-500:]}")
            lines.append(line)
            if line == "}\n":
                return json.loads("".join(lines))

    def finish(self, timeout=120):
        """Closes the script; the exit status and what the game wrote to standard error."""
        self.proc.stdin.close()
        code = self.proc.wait(timeout=timeout)
        return code, self.log()

    def kill(self):
        self.proc.kill()
        self.proc.wait()
