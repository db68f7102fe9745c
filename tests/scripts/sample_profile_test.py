#!/usr/bin/env python3
"""The database that the sample profile gives the painters: the one orders.ini points the sample at, or the
sample's own; never a second one, and never a password in the clear."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "sample-profile")


class SampleProfile(unittest.TestCase):
    def run_script(self, orders_ini=None, profile_text=None):
        with tempfile.TemporaryDirectory() as folder:
            sample = os.path.join(folder, "sample")
            os.mkdir(sample)
            if orders_ini is not None:
                with open(os.path.join(sample, "orders.ini"), "w") as ini:
                    ini.write(orders_ini)
            profile = os.path.join(folder, "config", "korvane", "korvane.ini")
            if profile_text is not None:
                os.makedirs(os.path.dirname(profile))
                with open(profile, "w") as written:
                    written.write(profile_text)
            result = subprocess.run([SCRIPT, sample, profile], capture_output=True, text=True, check=True)
            text = None
            if os.path.exists(profile):
                with open(profile) as written:
                    text = written.read()
            return text, result.stderr, sample

    def test_profiles(self):
        postgres = "Driver=PostgreSQL ANSI;Servername=localhost;Database=orders;Username=me"
        cases = [
            # orders.ini, profile before, the connect string the profile then names (None: left as it was)
            ("none", None, None, "Driver=SQLite3;Database={sample}/orders.db"),
            ("postgres", f"[database]\nConnectString={postgres}\n", None, postgres),
            ("case and blanks", f"[Database]\r\n connectstring = {postgres} \r\n", None, postgres),
            ("profile names one", f"[database]\nConnectString={postgres}\n", "[Database]\nDBMS=ODBC\n", None),
            ("password", "[database]\nConnectString=Driver=PostgreSQL ANSI;Database=orders;PWD=secret\n", None, None),
        ]
        for name, orders_ini, before, expected in cases:
            with self.subTest(name):
                text, errors, sample = self.run_script(orders_ini, before)
                if expected is None:
                    self.assertEqual(text, before)
                    if before is None:
                        self.assertIn("password", errors)
                    continue
                self.assertEqual(
                    text, "\n[Database]\nDBMS=ODBC\nDbParm=ConnectString='" + expected.format(sample=sample) + "'\n"
                )


if __name__ == "__main__":
    sys.exit(unittest.main())
