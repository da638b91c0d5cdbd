#!/usr/bin/python3
"""Home, the info dialog, history, the theme and about sheets, the wheel, Vedi & Direra
and the coin, through the accessibility tree of the real Velmora.

Usage: accessibility_test.py <path to Velmora>
"""
from atspi_driver import Alerts, VelmoraTestCase, has_state, main, pyatspi, showing, wait_for, walk, x_key


class AccessibilityTest(VelmoraTestCase):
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
        x_key(self.v, "Escape")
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
    main()
