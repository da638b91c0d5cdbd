#!/usr/bin/python3
"""The quest roll through the accessibility tree of the real Velmora: reached from the
time-wasters hub, its hero and approach cards, the die panel and the roll toast, leaving.

Usage: accessibility_quest_test.py <path to Velmora>
"""
import sys
import time
import unittest

from atspi_driver import Alerts, Velmora, has_state, pyatspi, wait_for

VELMORA = sys.argv[1] if len(sys.argv) > 1 else ""


class QuestAccessibilityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.velmora = Velmora(VELMORA)
        cls.velmora.wait_shown("Time Wasters", "push button")

    @classmethod
    def tearDownClass(cls):
        cls.velmora.stop()

    def setUp(self):
        self.v = self.velmora

    def test_1_the_hub_opens_the_quest_with_named_hero_cards(self):
        self.v.press("Time Wasters")
        self.v.press("Quest Roll, Five-room dice quest")
        self.v.wait_shown("Quest Roll", "page tab")
        self.v.wait_shown("Lantern Warden, selected", "push button")
        seeker = self.v.wait_shown("Map Seeker", "push button")
        self.assertTrue(has_state(seeker, pyatspi.STATE_FOCUSABLE))
        self.v.press("Map Seeker")
        self.v.wait_shown("Map Seeker, selected", "push button")
        self.v.wait_shown("New quest", "push button")

    def test_2_a_turn_is_rolled_by_the_press_action_and_announced(self):
        self.v.press("START QUEST")
        panel = self.v.wait_shown("Roll Quest Roll die", "push button")
        self.assertTrue(has_state(panel, pyatspi.STATE_FOCUSABLE))
        self.v.wait_shown("Scout d6, Find weak spots., selected", "push button")
        self.v.press("Dare d20, Big swings.")
        self.v.wait_shown("Dare d20, Big swings., selected", "push button")
        self.v.wait_shown("Room 1, Here")
        alerts = Alerts()
        try:
            # The dice table may still be waking: a press then does nothing.
            def rolled():
                self.v.press("Roll Quest Roll die")
                time.sleep(0.5)
                return alerts.seen_any(["You rolled " + str(n) for n in range(1, 21)])
            self.assertIsNotNone(wait_for(rolled, timeout=90, step=1.0), alerts.texts)
            # Then the imp's threat die; a slow table may take a while with it.
            enemy = wait_for(lambda: alerts.seen_starting("Key Imp rolled "), timeout=60, step=0.2)
            self.assertIsNotNone(enemy, alerts.texts)
        finally:
            alerts.close()

    def test_3_leaving_returns_to_the_hero_choice(self):
        self.v.wait_shown("Roll Quest Roll die", "push button")
        self.v.press("Leave quest")
        self.v.wait_shown("START QUEST", "push button")
        self.assertTrue(self.v.wait_gone("Roll Quest Roll die", "push button"))
        self.v.press("Back")
        self.v.wait_shown("Time Wasters", "page tab")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
