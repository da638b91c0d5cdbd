#!/usr/bin/python3
"""The time-wasters hub, Match Cache, Ostrelle, the bracket and the duel, played
through the accessibility tree of the real Velmora by press actions only.

Usage: accessibility_minigames_test.py <path to Velmora>
"""
import re

from atspi_driver import VelmoraTestCase, main, showing, wait_for, walk

HUB_TILES = ["Ostrelle, Choice-token puzzle", "Lucky Ladder, 3D dice race against Fate",
             "Quest Roll, Five-room dice quest", "Match Cache, Tiny memory match with choice tokens"]


class MinigamesAccessibilityTest(VelmoraTestCase):
    def tearDown(self):
        # Every test starts from home.
        self.back_home(lambda: self.v.shown("Back", "push button") and self.v.press("Back"))

    def buttons(self, pattern):
        self.v.app.clearCache()
        found = []
        for node in walk(self.v.app):
            try:
                if node.getRoleName() == "push button" and re.fullmatch(pattern, node.name) and showing(node):
                    found.append(node)
            except Exception:  # noqa: BLE001 - a node can vanish while the tree is walked
                continue
        return found

    def open_hub_game(self, tile):
        self.v.press("Time Wasters")
        self.v.wait_shown("Time Wasters", "heading")
        self.v.press(tile)

    def test_hub_names_each_game_with_its_subtitle(self):
        self.v.press("Time Wasters")
        self.assertIsNotNone(self.v.wait_shown("Time Wasters", "page tab"))
        for tile in HUB_TILES:
            self.v.wait_shown(tile, "push button")

    def test_match_cache_turns_a_hidden_card_by_its_press_action(self):
        self.open_hub_game(HUB_TILES[3])
        self.v.wait_shown("Match Cache", "heading")
        self.assertIsNotNone(wait_for(lambda: len(self.buttons("Hidden match card")) == 12))
        status = self.v.wait_shown("MOVES  0  ·  PAIRS  0/6", "label")
        self.assertIsNotNone(status)
        self.buttons("Hidden match card")[0].queryAction().doAction(0)
        # The card shows its face: one hidden card fewer, read out by its label.
        self.assertIsNotNone(wait_for(lambda: len(self.buttons("Hidden match card")) == 11))

    def test_ostrelle_places_a_token_in_a_chosen_cell(self):
        self.open_hub_game(HUB_TILES[0])
        self.v.wait_shown("Ostrelle", "heading")
        empty = wait_for(lambda: self.buttons(r"Row \d+, column \d+, empty"))
        self.assertTrue(empty)
        place = re.match(r"(Row \d+, column \d+), empty", empty[0].name).group(1)
        self.v.press(empty[0].name)
        tokens = [node.name for node in self.buttons(r"[A-Z][a-z]+( [A-Za-z]+)?")
                  if node.name not in ("Back", "Hint", "Clear", "How to play", "New puzzle")
                  and not re.match(r"(Quick|Twist|Full) ", node.name)
                  and node.name not in ("Snack Quest", "Tiny Adventure", "Mood Mix")]
        self.assertTrue(tokens)
        self.v.press(tokens[0])
        # The cell now tells its place and the token put in it.
        self.assertIsNotNone(wait_for(lambda: self.buttons(re.escape(place) + r", (?!empty).+")))

    def test_bracket_advances_the_contender_chosen_by_press_action(self):
        self.v.press("Bracket")
        self.v.wait_shown("Bracket", "heading")
        self.v.press("Foods")
        self.v.press("START BRACKET")
        self.v.wait_shown("Round 1 - Match 1 of 4", "label")
        self.v.wait_shown("Let Fate Battle", "push button")
        contenders = wait_for(lambda: [node for node in self.buttons(".+")
                                       if node.name not in ("Back", "New bracket", "Let Fate Battle")])
        self.assertEqual(len(contenders), 2)
        self.v.press(contenders[0].name)
        self.assertIsNotNone(self.v.wait_shown("Round 1 - Match 2 of 4", "label"))

    def test_duel_names_its_option_fields_and_start_button(self):
        self.v.press("Duel")
        self.v.wait_shown("Decision Duel", "heading")
        self.v.wait_shown("DUEL", "push button")
        for field in ("Option A", "Option B"):
            self.assertIsNotNone(self.v.wait_shown(field, "text"))


if __name__ == "__main__":
    main()
