#!/usr/bin/python3
"""Keyboard only: real X key presses (Tab, Return, space, Escape) into the real
Velmora, with the accessibility tree telling where the focus is and what a
screen reader hears. Home, history, themes, the coin, the wheel, Vedi & Direra,
the time wasters and the bracket.

Usage: accessibility_keyboard_test.py <path to Velmora>
"""
from atspi_driver import Alerts, Keyboard, VelmoraTestCase, main, wait_for


class KeyboardTest(VelmoraTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.keys = Keyboard(cls.v)

    def tearDown(self):
        self.back_home(lambda: self.keys.key("Escape"))

    def test_history_opens_by_return_and_escape_returns_to_its_button(self):
        self.keys.tab_to("History")
        self.keys.key("Return")
        self.v.wait_shown("History", "heading")
        self.keys.key("Escape")
        self.v.wait_shown("VELMORA", "page tab")
        self.keys.wait_focus("History")

    def test_theme_sheet_opens_by_space_and_closes_by_escape(self):
        self.keys.tab_to("Themes")
        self.keys.key("space")
        sheet = wait_for(lambda: self.v.shown("Themes", "dialog") or self.v.shown("Themes", "heading"))
        self.assertIsNotNone(sheet)
        # The sheet keeps the keyboard: Tab reaches one of its "Use" buttons.
        self.keys.tab_to("Use")
        self.keys.key("Escape")
        self.assertTrue(self.v.wait_gone("Use", "push button"))

    def test_coin_flips_by_space_and_keeps_the_focus_on_the_coin(self):
        self.keys.tab_to("Coin Flip")
        self.keys.key("Return")
        self.v.wait_shown("Coin Flip", "page tab")
        self.keys.tab_to("Tap or flick up to flip coin")
        self.keys.key("space")
        # The focused coin now reads out the side it landed on.
        landed = wait_for(lambda: (self.keys.focused_name() or "").startswith("Result ") or None, timeout=30)
        self.assertIsNotNone(landed, self.keys.focused_name())
        self.keys.key("Escape")
        self.v.wait_shown("VELMORA", "page tab")
        self.keys.wait_focus("Coin Flip")

    def test_wheel_spins_from_the_keyboard_and_each_remove_button_names_its_option(self):
        self.keys.tab_to("Wheel")
        self.keys.key("Return")
        self.v.wait_shown("Spin the Wheel", "page tab")
        self.keys.tab_to("Remove option")
        self.assertTrue(self.keys.focused().description)
        self.keys.tab_to("Decision wheel", key="shift+Tab")
        alerts = Alerts()
        try:
            self.keys.key("space")
            self.assertIsNotNone(wait_for(lambda: alerts.seen_starting("FATE CHOSE "), timeout=40))
        finally:
            alerts.close()

    def test_vedi_and_direra_takes_typed_choices_to_the_wheel(self):
        self.keys.tab_to("Vedi & Direra")
        self.keys.key("Return")
        self.v.wait_shown("Enter Choices (0)", "page tab")
        self.keys.tab_to("Add new item...")
        for choice in ("pizza", "tacos", "sushi night"):
            self.keys.type(choice)
            self.keys.key("Return")
        # The page's name counts what was typed.
        self.v.wait_shown("Enter Choices (3)", "page tab")
        self.keys.tab_to("Spin the Wheel")
        self.keys.key("Return")
        self.v.wait_shown("Spin the Wheel", "page tab")
        self.v.wait_shown("Decision wheel", "push button")

    def test_time_wasters_match_card_turns_by_space(self):
        self.keys.tab_to("Time Wasters")
        self.keys.key("Return")
        self.v.wait_shown("Time Wasters", "heading")
        self.keys.tab_to("Match Cache, Tiny memory match with choice tokens")
        self.keys.key("Return")
        self.v.wait_shown("Match Cache", "heading")
        self.keys.tab_to("Hidden match card")
        self.keys.key("space")
        self.assertIsNotNone(wait_for(lambda: self.keys.focused_name() != "Hidden match card" or None))

    def test_bracket_is_played_with_tab_and_space(self):
        self.keys.tab_to("Bracket")
        self.keys.key("Return")
        self.v.wait_shown("Bracket", "heading")
        self.keys.tab_to("Foods")
        self.keys.key("space")
        self.keys.tab_to("START BRACKET")
        self.keys.key("Return")
        self.v.wait_shown("Round 1 - Match 1 of 4", "label")
        self.keys.tab_to("Let Fate Battle", key="shift+Tab")
        self.keys.key("shift+Tab")
        self.keys.key("space")
        self.assertIsNotNone(self.v.wait_shown("Round 1 - Match 2 of 4", "label"))


if __name__ == "__main__":
    main()
