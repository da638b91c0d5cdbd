#!/usr/bin/python3
"""Drives the real Velmora through its accessibility tree, as a screen reader would.

Starts the AT-SPI bus in the current D-Bus session, launches the program with
accessibility on, then walks the home screen, the info dialog, the history page,
the theme sheet and the about sheet: names, roles and states, and every press
goes through the accessible press action only.

Usage: accessibility_test.py <path to Velmora>
Exits 77 (skipped) without a display or a session bus.
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest

VELMORA = sys.argv[1] if len(sys.argv) > 1 else ""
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
            return
        time.sleep(0.2)
    raise RuntimeError("the accessibility bus did not start")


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

    def wait_shown(self, name, role=None):
        node = wait_for(lambda: self.shown(name, role))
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


class AccessibilityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.velmora = Velmora(VELMORA)
        cls.velmora.wait_shown("Coin Flip", "push button")

    @classmethod
    def tearDownClass(cls):
        cls.velmora.stop()

    def setUp(self):
        self.v = self.velmora

    def test_1_home_cards_are_named_controls_with_their_subtitles(self):
        cards = {"Coin Flip": "50/50 Decision", "Vedi & Direra": "Manual Choice Entry",
                 "Wheel": "Spin to Win", "Adventure": "City Scout", "Dice": "Build Your Set",
                 "Duel": "Head to Head", "Bracket": "Tournament Picker", "Time Wasters": "Brain Breaks"}
        for title, subtitle in cards.items():
            card = self.v.wait_shown(title, "push button")
            self.assertEqual(card.description, subtitle)
            self.assertTrue(has_state(card, pyatspi.STATE_FOCUSABLE), title)
            # The info button says what it does instead of repeating the card's name.
            self.v.wait_shown("About " + title, "push button")
        # Titles and subtitles are read through the card, not as loose labels.
        self.assertIsNone(self.v.shown("50/50 Decision", "label"))
        page = self.v.wait_shown("VELMORA", "page tab")
        self.assertIsNotNone(page)
        self.assertIsNotNone(self.v.shown("VELMORA", "heading"))

    def test_2_info_dialog_opens_and_closes_by_press_actions(self):
        self.v.press("About Coin Flip")
        dialog = self.v.wait_shown("Coin Flip", "dialog")
        self.assertIsNotNone(dialog)
        self.v.press("Got it")
        self.assertTrue(self.v.wait_gone("Coin Flip", "dialog"))

    def test_3_history_opens_as_a_named_page_and_back_returns(self):
        self.v.press("History")
        self.v.wait_shown("History", "page tab")
        self.v.wait_shown("History", "heading")
        self.v.wait_shown("Clear All", "push button")
        self.v.press("Back")
        self.assertTrue(self.v.wait_gone("History", "page tab"))
        self.v.wait_shown("Coin Flip", "push button")

    def test_4_theme_sheet_tells_the_active_theme_and_keeps_focus_on_its_tile(self):
        self.v.press("Themes")
        sheet = self.v.wait_shown("Themes", "dialog")
        self.assertIsNotNone(sheet)
        self.v.wait_shown("Themes", "heading")
        active = self.v.wait_shown("Active", "push button")
        self.assertTrue(has_state(active, pyatspi.STATE_SELECTED))
        uses = [node for node in walk(sheet) if node.name == "Use" and showing(node)]
        self.assertGreaterEqual(len(uses), 2)
        # Each "Use" carries the theme it applies.
        contexts = [node.description for node in uses]
        self.assertEqual(len(set(contexts)), len(contexts))
        chosen = contexts[0]
        self.assertFalse(has_state(self.v.wait_shown(chosen, "list item"), pyatspi.STATE_SELECTED))
        alerts = Alerts()
        try:
            use = uses[0]
            use.queryComponent().grabFocus()
            use.queryAction().doAction(0)
            # The choice is announced, the theme's tile reports itself selected and
            # keeps the focus although its button went inactive.
            self.assertTrue(alerts.seen(chosen + " selected."), alerts.texts)
        finally:
            alerts.close()
        tile = wait_for(lambda: next((node for node in walk(sheet) if node.name == chosen
                                      and node.getRoleName() == "list item"
                                      and has_state(node, pyatspi.STATE_SELECTED)), None))
        self.assertIsNotNone(tile)
        self.assertIsNotNone(wait_for(lambda: has_state(tile, pyatspi.STATE_FOCUSED)))
        self.v.press("Close themes")
        self.assertTrue(self.v.wait_gone("Themes", "dialog"))

    def test_5_about_sheet_is_a_named_dialog_with_its_links(self):
        self.v.press("About and legal")
        sheet = self.v.wait_shown("VELMORA", "dialog")
        self.assertIsNotNone(sheet)
        names = [node.name for node in walk(sheet) if showing(node)]
        for name in ("Privacy Policy", "Terms"):
            self.assertIn(name, names)
            self.v.wait_shown(name, "push button")
        self.assertIsNotNone(self.v.shown("VELMORA", "heading"))
        # Escape closes the sheet from the keyboard (X keycode 9).
        pyatspi.Registry.generateKeyboardEvent(9, None, pyatspi.KEY_PRESSRELEASE)
        self.assertTrue(self.v.wait_gone("VELMORA", "dialog"))

    def test_6_wheel_is_a_named_page_whose_wheel_spins_by_its_press_action(self):
        self.v.press("Wheel")
        self.v.wait_shown("Spin the Wheel", "page tab")
        self.v.wait_shown("Spin the Wheel", "heading")
        for name in ("Shuffle", "Sort A-Z", "Paste from Clipboard", "Add Option", "Clear All"):
            self.v.wait_shown(name, "push button")
        removes = [node for node in walk(self.v.app) if node.name == "Remove option" and showing(node)]
        self.assertGreaterEqual(len(removes), 4)
        self.assertEqual(len({node.description for node in removes}), len(removes))
        alerts = Alerts()
        try:
            self.v.press("Decision wheel")
            # The banner arrives as an alert once the wheel stops on the drawn slice.
            announced = wait_for(lambda: alerts.seen_starting("FATE CHOSE "))
            self.assertIsNotNone(announced, alerts.texts)
        finally:
            alerts.close()
        self.v.wait_shown("AGAIN", "push button")
        self.v.press("Back")
        self.assertTrue(self.v.wait_gone("Spin the Wheel", "page tab"))

    def test_7_vedi_and_direra_names_its_entry_controls(self):
        self.v.press("Vedi & Direra")
        self.v.wait_shown("Enter Choices (0)", "page tab")
        self.v.wait_shown("Add new item...")
        self.v.wait_shown("Spin the Wheel", "push button")
        self.v.press("Back")
        self.assertTrue(self.v.wait_gone("Enter Choices (0)", "page tab"))

    def test_8_coin_flip_by_press_actions_announces_its_result(self):
        self.v.press("Coin Flip")
        self.v.wait_shown("Coin Flip", "heading")
        alerts = Alerts()
        try:
            self.v.press("Tap or flick up to flip coin")
            result = alerts.seen_any(["HEADS", "TAILS"])
        finally:
            alerts.close()
        self.assertIsNotNone(result)
        self.v.wait_shown(f"Result {result}. Flick to toss the coin around, or use the Flip Again "
                          "button below.", "push button")
        self.v.press("Flip Again")
        self.v.wait_shown("Tap or flick up to flip coin", "push button")
        self.v.press("Back")
        self.v.wait_shown("Coin Flip", "push button")

if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
