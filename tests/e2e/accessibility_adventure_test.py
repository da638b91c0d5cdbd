#!/usr/bin/python3
"""The adventure picker through the accessibility tree of the real Velmora:
its page, hero and controls by name, the tuning chips, the guestbook sheet,
and the texts a screen reader announces (notices, snack bars, the wheel's winner).

Usage: accessibility_adventure_test.py <path to Velmora>
"""
import sys
import time
import unittest

from atspi_driver import Alerts, Velmora, has_state, pyatspi, showing, wait_for, walk, x_key, x_type

VELMORA = sys.argv[1] if len(sys.argv) > 1 else ""


def focus(node):
    node.queryComponent().grabFocus()
    return wait_for(lambda: has_state(node, pyatspi.STATE_FOCUSED))


class AdventureAccessibilityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.velmora = Velmora(VELMORA)
        cls.velmora.press(cls.velmora.wait_shown("Adventure", "push button").name)
        cls.velmora.wait_shown("Adventure Mode", "page tab")

    @classmethod
    def tearDownClass(cls):
        cls.velmora.stop()

    def setUp(self):
        self.v = self.velmora

    def test_1_page_hero_and_controls_are_named(self):
        self.v.wait_shown("Adventure Mode", "heading")
        self.v.wait_shown("WHERE SHOULD FATE TAKE YOU?", "heading")
        self.v.wait_shown("Adventure compass scouting local places")
        for name in ("Saved adventures", "Open guestbook", "TUNE THE ADVENTURE", "FIND ADVENTURE", "Back"):
            node = self.v.wait_shown(name, "push button")
            self.assertTrue(has_state(node, pyatspi.STATE_FOCUSABLE), name)
        field = self.v.wait_shown("City or destination", "text")
        self.assertTrue(has_state(field, pyatspi.STATE_FOCUSABLE))
        # The summary of the tuning is read with its header.
        self.assertEqual(self.v.wait_shown("TUNE THE ADVENTURE", "push button").description,
                         "🎲 Surprise me  •  Anyone  •  Mix")

    def test_2_blank_destinations_are_announced(self):
        alerts = Alerts()
        try:
            self.v.press("FIND ADVENTURE")
            self.assertTrue(alerts.seen("Please enter a City"), alerts.texts)
            # The snack bar announces again once the first one has gone.
            self.assertTrue(self.v.wait_gone("Please enter a City"))
            time.sleep(0.5)
            self.v.press("Open guestbook")
            self.assertTrue(alerts.seen("Choose a destination first"), alerts.texts)
        finally:
            alerts.close()

    def test_3_tuning_chips_are_pressed_by_name(self):
        self.v.press("TUNE THE ADVENTURE")
        self.v.press("Eat")
        self.v.press("Date")
        self.v.press("WILD")
        header = self.v.wait_shown("TUNE THE ADVENTURE", "push button")
        self.assertIsNotNone(wait_for(lambda: header.description == "🍜 Eat  •  Date  •  Wild"),
                             header.description)
        self.assertTrue(has_state(self.v.wait_shown("WILD", "push button"), pyatspi.STATE_CHECKED))
        self.v.press("TUNE THE ADVENTURE")
        self.assertTrue(self.v.wait_gone("Eat", "push button"))

    def test_4_typing_announces_the_offline_notice(self):
        alerts = Alerts()
        try:
            self.assertTrue(focus(self.v.wait_shown("City or destination", "text")))
            x_type(self.v, "lisbon")
            expected = "Live place suggestions are offline. “lisbon” is still ready as a manual destination."
            self.assertTrue(alerts.seen(expected), alerts.texts)
        finally:
            alerts.close()
        self.v.wait_shown("Clear location", "push button")

    def test_5_guestbook_saves_and_deletes_a_memory(self):
        self.v.press("Open guestbook")
        self.v.wait_shown("VELMORA GUESTBOOK", "dialog")
        self.v.wait_shown("VELMORA GUESTBOOK", "heading")
        self.v.wait_shown("First adventure here? Leave future-you a clue.")
        for stars in ("1 star", "2 stars", "3 stars", "4 stars", "5 stars"):
            self.v.wait_shown(stars, "push button")
        note = self.v.wait_shown("What should future-you remember?")
        self.assertTrue(focus(note))
        x_type(self.v, "pasteis at dawn")
        self.v.press("2 stars")
        self.v.press("SAVE")
        delete = self.v.wait_shown("Delete memory", "push button")
        self.assertEqual(delete.description, "pasteis at dawn")
        self.v.wait_shown("Guest  ★★")
        self.v.wait_shown("Share memory", "push button")
        self.v.press("Delete memory")
        self.v.wait_shown("First adventure here? Leave future-you a clue.")
        x_key(self.v, "Escape")
        self.assertTrue(self.v.wait_gone("VELMORA GUESTBOOK", "dialog"))

    def test_6_saved_places_sheet_opens_empty(self):
        self.v.press("Saved adventures")
        self.v.wait_shown("SAVED ADVENTURES", "dialog")
        self.v.wait_shown("Tap a heart while scouting to build your adventure stash.")
        x_key(self.v, "Escape")
        self.assertTrue(self.v.wait_gone("SAVED ADVENTURES", "dialog"))

    def test_7_the_found_wheel_announces_its_winner_and_go_reports_a_missing_browser(self):
        alerts = Alerts()
        try:
            self.v.press("FIND ADVENTURE")
            self.v.wait_shown("Spin the Wheel", "page tab")
            self.v.press("Decision wheel")
            self.assertIsNotNone(wait_for(lambda: alerts.seen_starting("FATE CHOSE "), timeout=40), alerts.texts)
            # No browser is installed here: the maps search cannot open, and says so.
            self.v.press("GO")
            self.assertTrue(alerts.seen("Unable to open maps"), alerts.texts)
        finally:
            alerts.close()
        self.v.press("Back")
        self.v.wait_shown("Adventure Mode", "page tab")
        self.v.wait_shown("lisbon", "push button")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
