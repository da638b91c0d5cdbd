#!/usr/bin/python3
"""The quest roll through the accessibility tree of the real Velmora: reached from the
time-wasters hub, its hero and approach cards, the die panel and the announced rolls,
leaving, and the same road by real key presses.

Usage: accessibility_quest_test.py <path to Velmora>
"""
import time

from atspi_driver import Alerts, Keyboard, VelmoraTestCase, has_state, main, pyatspi, wait_for

HUB_TILE = "Quest Roll, Five-room dice quest"
PANEL = "Roll Quest Roll die"


def rolled_by(alerts, roll, timeout=90):
    """Rolls until the player's roll is announced (the dice table may still be waking)."""
    def attempt():
        roll()
        time.sleep(0.5)
        return alerts.seen_starting("You rolled ")
    return wait_for(attempt, timeout=timeout, step=1.0)


class QuestAccessibilityTest(VelmoraTestCase):
    def test_1_the_hub_opens_the_quest_with_named_hero_cards(self):
        self.v.press("Time Wasters")
        self.v.press(HUB_TILE)
        self.v.wait_shown("Quest Roll", "page tab")
        self.v.wait_shown("Lantern Warden, selected", "push button")
        seeker = self.v.wait_shown("Map Seeker", "push button")
        self.assertTrue(has_state(seeker, pyatspi.STATE_FOCUSABLE))
        self.v.press("Map Seeker")
        self.v.wait_shown("Map Seeker, selected", "push button")
        self.v.wait_shown("New quest", "push button")

    def test_2_a_turn_is_rolled_by_the_press_action_and_announced(self):
        self.v.press("START QUEST")
        panel = self.v.wait_shown(PANEL, "push button")
        self.assertTrue(has_state(panel, pyatspi.STATE_FOCUSABLE))
        self.v.wait_shown("Scout d6, Find weak spots., selected", "push button")
        self.v.press("Dare d20, Big swings.")
        self.v.wait_shown("Dare d20, Big swings., selected", "push button")
        self.v.wait_shown("Room 1, Here")
        alerts = Alerts()
        try:
            self.assertTrue(rolled_by(alerts, lambda: self.v.press(PANEL)), alerts.texts)
            # Then the imp's threat die; a slow table may take a while with it.
            enemy = wait_for(lambda: alerts.seen_starting("Key Imp rolled "), timeout=60, step=0.2)
            self.assertIsNotNone(enemy, alerts.texts)
        finally:
            alerts.close()

    def test_3_leaving_returns_to_the_hero_choice(self):
        self.v.wait_shown(PANEL, "push button")
        self.v.press("Leave quest")
        self.v.wait_shown("START QUEST", "push button")
        self.assertTrue(self.v.wait_gone(PANEL, "push button"))
        self.v.press("Back")
        self.v.wait_shown("Time Wasters", "page tab")

    def test_4_the_keyboard_alone_plays_a_turn_and_leaves(self):
        keys = Keyboard(self.v)
        self.v.wait_shown(HUB_TILE, "push button")
        keys.tab_to(HUB_TILE)
        keys.key("Return")
        self.v.wait_shown("Quest Roll", "page tab")
        keys.tab_to("Spark Sage")
        keys.key("space")
        self.v.wait_shown("Spark Sage, selected", "push button")
        keys.tab_to("START QUEST")
        keys.key("Return")
        self.v.wait_shown(PANEL, "push button")
        keys.tab_to("Clash d8, Hit hard.")
        keys.key("space")
        self.v.wait_shown("Clash d8, Hit hard., selected", "push button")
        keys.tab_to(PANEL)
        alerts = Alerts()
        try:
            self.assertTrue(rolled_by(alerts, lambda: keys.key("Return")), alerts.texts)
        finally:
            alerts.close()
        self.v.wait_shown(PANEL, "push button", timeout=60)
        keys.tab_to("Leave quest")
        keys.key("Return")
        self.v.wait_shown("START QUEST", "push button")


if __name__ == "__main__":
    main()
