#!/usr/bin/python3
"""The account page and its deletion sheet through the accessibility tree of the real
Velmora, signed in against the test's own account servers (account_test_servers,
built beside Velmora): every control is named, focusable and pressed by its action,
and the keyboard alone (real Tab, space and Escape presses) reaches them.

Usage: accessibility_account_test.py <path to Velmora>
"""
import http.client
import os
import re
import ssl
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

from atspi_driver import Alerts, Keyboard, Velmora, has_state, pyatspi, wait_for  # noqa: E402

VELMORA = sys.argv[1] if len(sys.argv) > 1 else ""
SERVERS = os.path.join(os.path.dirname(VELMORA), "account_test_servers")


class Browser:
    """Plays the user's browser against the test identity provider over HTTP."""

    def __init__(self, folder):
        self.folder = folder
        self.tls = ssl.create_default_context(cafile=os.path.join(folder, "authority.pem"))

    def opened(self):
        try:
            with open(os.path.join(self.folder, "opened.txt"), encoding="utf-8") as lines:
                return [line.strip() for line in lines if line.strip()]
        except FileNotFoundError:
            return []

    def request(self, address, form=None):
        url = urllib.parse.urlsplit(address)
        if url.scheme == "https":
            connection = http.client.HTTPSConnection(url.hostname, url.port, context=self.tls, timeout=10)
        else:
            connection = http.client.HTTPConnection(url.hostname, url.port, timeout=10)
        target = url.path + ("?" + url.query if url.query else "")
        if form is None:
            connection.request("GET", target)
        else:
            connection.request("POST", target, body=form,
                               headers={"Content-Type": "application/x-www-form-urlencoded"})
        reply = connection.getresponse()
        body = reply.read().decode("utf-8", "replace")
        location = reply.getheader("Location")
        connection.close()
        return reply.status, body, location

    def sign_in(self, authorization):
        status, page, _ = self.request(authorization)
        action = re.search(r'action="(/interaction/[^"]+)"', page)
        if status != 200 or action is None:
            raise AssertionError(f"no sign-in form: {status} {page}")
        origin = "{0.scheme}://{0.netloc}".format(urllib.parse.urlsplit(authorization))
        status, _, back = self.request(origin + action.group(1), "login=quilo-user-42&consent=allow")
        if status != 302 or not back:
            raise AssertionError(f"no redirect back: {status}")
        return self.request(back)[1]


class AccountAccessibilityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="velmora-account-a11y-")
        cls.servers = subprocess.Popen([SERVERS, cls.folder], stdout=subprocess.PIPE, text=True)
        if cls.servers.stdout.readline().strip() != "ready":
            cls.servers.kill()
            raise RuntimeError("the account test servers did not start")
        try:
            with open(os.path.join(cls.folder, "run_settings.env"), encoding="utf-8") as settings:
                for line in settings:
                    name, _, value = line.rstrip("\n").partition("=")
                    os.environ[name] = value
            cls.browser = Browser(cls.folder)
            cls.velmora = Velmora(VELMORA)
            # A loaded machine takes a while to the first frame.
            cls.velmora.wait_shown("Coin Flip", "push button", timeout=90)
        except Exception:
            cls.servers.kill()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.velmora.stop()
        cls.servers.terminate()
        cls.servers.wait(10)
        cls.servers.stdout.close()

    def setUp(self):
        self.v = self.velmora

    def assert_control(self, name, description=None):
        node = self.v.wait_shown(name, "push button")
        self.assertTrue(has_state(node, pyatspi.STATE_FOCUSABLE), name)
        if description is not None:
            self.assertEqual(node.description, description)
        return node

    def test_1_the_guest_page_names_its_controls(self):
        self.v.press("Sign in")
        self.v.wait_shown("Account", "page tab")
        self.assert_control("Sign in")
        self.assert_control("Delete a Quilo account",
                            "Removes your Quilo account after you sign in again to confirm.")
        self.assert_control("Back")
        self.assert_control("Privacy Policy")
        self.assertIsNotNone(self.v.wait_shown("Choose an available sign-in method on the account page."))

    def test_2_sign_in_by_press_action_through_the_browser(self):
        alerts = Alerts()
        try:
            self.v.press("Sign in")
            self.assert_control("Start sign-in again")
            self.v.wait_shown("Finish signing in in the browser window.")
            self.assertTrue(wait_for(lambda: self.browser.opened()), "the browser was not asked to open")
            landing = self.browser.sign_in(self.browser.opened()[0])
            self.assertIn("You are signed in. Return to Velmora.", landing)
            self.assertTrue(alerts.seen("Signed in."))
        finally:
            alerts.close()
        self.v.wait_shown("Signed in as Player")
        self.assert_control("Sign out")
        self.assert_control("Delete account", "Removes your Quilo account after you sign in again to confirm.")

    def test_3_the_deletion_sheet_is_a_named_dialog_of_named_controls(self):
        self.v.press("Delete account")
        self.v.wait_shown("Delete your account", "dialog")
        self.v.wait_shown("Delete your account", "heading")
        self.assert_control("Continue to the account page")
        self.assert_control("Cancel")
        self.v.press("Continue to the account page")
        self.assertTrue(wait_for(lambda: len(self.browser.opened()) >= 2), "the deletion page did not open")
        self.assert_control("Finish deleting")
        self.assert_control("Open the account page again")
        # Finishing before the page confirmed: the error is announced, the player-only choice offered.
        alerts = Alerts()
        try:
            self.v.press("Finish deleting")
            self.assertTrue(alerts.seen_any(["Velmora has no confirmation from the account page for this "
                                             "deletion. If you have not finished there, finish and try again. "
                                             "If you already deleted your Quilo account, the confirmation can "
                                             "be lost; you can still delete your Velmora player account below. "
                                             "Nothing on this phone changed."]))
        finally:
            alerts.close()
        self.assert_control("Delete only my Velmora player account")
        self.v.press("Not yet")
        self.assertTrue(self.v.wait_gone("Delete your account", "dialog"))

    def test_4_sign_out_by_press_action(self):
        self.v.press("Sign out")
        # The snack bar's alert carries the confirmation.
        self.v.wait_shown("Signed out. This device plays as a guest again.", "alert")
        self.assert_control("Sign in")
        self.v.press("Back")
        self.assertTrue(self.v.wait_gone("Account", "page tab"))

    def test_5_the_keyboard_reaches_the_page_and_the_sheet(self):
        keys = Keyboard(self.v)
        self.v.wait_shown("Coin Flip", "push button")
        keys.tab_to("Sign in")
        keys.key("space")
        self.v.wait_shown("Account", "page tab")
        keys.tab_to("Delete a Quilo account")
        keys.key("space")
        self.v.wait_shown("Delete a Quilo account", "dialog")
        keys.tab_to("Cancel")
        keys.key("Escape")
        self.assertTrue(self.v.wait_gone("Delete a Quilo account", "dialog"))
        keys.key("Escape")
        self.assertTrue(self.v.wait_gone("Account", "page tab"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
