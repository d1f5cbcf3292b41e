"""Writes Orca's user settings into the folder given: speech on through
speech-dispatcher in Spanish, no braille, no sound, the desktop keyboard
layout, and a debug log that is written line by line."""
import json
import os
import sys

from orca import settings as s

carpeta = sys.argv[1]
os.makedirs(carpeta, exist_ok=True)
generales = {k: getattr(s, k) for k in s.userCustomizableSettings if hasattr(s, k)}
propios = {
    "keyboardLayout": s.GENERAL_KEYBOARD_LAYOUT_DESKTOP,
    "orcaModifierKeys": ["Insert", "KP_Insert"],
    "enableSpeech": True,
    "speechServerFactory": "speechdispatcherfactory",
    "speechServerInfo": ["Default Synthesizer", "default"],
    "voices": {
        "default": {"established": False,
                    "family": {"name": "Spanish (Spain)", "lang": "es", "dialect": "", "variant": None}},
        "uppercase": {"average-pitch": 7.0},
        "hyperlink": {"established": False},
        "system": {"established": False},
    },
    "enableBraille": False,
    "enableSound": False,
    "enableKeyEcho": True,
    "enableMouseReview": False,
}
generales.update(propios)
generales["startingProfile"] = ["Default", "default"]
perfil = dict(propios)
perfil["profile"] = ["Default", "default"]
with open(os.path.join(carpeta, "user-settings.conf"), "w") as f:
    json.dump({"general": generales, "profiles": {"default": perfil}, "pronunciations": {}, "keybindings": {}},
              f, indent=4, default=dict)
with open(os.path.join(carpeta, "orca-customizations.py"), "w") as f:
    f.write("import orca.debug as _d\n"
            "if _d.debugFile:\n"
            "    _d.debugFile.flush()\n"
            "    _d.debugFile = open(_d.debugFile.name, 'a', buffering=1)\n")
