"""Writes data/levels/stage09.lvl to stage16.lvl from the level plans below.

    python3 tools/levelgen/make_stages.py [out-dir]
"""
import sys
from pathlib import Path

OUT = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "data/levels"

from plans import STAGES

for stage, (header, levels) in STAGES.items():
    text = header.rstrip() + "\n"
    for lv in levels:
        text += "\n" + lv.text()
    (OUT / f"stage{stage:02d}.lvl").write_text(text)
    print(f"stage{stage:02d}.lvl: {len(levels)} levels")
