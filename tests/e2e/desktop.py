"""The desktop of the end-to-end suite: an X display of its own (Xvfb) with a real window manager
(openbox), the program started on it as a user starts it, and what a user does and sees there:
keys typed to the focused window, windows found by their titles, the clipboard, screenshots.

Every wait polls for the state it needs, up to TIMEOUT seconds, and fails naming that state;
nothing waits for a fixed time."""

import os
import re
import select
import signal
import subprocess
import time

TIMEOUT = 20.0
POLL = 0.05
SCREEN = (1280, 1024)

# The colour of the message lines of the added windows (#a00000); antialiased text has pixels
# of paler shades of it.
RED_TEXT = lambda r, g, b: r >= 110 and g <= 70 and b <= 70 and r - max(g, b) >= 80


class Failure(Exception):
    """A check that did not hold: what was checked, what was expected, what was seen."""

    def __init__(self, what, expected=None, seen=None):
        super().__init__(what)
        self.what = what
        self.expected = expected
        self.seen = seen

    def report(self):
        lines = ["FAILED: " + self.what]
        for label, text in (("expected", self.expected), ("seen", self.seen)):
            if text is None:
                continue
            text = str(text)
            if "\n" in text:
                lines.append(f"  {label}:")
                lines.extend("    | " + line for line in text.split("\n"))
            else:
                lines.append(f"  {label}: {text}")
        return "\n".join(lines)


