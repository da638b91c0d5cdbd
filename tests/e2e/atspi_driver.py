"""Drives the real Velmora through its accessibility tree, as a screen reader would.

Shared by the accessibility tests: importing it starts the one AT-SPI bus of the
D-Bus session; `Velmora` launches the program with accessibility on and finds
its application node; `Alerts` records what a screen reader would announce.
Every press goes through the accessible press action only.

A test module exits 77 (skipped) without a display or a session bus.
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest

if not os.environ.get("DISPLAY") or not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
    print("no display or session bus: skipped")
    sys.exit(77)


def start_accessibility_bus():
    """Starts the one AT-SPI bus of this session through D-Bus activation.

    It must be up before pyatspi is imported, and no second launcher may be
    started by hand: two launchers race for the bus name, and this test and
    Velmora can end up on different buses.
    """
    end = time.time() + 30
    while time.time() < end:
        reply = subprocess.run(["dbus-send", "--session", "--print-reply=literal",
                                "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                               capture_output=True, text=True)
        if reply.returncode == 0 and reply.stdout.strip():
            wait_for_registry(reply.stdout.strip(), end)
            return
        time.sleep(0.2)
    raise RuntimeError("the accessibility bus did not start")


def wait_for_registry(address, end):
    """Starts the registry on the new bus and waits until it answers.

    pyatspi reads the list of programs once when it first asks; asked while the
    registry is still starting on a loaded machine, the question times out and
    the program started next is never listed.
    """
    while time.time() < end:
        reply = subprocess.run(["dbus-send", f"--bus={address}", "--print-reply", "--reply-timeout=5000",
                                "--dest=org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                                "org.freedesktop.DBus.Peer.Ping"], capture_output=True, text=True)
        if reply.returncode == 0:
            return
        time.sleep(0.2)
    raise RuntimeError("the accessibility registry did not start")


start_accessibility_bus()

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

TIMEOUT_S = 15


def wait_for(condition, timeout=TIMEOUT_S, step=0.1):
    end = time.time() + timeout
    while time.time() < end:
        result = condition()
        if result:
            return result
        time.sleep(step)
    return None


def walk(node):
    if node is None:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i))


def has_state(node, state):
    node.clearCache()
    return node.getState().contains(state)


def showing(node):
    return has_state(node, pyatspi.STATE_SHOWING)


class Velmora:
    """The running program and its accessible application node."""

    def __init__(self, executable):
        self.home = tempfile.mkdtemp(prefix="velmora-a11y-")
        env = dict(os.environ, HOME=self.home, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb")
        self.process = subprocess.Popen([executable], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.app = wait_for(self._find_app, timeout=60)
        if self.app is None:
            self.stop()
            raise RuntimeError("Velmora did not appear on the accessibility bus")

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except GLib.Error:
                continue
        return None

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()

    def shown(self, name, role=None):
        """The one showing node with this name (and role), or None."""
        # States are read afresh: Qt does not report every page shown again after a pop.
        self.app.clearCache()
        for node in walk(self.app):
            try:
                if node.name == name and showing(node) and (role is None or node.getRoleName() == role):
                    return node
            except GLib.Error:
                continue
        return None

    def wait_shown(self, name, role=None, timeout=TIMEOUT_S):
        node = wait_for(lambda: self.shown(name, role), timeout=timeout)
        if node is None:
            raise AssertionError(f"no showing {role or 'node'} named {name!r}")
        return node

    def wait_gone(self, name, role=None):
        return wait_for(lambda: self.shown(name, role) is None) is not None

    def press(self, name, role="push button"):
        node = self.wait_shown(name, role)
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if "Press" not in names:
            raise AssertionError(f"{name!r} has no press action: {names}")
        actions.doAction(names.index("Press"))


class Alerts:
    """Collects every alert that becomes showing: what a screen reader announces."""

    def __init__(self):
        self.texts = []
        pyatspi.Registry.registerEventListener(self._on_event, "object:state-changed:showing")

    def _on_event(self, event):
        try:
            if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_ALERT:
                self.texts.append(event.source.name)
        except GLib.Error:
            pass

    def seen(self, text):
        return self.seen_any([text]) is not None

    def seen_any(self, texts):
        """The first of the texts announced, or None."""
        def arrived():
            context = GLib.MainContext.default()
            while context.pending():
                context.iteration(False)
            return next((text for text in texts if text in self.texts), None)
        return wait_for(arrived)

    def seen_starting(self, prefix):
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        return any(text.startswith(prefix) for text in self.texts) or None

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._on_event, "object:state-changed:showing")


class Keyboard:
    """Real X key presses into Velmora's window (xdotool over XTEST), and where the focus is."""

    MAX_TABS = 60

    def __init__(self, velmora):
        self.v = velmora
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(velmora.process.pid)],
                               capture_output=True, text=True, timeout=60)
        self.window = found.stdout.split()[-1]
        # There is no window manager: give the window the keyboard ourselves.
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=True, timeout=30)

    def key(self, name):
        subprocess.run(["xdotool", "key", name], check=True, timeout=30)
        time.sleep(0.15)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "40", text], check=True, timeout=30)

    def focused(self):
        """The innermost focused node (a focus scope reports focused too)."""
        self.v.app.clearCache()
        innermost = None
        for node in walk(self.v.app):
            try:
                if has_state(node, pyatspi.STATE_FOCUSED):
                    innermost = node
            except Exception:  # noqa: BLE001 - a node can vanish while the tree is walked
                continue
        return innermost

    def focused_name(self):
        node = wait_for(self.focused, timeout=2)
        return node.name if node is not None else None

    def tab_to(self, name, key="Tab"):
        """Presses Tab until the control named `name` has the focus."""
        for _ in range(self.MAX_TABS):
            if self.focused_name() == name:
                return
            self.key(key)
        raise AssertionError(f"Tab never reached {name!r}; the focus stayed on {self.focused_name()!r}")

    def wait_focus(self, name):
        if wait_for(lambda: self.focused_name() == name or None) is None:
            raise AssertionError(f"the focus is on {self.focused_name()!r}, not {name!r}")


def x_key(velmora, name):
    """A real key press into Velmora's window on this test's display. Never through
    the registry daemon: it types on whichever display started it first."""
    Keyboard(velmora).key(name)


def x_type(velmora, text):
    Keyboard(velmora).type(text)


class VelmoraTestCase(unittest.TestCase):
    """One Velmora for the whole class (path in argv[1]), shown at home; `self.v` drives it."""

    @classmethod
    def setUpClass(cls):
        cls.v = Velmora(sys.argv[1] if len(sys.argv) > 1 else "")
        # A loaded machine takes a while to the first frame.
        cls.v.wait_shown("Coin Flip", "push button", timeout=90)

    @classmethod
    def tearDownClass(cls):
        cls.v.stop()

    def back_home(self, step):
        """Calls `step` (one way back) until the home page shows again."""
        for _ in range(4):
            if self.v.shown("VELMORA", "page tab"):
                return
            step()
            wait_for(lambda: self.v.shown("VELMORA", "page tab"), timeout=3)


def main():
    unittest.main(argv=[sys.argv[0], "-v"])
