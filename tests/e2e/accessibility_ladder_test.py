#!/usr/bin/python3
"""The lucky ladder race through the accessibility tree of the real Velmora:
reached from the time-wasters hub, its controls named, a race rolled to its
finish by the die panel's press action with every roll and the result
announced, the rules sheet, and a roll and the rules by real key presses.

Usage: accessibility_ladder_test.py <path to Velmora>
"""
import sys
import time
import unittest

from atspi_driver import Alerts, Keyboard, Velmora, pyatspi, showing, wait_for, walk, x_key

VELMORA = sys.argv[1] if len(sys.argv) > 1 else ""
ROLL = "Roll the Lucky Ladder die — tap or flick"
AGAIN = "Start a new Lucky Ladder race"


class LadderAccessibilityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.velmora = Velmora(VELMORA)
        cls.velmora.wait_shown("Time Wasters", "push button")
        cls.keys = Keyboard(cls.velmora)

    @classmethod
    def tearDownClass(cls):
        cls.velmora.stop()

    def setUp(self):
        self.v = self.velmora

    def test_1_hub_opens_the_race_as_a_named_page(self):
        self.v.press("Time Wasters")
        self.v.press("Lucky Ladder, 3D dice race against Fate")
        self.v.wait_shown("Lucky Ladder", "page tab")
        self.v.wait_shown("Lucky Ladder", "heading")
        for name in ("How to play", "New race", "Reset dice view", ROLL):
            self.v.wait_shown(name, "push button")
        self.v.wait_shown("You 0 / 24", "label")
        self.v.wait_shown("Fate 0 / 24", "label")

    def test_2_press_actions_race_to_the_finish_and_announce_it(self):
        alerts = Alerts()
        try:
            end = time.time() + 140
            while time.time() < end and self.v.shown(AGAIN, "push button") is None:
                # A press while a round runs is refused; the table may still be loading.
                if self.v.shown(ROLL, "push button") is not None:
                    self.v.press(ROLL)
                time.sleep(1.5)
            finish = wait_for(lambda: alerts.seen_starting("You reached the top: ")
                              or alerts.seen_starting("Fate reached the top: "))
            self.assertIsNotNone(finish, alerts.texts)
            self.assertTrue(alerts.seen_starting("You rolled "), alerts.texts)
            self.assertTrue(alerts.seen_starting("Fate rolled "), alerts.texts)
            # After the finish the die panel offers the next race.
            again = self.v.wait_shown(AGAIN, "push button")
            self.assertIsNotNone(again)
            self.v.wait_shown("SHARE", "push button")
            self.v.press(AGAIN)
            self.v.wait_shown(ROLL, "push button")
            self.v.wait_shown("You 0 / 24", "label")
        finally:
            alerts.close()

    def test_3_rules_sheet_is_a_named_dialog_with_every_effect(self):
        self.v.press("How to play")
        sheet = self.v.wait_shown("Climb the Chaos", "dialog")
        names = [node.name for node in walk(sheet) if showing(node)]
        for rule in ("Boost: Climb extra spaces immediately.", "Momentum: Roll once more immediately.",
                     "Mystery: Triggers one surprise effect."):
            self.assertIn(rule, names)
        # Escape closes the sheet from the keyboard (X keycode 9).
        x_key(self.v, "Escape")
        self.assertTrue(self.v.wait_gone("Climb the Chaos", "dialog"))
        self.v.wait_shown(ROLL, "push button")

    def test_4_keyboard_rolls_the_die_and_opens_the_rules(self):
        alerts = Alerts()
        try:
            self.keys.tab_to(ROLL)
            self.keys.key("space")
            self.assertTrue(wait_for(lambda: alerts.seen_starting("You rolled "), timeout=60), alerts.texts)
            self.assertTrue(wait_for(lambda: alerts.seen_starting("Fate rolled "), timeout=60),
                            (alerts.texts, [n.name for n in walk(self.v.app) if n.getRoleName() == "label"]))
        finally:
            alerts.close()
        self.keys.tab_to("How to play")
        self.keys.key("Return")
        self.v.wait_shown("Climb the Chaos", "dialog")
        self.keys.key("Escape")
        self.assertTrue(self.v.wait_gone("Climb the Chaos", "dialog"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