def wait_until(what, probe, seen=None, timeout=TIMEOUT, program=None):
    """Polls probe() until it returns a true value, and returns that value. Fails after timeout
    seconds naming what was awaited and (seen()) what there was instead; fails at once when
    program has ended."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if program is not None and not program.running():
            raise Failure(f"the program ended (status {program.status()}) while waiting for {what}",
                          seen=program.log_tail())
        if time.monotonic() > deadline:
            raise Failure(f"waited {timeout:.0f} s for {what}",
                          seen=seen() if seen else None)
        time.sleep(POLL)


class Desktop:
    """Xvfb and openbox, started by start() and ended by stop()."""

    def __init__(self, folder):
        self.folder = folder
        self.display = None
        self._xvfb = None
        self._wm = None

    def start(self):
        os.makedirs(self.folder, exist_ok=True)
        # Xvfb picks a free display number itself and writes it to the pipe given by -displayfd,
        # so a display that another X server holds is never taken.
        read_end, write_end = os.pipe()
        with open(os.path.join(self.folder, "xvfb.log"), "wb") as log:
            self._xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp"],
                pass_fds=(write_end,), stdout=log, stderr=log, start_new_session=True)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            deadline = time.monotonic() + TIMEOUT
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                if select.select([pipe], [], [], POLL)[0]:
                    part = pipe.read(16)
                    if not part:
                        break  # Xvfb ended
                    number += part
        number = number.strip()
        if not number:
            raise Failure("Xvfb did not start", seen=self._read("xvfb.log"))
        self.display = ":" + number.decode()
        # openbox writes its cache and session files under its own HOME.
        wm_home = os.path.join(self.folder, "openbox-home")
        os.makedirs(wm_home, exist_ok=True)
        # On a busy machine openbox has been seen to find no display at its first try, right
        # after Xvfb said it was ready; it ends then, and is started again.
        for attempt in range(3):
            with open(os.path.join(self.folder, "openbox.log"), "ab") as log:
                self._wm = subprocess.Popen(
                    ["openbox"], env=self.env(HOME=wm_home), stdout=log, stderr=log,
                    start_new_session=True)
            # The window manager is ready when it has announced itself on the root window.
            managing = wait_until(
                "openbox to manage the display",
                lambda: ("yes" if self.run(["wmctrl", "-m"], check=False).returncode == 0
                         else "ended" if self._wm.poll() is not None else None),
                seen=lambda: self._read("openbox.log"))
            if managing == "yes":
                return
        raise Failure("openbox to manage the display: it ended three times",
                      seen=self._read("openbox.log"))

    def stop(self):
        for process in (self._wm, self._xvfb):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def _read(self, name):
        try:
            with open(os.path.join(self.folder, name), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def env(self, **extra):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "DISPLAY": self.display or "",
            "TZ": "UTC",
            "LANG": "C.UTF-8",
        }
        env.update(extra)
        return env

    def run(self, argv, check=True, input=None, timeout=TIMEOUT, raw=False):
        """Runs an X client on this display; returns the CompletedProcess (stdout as text,
        or as bytes when raw)."""
        try:
            done = subprocess.run(argv, env=self.env(), input=input, capture_output=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(argv)} did not end within {timeout:.0f} s")
        if not raw:
            done.stdout = done.stdout.decode("utf-8", errors="replace")
        done.stderr = done.stderr.decode("utf-8", errors="replace")
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed (status {done.returncode})",
                          seen=done.stderr.strip())
        return done

    # ---- windows

    def windows(self):
        """The windows the window manager shows: [(id, title)]."""
        out = self.run(["wmctrl", "-l"], check=False).stdout
        shown = []
        for line in out.splitlines():
            parts = line.split(None, 3)
            if len(parts) >= 3:
                shown.append((int(parts[0], 16), parts[3] if len(parts) > 3 else ""))
        return shown

    def windows_text(self):
        return "\n".join(f"0x{w:08x} {title}" for w, title in self.windows()) or "(no window)"

    def find(self, program, title):
        """The id of the program's shown (mapped) window whose title is exactly title, or None;
        title may also be a compiled pattern that the title must start with."""
        pattern = title.pattern if isinstance(title, re.Pattern) else "^" + re.escape(title) + "$"
        done = self.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                         str(program.pid), "--name", pattern], check=False)
        ids = [int(w) for w in done.stdout.split()]
        # The window manager's list says whether the window is shown now.
        managed = {w for w, _ in self.windows()}
        ids = [w for w in ids if w in managed]
        return ids[0] if ids else None

    def wait_window(self, program, title, what):
        return wait_until(what, lambda: self.find(program, title), seen=self.windows_text,
                          program=program)

    def active(self):
        done = self.run(["xdotool", "getactivewindow"], check=False)
        return int(done.stdout) if done.returncode == 0 and done.stdout.strip() else None

    def title(self, window):
        if window is None:
            return "(no window)"
        done = self.run(["xdotool", "getwindowname", str(window)], check=False)
        return done.stdout.strip() if done.returncode == 0 else f"(window {window} is gone)"

    def active_text(self):
        return "active window: " + self.title(self.active())

    def wait_active(self, program, window, what):
        wait_until(what, lambda: self.active() == window, seen=self.active_text, program=program)

    def activate(self, program, window, what):
        """Gives window the focus, as a click on it would, and waits until it is active."""
        self.run(["xdotool", "windowactivate", "--sync", str(window)], check=False)
        self.wait_active(program, window, what)

    def close(self, program, window, what):
        """Closes window as its close button does (the window manager asks the program)."""
        self.run(["wmctrl", "-i", "-c", f"0x{window:x}"])
        self.wait_gone(program, window, what)

    def wait_gone(self, program, window, what):
        wait_until(what, lambda: window not in {w for w, _ in self.windows()},
                   seen=self.windows_text, program=program)

    def property(self, window, name):
        """The value of an X property of the window as xprop prints it after "=", or None when
        the window has none."""
        done = self.run(["xprop", "-id", str(window), name], check=False)
        line = done.stdout.strip()
        return line.partition("=")[2].strip() if done.returncode == 0 and "=" in line else None

    def menus(self, program):
        """The program's popup menus shown now (a right-click menu and its open submenus): its
        shown windows that the window manager does not manage (override-redirect)."""
        done = self.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                         str(program.pid), "--name", ""], check=False)
        return [w for w in (int(w) for w in done.stdout.split())
                if re.search(r"Override Redirect State:\s+yes",
                             self.run(["xwininfo", "-id", str(w)], check=False).stdout)]

    def wait_menus(self, program, count, what):
        """Waits until the program shows exactly count popup menus."""
        wait_until(what, lambda: len(self.menus(program)) == count,
                   seen=lambda: f"{len(self.menus(program))} menus shown", program=program)

    def frame(self, window):
        """The window's place on the screen: its own area and that with the window manager's
        frame, each (x, y, w, h)."""
        # xwininfo, not xdotool getwindowgeometry, which adds the frame's offset once more.
        info = self.run(["xwininfo", "-id", str(window)]).stdout
        value = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
        inner = (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                 value("Height"))
        extents = self.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"]).stdout
        numbers = [int(n) for n in re.findall(r"-?\d+", extents.partition("=")[2])]
        left, right, top, bottom = numbers if len(numbers) == 4 else (0, 0, 0, 0)
        outer = (inner[0] - left, inner[1] - top, inner[2] + left + right,
                 inner[3] + top + bottom)
        return inner, outer, top

    # ---- the keyboard, the mouse and the clipboard

    def type(self, text):
        """Types text to the window that has the keyboard focus, key by key."""
        self.run(["xdotool", "type", "--delay", "20", text])

    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", "20", *keys])

    def click(self, window, x, y):
        self.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1"])

    def right_click(self, window, x, y):
        self.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "3"])

    def clipboard(self):
        done = self.run(["xclip", "-selection", "clipboard", "-o"], check=False, timeout=5)
        return done.stdout if done.returncode == 0 else None

    def set_clipboard(self, text):
        # xclip stays in the background holding the text until another program takes the
        # clipboard; it has no pipe of ours, so this returns at once.
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], env=self.env(),
                       input=text.encode(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=5, check=True)
        wait_until("the clipboard to hold the marker text", lambda: self.clipboard() == text)

    def copied(self, program, keys, what, expected=None):
        """Presses keys that copy text, and returns the text the clipboard then holds; with
        expected, waits until the clipboard holds exactly that."""
        marker = "e2e: nothing copied yet"
        self.set_clipboard(marker)
        self.key(*keys)
        if expected is None:
            return wait_until(what, lambda: (c := self.clipboard()) != marker and c,
                              seen=lambda: "the clipboard holds: " + repr(self.clipboard()),
                              program=program)
        try:
            wait_until(what, lambda: self.clipboard() == expected, program=program)
        except Failure as failure:
            failure.expected = expected
            failure.seen = self.clipboard()
            raise
        return expected

    def message_text(self, program, window, what):
        """The text of the red message line of an added window: a click on it, Ctrl+A and
        Ctrl+C, as a user copies it. Fails when the window shows no red text."""
        width, _, data = self._pixels(window)
        red = [(i % width, i // width)
               for i, rgb in enumerate(zip(data[0::3], data[1::3], data[2::3])) if RED_TEXT(*rgb)]
        if not red:
            raise Failure(what + ": the window shows no message line (no red text)")
        xs = [x for x, _ in red]
        ys = [y for _, y in red]
        self.click(window, (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
        return self.copied(program, ["ctrl+a", "ctrl+c"], what)

    def message_box_text(self, program, window, what):
        """The text of a message box: a click on its dark text (the upper half of the box, right
        of the icon), Ctrl+A and Ctrl+C, as a user copies it."""
        width, height, data = self._pixels(window)
        dark = [(i % width, i // width)
                for i, rgb in enumerate(zip(data[0::3], data[1::3], data[2::3]))
                if max(rgb) < 90 and i % width > width // 6 and i // width < height // 2]
        if not dark:
            raise Failure(what + ": the message box shows no text")
        xs = [x for x, _ in dark]
        ys = [y for _, y in dark]
        self.click(window, (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
        return self.copied(program, ["ctrl+a", "ctrl+c"], what)

    def _pixels(self, window):
        """The window's picture: (width, height, RGB bytes)."""
        ppm = self.run(["/usr/bin/import", "-window", str(window), "-depth", "8", "ppm:-"],
                       raw=True).stdout
        # P6, width, height, maximum value, each followed by one blank, then the pixels.
        fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        if not fields or fields.group(3) != b"255":
            raise Failure("import gave no 8-bit PPM picture of the window")
        width, height = int(fields.group(1)), int(fields.group(2))
        return width, height, ppm[fields.end():]

    def screenshot(self, path, window="root"):
        """A picture of the whole screen, or of one window given by its id."""
        self.run(["/usr/bin/import", "-window", str(window), path])
        return path


class Program:
    """The quorvane window program, started with its HOME and current folder in home."""

    def __init__(self, desktop, executable, home, log_path):
        self.desktop = desktop
        self.log_path = log_path
        runtime = os.path.join(home, ".runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        os.chmod(runtime, 0o700)
        self._log = open(log_path, "wb")
        self._process = subprocess.Popen(
            [executable], cwd=home, stdout=self._log, stderr=subprocess.STDOUT,
            env=desktop.env(HOME=home, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb"))
        self.pid = self._process.pid

    def running(self):
        return self._process.poll() is None

    def status(self):
        return self._process.poll()

    def log_tail(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return "".join(f.readlines()[-20:]).rstrip() or "(the program wrote nothing)"
        except OSError:
            return "(no log)"

    def wait_end(self, what):
        try:
            return self._process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"waited {TIMEOUT:.0f} s for {what}", seen="the program still runs")

    def kill(self):
        if self.running():
            self._process.send_signal(signal.SIGKILL)
            self._process.wait()
        self._log.close()
