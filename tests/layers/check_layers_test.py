#!/usr/bin/env python3
"""The layer check on a tiny tree of its own: it passes a clean tree and names each planted
include that crosses a layer, with its file, line and rule."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

CHECKER = check_layers.__file__

# A clean tree: every include goes down a layer or down game/'s order.
CLEAN = {
    "engine/scene/Object.h": "#pragma once\n#include <vector>\n",
    "engine/platform/gl/GlRenderer.h": '#include <GLES3/gl3.h>\n#include "engine/scene/Object.h"\n',
    "engine/platform/sdl/SdlPlatform.cpp": '#include <SDL2/SDL.h>\n#include "engine/platform/gl/GlRenderer.h"\n',
    "game/core/GameEvents.h": '#include "engine/scene/Object.h"\n',
    "game/heist/Car.h": '#include "game/core/GameEvents.h"\n#include "game/puzzles/DoorLock.h"\n',
    "game/puzzles/DoorLock.h": '#include "game/core/GameEvents.h"\n#include "Local.h"\n',
    "game/puzzles/Local.h": "#pragma once\n",
    "game/flow/GameManager.cpp": '#include "game/heist/Car.h"\n#include "game/meta/Screen.h"\n',
    "game/meta/Screen.h": '#include "game/services/Offer.h"\n',
    "game/services/Offer.h": '#include "game/core/GameEvents.h"\n',
    "content/Builder.cpp": '#include "game/heist/Car.h"\n#include "engine/scene/Object.h"\n',
    "tools/autoplay/Player.cpp": '#include "content/Builder.h"\n#include "game/flow/GameManager.h"\n',
    "tools/icon/IconMain.cpp": '#include "engine/platform/sdl/SdlPlatform.h"\n',
    "app/main.cpp": '#include "engine/platform/sdl/SdlPlatform.h"\n#include "tools/autoplay/Player.h"\n',
    "tests/game/heist/CarTest.cpp": '#include "game/heist/Car.h"\n#include "common/Recorder.h"\n',
    "tests/engine/platform/gl/GlTest.cpp": '#include "engine/platform/sdl/SdlPlatform.h"\n',
    "tests/e2e/TourTest.cpp": '#include "content/Builder.h"\n#include "engine/platform/sdl/SdlPlatform.h"\n',
    "bench/FrameBench.cpp": '#include <SDL2/SDL.h>\n#include "content/Builder.h"\n',
    "build/default/Generated.cpp": '#include "content/Builder.h"\n',
}

# (file, its text, the words the report must hold); the include is on line 2.
PLANTED = [
    ("engine/scene/Scene.cpp", '#include <vector>\n#include "game/core/GameEvents.h"\n',
     "engine may include only engine"),
    ("engine/scene/Scene.cpp", '#include <vector>\n#include "engine/platform/gl/GlRenderer.h"\n',
     "engine may include only engine"),
    ("engine/audio/Mixer.cpp", "\n#include <SDL2/SDL_audio.h>\n", "no window system's header"),
    ("game/meta/Screen.cpp", '\n#include "content/Builder.h"\n', "game may include only engine, game"),
    ("game/heist/Lamp.cpp", '\n#include "engine/platform/sdl/SdlPlatform.h"\n',
     "game may include only engine, game"),
    ("game/heist/Lamp.cpp", "\n#include <GLES3/gl3.h>\n", "no window system's header"),
    ("game/core/GameEvents.cpp", '\n#include "game/heist/Car.h"\n',
     "game/core may not include game/heist, which is on a higher level"),
    ("game/puzzles/Hammer.cpp", '\n#include "game/heist/Car.h"\n',
     "game/puzzles may not include game/heist, which is on a higher level"),
    ("game/util/Quality.cpp", '\n#include "game/services/Offer.h"\n',
     "game/util may not include game/services, which is on one level"),
    ("game/puzzles/Hammer.cpp", '\n#include "../heist/Car.h"\n',
     "game/puzzles may not include game/heist"),
    ("game/garage/Lift.cpp", '\n#include "game/core/GameEvents.h"\n',
     "game/garage is not in the order of game/'s subfolders"),
    ("game/Loose.cpp", '\n#include "game/core/GameEvents.h"\n', "belongs to a subfolder of game/"),
    ("content/Builder.cpp", '\n#include "tools/autoplay/Player.h"\n',
     "content may include only content, engine, game"),
    ("content/Builder.cpp", '\n#include "engine/platform/gl/GlRenderer.h"\n',
     "content may include only content, engine, game"),
    ("tools/autoplay/Finger.cpp", '\n#include "app/Options.h"\n', "tools may include only"),
    ("tools/autoplay/Finger.cpp", "\n#  include <emscripten/html5.h>\n", "no window system's header"),
    ("engine/platform/gl/GlText.cpp", '\n#include "engine/platform/sdl/SdlPlatform.h"\n',
     "engine/platform/gl may include only engine, engine/platform/gl"),
    ("tests/game/heist/DoorTest.cpp", '\n#include "content/Builder.h"\n',
     "tests/game may include only engine, game"),
    ("tests/engine/scene/SceneTest.cpp", '\n#include "game/core/GameEvents.h"\n',
     "tests/engine may include only engine"),
]


class LayerCheckTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="joyride-layers-")
        self.addCleanup(shutil.rmtree, self.root)
        for path, text in CLEAN.items():
            self.write(path, text)

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def run_checker(self):
        return subprocess.run([sys.executable, CHECKER, "--root", self.root],
                              capture_output=True, text=True, check=False)

    def test_a_clean_tree_passes(self):
        result = self.run_checker()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout, "")

    def test_each_planted_include_is_named_with_its_file_line_and_rule(self):
        for path, text, rule in PLANTED:
            with self.subTest(path=path, include=text.strip()):
                original = CLEAN.get(path)
                self.write(path, text)
                try:
                    lines = check_layers.check(self.root)
                finally:
                    if original is None:
                        os.remove(os.path.join(self.root, path))
                    else:
                        self.write(path, original)
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith(f"{path}:2: #include"), lines[0])
                self.assertIn(rule, lines[0])

    def test_commented_out_and_unknown_includes_are_not_read(self):
        self.write("game/core/Notes.h", '// #include "game/heist/Car.h"\n#include "nlohmann/json.hpp"\n'
                   '#include "Missing.h"\n')
        self.assertEqual(check_layers.check(self.root), [])

    def test_every_problem_is_reported_not_only_the_first(self):
        self.write("game/core/A.cpp", '#include "game/flow/GameManager.h"\n#include "game/meta/Screen.h"\n')
        self.write("engine/base/B.cpp", '#include "game/core/GameEvents.h"\n')
        result = self.run_checker()
        self.assertEqual(result.returncode, 1)
        self.assertEqual(sorted(line.split(": ")[0] for line in result.stdout.splitlines()),
                         ["engine/base/B.cpp:1", "game/core/A.cpp:1", "game/core/A.cpp:2"])


if __name__ == "__main__":
    unittest.main()
