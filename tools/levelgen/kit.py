"""Level plans' building blocks: stacks, patterns and record fields."""
import random

from board import Board, is_cell, level_text


def prof(steps):
    """steps: [(last column, top row), ...] for the left half; mirrored to the right."""
    def top(c):
        for last, t in steps:
            if c <= last:
                return t
        return steps[-1][1]
    return top


def board(seed, steps, colours="rbgy", specials=(), holes=()):
    rng = random.Random(seed)
    b = Board()
    b.fill_profile(prof(steps))
    for r, c in holes:
        b.remove(r, c)
    for item in specials:
        r, c, kind = item[:3]
        colour = item[3] if len(item) > 3 else "?"
        sym = item[4] if len(item) > 4 else True
        b.put(r, c, colour, kind, sym)
    plain = [x for x in colours if x != "w"]
    # Special kinds never come white: colour them first from the other colours, a mirrored pair alike.
    for (r, c), v in sorted(b.cells.items()):
        if v[0] == "?" and v[1] not in " =mx":
            v[0] = rng.choice(plain)
            m = b.cells.get((r, 30 - c))
            if m and m[0] == "?" and m[1] == v[1]:
                m[0] = v[0]
    b.colour_free(rng, list(colours))
    for v in b.cells.values():
        if v[1] == "=":
            v[0] = "-"
    b.fix_mtt()
    b.check_support()
    return b


def pattern(seed, rows, colours="rbgy", specials=(), cols=None):
    """An add level's pattern: every rhomb cell of the rows given (within cols)."""
    rng = random.Random(seed)
    b = Board()
    for r in rows:
        for c in range(31):
            if is_cell(r, c) and (cols is None or cols[0] <= min(c, 30 - c) <= (cols[1] if len(cols) > 1 else 15)):
                b.cells[(r, c)] = ["?", " "]
    for item in specials:
        r, c, kind = item[:3]
        colour = item[3] if len(item) > 3 else "?"
        b.put(r, c, colour, kind, item[4] if len(item) > 4 else True)
    plain = [x for x in colours if x != "w"]
    for (r, c), v in sorted(b.cells.items()):
        if v[0] == "?" and v[1] != " ":
            v[0] = rng.choice(plain)
            m = b.cells.get((r, 30 - c))
            if m and m[0] == "?" and m[1] == v[1]:
                m[0] = v[0]
    b.colour_free(rng, list(colours))
    b.fix_mtt()
    return b


def fields(goals, F, inc, colours="rbgy", bomb=4, cloner=3, t1=35, t2=30, adds=None):
    f = {"RhombsCount": goals}
    if adds is not None:
        f["AddLevelsCount"] = adds
    f.update({"ColourSet": colours, "BombPercent": bomb, "ClonerPercent": cloner, "SuperPercent": 0,
              "FallSpeedFactor": F, "SpeedIncrement": inc, "Type1Percent": t1, "Type2Percent": t2})
    return f


def timed(first, period, layers, up, colours="rbgy", rnd=0):
    return {"Conditional": 0, "AddUp": up, "FirstDelay": first, "Period": period,
            "LayersPerAction": layers, "RandomDropDelay": rnd, "ColourSet": colours}


def ruled(layers, up, colours="rbgy", rnd=0):
    return {"Conditional": 1, "AddUp": up, "FirstDelay": 0, "Period": 0,
            "LayersPerAction": layers, "RandomDropDelay": rnd, "ColourSet": colours}


class Level:
    def __init__(self, number, comment, f, b, adds=()):
        self.number, self.comment, self.f, self.b, self.adds = number, comment, f, b, list(adds)

    def text(self):
        goals = self.b.count("@") + sum(p.count("@") for _, _, p in self.adds)
        self.f["RhombsCount"] = goals
        if self.adds:
            self.f["AddLevelsCount"] = len(self.adds)
        return level_text(self.number, self.comment, self.f, self.b, self.adds)
