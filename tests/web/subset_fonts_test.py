#!/usr/bin/env python3
"""The page's font cutter keeps every character a text is written with, however it is written."""
import os
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "web"))
import subset_fonts  # noqa: E402


class WrittenCharacters(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="joyride-fonts-")
        self.addCleanup(shutil.rmtree, self.folder)

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def test_each_way_of_writing_a_character(self):
        cases = [
            ("raw.cpp", 'Label("\u2605 star");', 0x2605),
            ("escape.h", r'const char* t = "we\u2019re";', 0x2019),
            ("long.cpp", r'const char* t = "\U0001F697";', 0x1F697),
            ("bytes.cpp", r'"Data \xC2\xB7 tap"', 0xB7),
            ("three.cpp", r'"\xE2\x82\xBD"', 0x20BD),
            ("deep/data.json", '{"name": "\u0141\u00f3d\u017a"}', 0x0141),
        ]
        for name, text, _ in cases:
            self.write(name, text)
        found = subset_fonts.written_characters([self.folder])
        for name, _, codepoint in cases:
            self.assertIn(codepoint, found, name)

    def test_bytes_that_are_no_text_and_control_characters_are_left_out(self):
        self.write("fuzz.cpp", r'"\xff" "\xC2" "\u0000" "\u001b"')
        self.write("notes.txt", "\u2603")  # not a source
        self.assertEqual(subset_fonts.written_characters([self.folder]), set())


if __name__ == "__main__":
    unittest.main()
