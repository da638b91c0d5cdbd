#!/usr/bin/python3
"""Keyboard only: real X key presses (Tab, Return, space, Escape) into the real
Velmora, with the accessibility tree telling where the focus is and what a
screen reader hears. Home, history, themes, the coin, the wheel, Vedi & Direra,
the time wasters and the bracket.

Usage: accessibility_keyboard_test.py <path to Velmora>
"""
import subprocess
import sys
import time
import unittest

from atspi_driver import Alerts, Velmora, has_state, pyatspi, wait_for, walk

VELMORA = sys.argv[1] if len(sys.argv) > 1 else ""
MAX_TABS = 60


class KeyboardTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.v = Velmora(VELMORA)
        cls.v.wait_shown("Coin Flip", "push button")
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(cls.v.process.pid)],
                               capture_output=True, text=True, timeout=60)
        cls.window = found.stdout.split()[-1]
        # There is no window manager: give the window the keyboard ourselves.
        subprocess.run(["xdotool", "windowfocus", "--sync", cls.window], check=True, timeout=30)

    @classmethod
    def tearDownClass(cls):
        cls.v.stop()

    def tearDown(self):
        for _ in range(4):
            if self.v.shown("VELMORA", "page tab"):
                return
            self.key("Escape")
            wait_for(lambda: self.v.shown("VELMORA", "page tab"), timeout=3)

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
        for _ in range(MAX_TABS):
            if self.focused_name() == name:
                return
            self.key(key)
        self.fail(f"Tab never reached {name!r}; the focus stayed on {self.focused_name()!r}")

    def wait_focus(self, name):
        self.assertIsNotNone(wait_for(lambda: self.focused_name() == name or None),
                             f"the focus is on {self.focused_name()!r}, not {name!r}")

    def test_history_opens_by_return_and_escape_returns_to_its_button(self):
        self.tab_to("History")
        self.key("Return")
        self.v.wait_shown("History", "heading")
        self.key("Escape")
        self.v.wait_shown("VELMORA", "page tab")
        self.wait_focus("History")

    def test_theme_sheet_opens_by_space_and_closes_by_escape(self):
        self.tab_to("Themes")
        self.key("space")
        sheet = wait_for(lambda: self.v.shown("Themes", "dialog") or self.v.shown("Themes", "heading"))
        self.assertIsNotNone(sheet)
        # The sheet keeps the keyboard: Tab reaches one of its "Use" buttons.
        self.tab_to("Use")
        self.key("Escape")
        self.assertTrue(self.v.wait_gone("Use", "push button"))

    def test_coin_flips_by_space_and_keeps_the_focus_on_the_coin(self):
        self.tab_to("Coin Flip")
        self.key("Return")
        self.v.wait_shown("Coin Flip", "page tab")
        self.tab_to("Tap or flick up to flip coin")
        self.key("space")
        # The focused coin now reads out the side it landed on.
        landed = wait_for(lambda: (self.focused_name() or "").startswith("Result ") or None, timeout=30)
        self.assertIsNotNone(landed, self.focused_name())
        self.key("Escape")
        self.v.wait_shown("VELMORA", "page tab")
        self.wait_focus("Coin Flip")

    def test_wheel_spins_from_the_keyboard_and_each_remove_button_names_its_option(self):
        self.tab_to("Wheel")
        self.key("Return")
        self.v.wait_shown("Spin the Wheel", "page tab")
        self.tab_to("Remove option")
        self.assertTrue(self.focused().description)
        self.tab_to("Decision wheel", key="shift+Tab")
        alerts = Alerts()
        try:
            self.key("space")
            self.assertIsNotNone(wait_for(lambda: alerts.seen_starting("FATE CHOSE "), timeout=40))
        finally:
            alerts.close()

    def test_vedi_and_direra_takes_typed_choices_to_the_wheel(self):
        self.tab_to("Vedi & Direra")
        self.key("Return")
        self.v.wait_shown("Enter Choices (0)", "page tab")
        self.tab_to("Add new item...")
        for choice in ("pizza", "tacos", "sushi night"):
            self.type(choice)
            self.key("Return")
        # The page's name counts what was typed.
        self.v.wait_shown("Enter Choices (3)", "page tab")
        self.tab_to("Spin the Wheel")
        self.key("Return")
        self.v.wait_shown("Spin the Wheel", "page tab")
        self.v.wait_shown("Decision wheel", "push button")

    def test_time_wasters_match_card_turns_by_space(self):
        self.tab_to("Time Wasters")
        self.key("Return")
        self.v.wait_shown("Time Wasters", "heading")
        self.tab_to("Match Cache, Tiny memory match with choice tokens")
        self.key("Return")
        self.v.wait_shown("Match Cache", "heading")
        self.tab_to("Hidden match card")
        self.key("space")
        self.assertIsNotNone(wait_for(lambda: self.focused_name() != "Hidden match card" or None))

    def test_bracket_is_played_with_tab_and_space(self):
        self.tab_to("Bracket")
        self.key("Return")
        self.v.wait_shown("Bracket", "heading")
        self.tab_to("Foods")
        self.key("space")
        self.tab_to("START BRACKET")
        self.key("Return")
        self.v.wait_shown("Round 1 - Match 1 of 4", "label")
        self.tab_to("Let Fate Battle", key="shift+Tab")
        self.key("shift+Tab")
        self.key("space")
        self.assertIsNotNone(self.v.wait_shown("Round 1 - Match 2 of 4", "label"))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
