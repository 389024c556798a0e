#!/usr/bin/python3
"""Starts the Orca screen reader as its own start-up script does, for a test.

    orca_run.py DEBUG_FILE PREFS_DIR

Two things differ: Orca's debug log, DEBUG_FILE, is written at the level that holds every
utterance and not more (the full level slows Orca down), and Orca neither takes the process name
"orca" nor refuses to start when a process of that name runs: its start-up script checks the
user's processes by that name, so a test would otherwise fail beside a screen reader of the
machine, or keep one from starting. PREFS_DIR holds Orca's settings; empty, Orca takes its
defaults and shows no set-up wizard. One default differs: Orca does not read a web page from the
top when it has loaded. That reading runs on while the player's keys come, and it takes the
browser's caret with it through the page, and with the caret the focus.
"""

import importlib.machinery
import sys
import types

loader = importlib.machinery.SourceFileLoader("orca_script", "/usr/bin/orca")
script = types.ModuleType("orca_script")
loader.exec_module(script)
script.otherOrcas = lambda: []
script.setProcessName = lambda name: None

from orca import debug, settings  # noqa: E402

settings.sayAllOnLoad = False

debug.debugLevel = debug.LEVEL_INFO
debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")
sys.argv = ["orca", "--user-prefs", sys.argv[2]]
sys.exit(script.main())
