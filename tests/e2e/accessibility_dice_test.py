#!/usr/bin/python3
"""The dice set-up and roll screens through the accessibility tree of the real
Velmora: the set is built, thrown and announced, the set changed in pick mode,
the room sheet and the cee-lo rules, by press actions; then the same road by
real key presses (Tab, space, Return, Escape).

Usage: accessibility_dice_test.py <path to Velmora>
"""
import re

from atspi_driver import Alerts, Keyboard, VelmoraTestCase, has_state, main, pyatspi, showing, wait_for, walk


def rolled_total(text):
    """The checked sum of an announced two-dice roll, or None."""
    match = re.match(r"Rolled ([1-6]) \+ ([1-6]) = (\d+)", text or "")
    if match is None or int(match.group(1)) + int(match.group(2)) != int(match.group(3)):
        return None
    return int(match.group(3))


class DiceAccessibilityTest(VelmoraTestCase):

    def test_1_set_up_page_names_every_control(self):
        self.v.press("Dice")
        self.v.wait_shown("Build Your Dice", "page tab")
        self.v.wait_shown("Build Your Dice", "heading")
        for name in ("1d6", "2d6", "3d6", "5d6", "1d20", "Street mix", "Classic white", "Theme color",
                     "Lucky Table", "Street Cash", "Cyber Rolls", "Craps", "Cee-lo", "THROW 1d6"):
            node = self.v.wait_shown(name, "push button")
            self.assertTrue(has_state(node, pyatspi.STATE_FOCUSABLE), name)
        for kind in ("d6", "d8", "d12", "d20"):
            self.v.wait_shown("Add " + kind, "push button")
            self.v.wait_shown("Remove " + kind, "push button")
        self.assertTrue(has_state(self.v.wait_shown("1d6", "push button"), pyatspi.STATE_CHECKED))
        self.v.press("Add d6")
        self.v.wait_shown("THROW 2d6", "push button")
        self.assertTrue(wait_for(lambda: has_state(self.v.wait_shown("2d6", "push button"), pyatspi.STATE_CHECKED)))

    def test_2_a_throw_by_press_action_is_announced_and_written(self):
        self.v.press("THROW 2d6")
        self.v.wait_shown("Custom Dice", "page tab")
        self.v.wait_shown("Custom Dice", "heading")
        self.v.wait_shown("Reset 3D view", "push button")
        self.v.wait_shown("Change dice", "push button")
        arena = self.v.wait_shown("Dice roller", "push button")
        # The stage reports ready once its scene is built.
        self.assertIsNotNone(wait_for(lambda: arena.description == "ROLL 2d6" or None, timeout=30))
        alerts = Alerts()
        try:
            self.v.press("Dice roller")
            announced = wait_for(lambda: next((t for t in alerts.texts if t.startswith("Rolled ")), None)
                                 or alerts.seen_starting("Rolled ") and None, timeout=30)
            texts = alerts.texts
        finally:
            alerts.close()
        rolled = next((t for t in texts if t.startswith("Rolled ")), announced)
        self.assertIsNotNone(rolled_total(rolled), texts)

    def test_3_change_dice_opens_the_set_up_page_in_pick_mode(self):
        self.v.press("Change dice")
        self.v.wait_shown("USE 2d6", "push button")
        self.assertIsNone(self.v.shown("Craps", "push button"), "no street games in pick mode")
        self.v.press("3d6")
        self.v.press("USE 3d6")
        self.v.wait_shown("ROLL 3d6", "push button")
        self.assertTrue(self.v.wait_gone("USE 3d6", "push button"))

    def test_4_room_sheet_changes_the_room(self):
        self.v.press("Dice room: Lucky Table")
        self.v.wait_shown("Choose a Dice Room", "dialog")
        street = self.v.wait_shown("Street Cash", "push button")
        self.assertFalse(has_state(street, pyatspi.STATE_CHECKED))
        self.v.press("Street Cash")
        self.assertTrue(self.v.wait_gone("Choose a Dice Room", "dialog"))
        self.v.wait_shown("Dice room: Street Cash", "push button")
        self.v.press("Back")
        self.v.wait_shown("Build Your Dice", "page tab")

    def test_5_cee_lo_offers_its_rules_and_a_start_button(self):
        self.v.press("Cee-lo")
        self.v.wait_shown("Cee-lo", "page tab")
        self.v.wait_shown("START Cee-lo", "push button")
        self.v.press("RULES")
        sheet = self.v.wait_shown("CEE-LO · THREE DICE", "dialog")
        names = [node.name for node in walk(sheet) if showing(node)]
        for label in ("4 · 5 · 6", "TRIPLES", "PAIR + 1", "1 · 2 · 3", "ANYTHING ELSE"):
            self.assertIn(label, names)
        self.v.press("Close")
        self.assertTrue(self.v.wait_gone("CEE-LO · THREE DICE", "dialog"))
        self.v.press("Back")
        self.v.wait_shown("Build Your Dice", "page tab")
        self.v.press("Back")
        self.v.wait_shown("Dice", "push button")

    def test_6_keyboard_builds_throws_and_leaves(self):
        keys = Keyboard(self.v)
        self.v.wait_shown("VELMORA", "page tab")
        keys.tab_to("Dice")
        keys.key("Return")
        self.v.wait_shown("Build Your Dice", "page tab")
        keys.tab_to("2d6")
        keys.key("space")
        self.v.wait_shown("THROW 2d6", "push button")
        keys.tab_to("THROW 2d6")
        keys.key("Return")
        arena = self.v.wait_shown("Dice roller", "push button")
        self.assertIsNotNone(wait_for(lambda: arena.description == "ROLL 2d6" or None, timeout=30))
        keys.tab_to("Dice roller")
        alerts = Alerts()
        try:
            keys.key("space")
            self.assertIsNotNone(wait_for(lambda: alerts.seen_starting("Rolled "), timeout=30), alerts.texts)
            rolled = next(t for t in alerts.texts if t.startswith("Rolled "))
        finally:
            alerts.close()
        self.assertIsNotNone(rolled_total(rolled), rolled)
        # Tab goes on to the roll button; Escape leaves from anywhere on the page.
        keys.tab_to("ROLL 2d6")
        keys.key("Escape")
        self.v.wait_shown("Build Your Dice", "page tab")
        self.back_home(lambda: keys.key("Escape"))
        self.v.wait_shown("VELMORA", "page tab")


if __name__ == "__main__":
    main()
