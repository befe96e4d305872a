"""Board drawing helpers for writing level sources by hand faster: the diamond's rhomb cells,
column-filled stacks with mirror symmetry, colours without ready-made runs of three, and the
source text of a level in the format levelc reads."""
import random

ROWS = COLS = 31
THROAT = {(0, 15), (1, 14), (1, 16), (2, 13), (2, 17)}
COLOUR_CHARS = "-rbgyw"
NAMES = {"r": "red", "b": "blue", "g": "green", "y": "yellow", "w": "white"}


def is_wall(r, c):
    if (r, c) in THROAT:
        return False
    return r + c <= 15 or c - r >= 15 or r - c >= 15 or r + c >= 45


def is_cell(r, c):
    return 0 <= r < ROWS and 0 <= c < COLS and (r + c) % 2 == 1 and not is_wall(r, c)


def entry(r, c):
    return r <= 6 and 12 <= c <= 18


def mirror(c):
    return 30 - c


class Board:
    """cells: (r, c) -> [colour char, kind char]"""

    def __init__(self):
        self.cells = {}

    def fill_profile(self, top):
        """top: function column -> first occupied row (filled from there to the floor)."""
        for c in range(COLS):
            t = top(min(c, mirror(c)))
            for r in range(max(2, t), 29):
                if is_cell(r, c) and not entry(r, c):
                    self.cells[(r, c)] = ["?", " "]

    def put(self, r, c, colour, kind, sym=True):
        for cc in ({c, mirror(c)} if sym else {c}):
            assert is_cell(r, cc), (r, cc)
            self.cells[(r, cc)] = [colour, kind]

    def remove(self, r, c, sym=True):
        for cc in ({c, mirror(c)} if sym else {c}):
            self.cells.pop((r, cc), None)

    def colour_free(self, rng, colours, sym=True):
        """Gives every '?' cell a colour: no line of three of a colour in the four run
        directions, mirrored about the centre column when sym."""
        for (r, c) in sorted(self.cells):
            if self.cells[(r, c)][0] != "?" or (sym and c > 15):
                continue
            pair = [(r, c)]
            m = (r, mirror(c))
            if sym and m != (r, c) and m in self.cells and self.cells[m][0] == "?":
                pair.append(m)
            choices = colours[:]
            rng.shuffle(choices)
            pick = choices[0]
            for col in choices:
                for p in pair:
                    self.cells[p][0] = col
                if not any(self.makes_line(*p) for p in pair):
                    pick = col
                    break
            for p in pair:
                self.cells[p][0] = pick
        for v in self.cells.values():
            if v[0] == "?":
                v[0] = rng.choice(colours)

    def colour_of(self, r, c):
        v = self.cells.get((r, c))
        if not v or v[1] in "=mx" or v[0] == "?":
            return None
        return v[0]

    def makes_line(self, r, c):
        col = self.colour_of(r, c)
        if col is None:
            return False
        for dr, dc in ((0, 2), (2, 0), (1, 1), (1, -1)):
            run = 1
            for s in (1, -1):
                k = 1
                while self.colour_of(r + s * k * dr, c + s * k * dc) == col:
                    run += 1
                    k += 1
            if run >= 3:
                return True
        return False

    def fix_mtt(self):
        """Colour-taking rhombs store the colour of the rhomb two rows below."""
        for (r, c) in sorted(self.cells, reverse=True):
            v = self.cells[(r, c)]
            if v[1] in "mx":
                below = self.cells.get((r + 2, c))
                assert below and below[1] != "=", ("colour-taking rhomb needs a rhomb below", r, c)
                v[0] = below[0] if below[0] in "rbgy" else "-"

    def check_support(self):
        for (r, c) in self.cells:
            if (r + 1, c - 1) in self.cells or (r + 1, c + 1) in self.cells or (r + 2, c) in self.cells:
                continue
            if is_wall(r + 2, c) or r + 2 >= ROWS:
                continue
            raise AssertionError(("unsupported", r, c))

    def count(self, kind):
        return sum(1 for v in self.cells.values() if v[1] == kind)

    def text(self):
        lines = []
        for r in range(ROWS):
            s = ""
            for c in range(COLS):
                v = self.cells.get((r, c))
                if v:
                    s += v[0] + v[1]
                elif is_cell(r, c):
                    s += ". "
                else:
                    s += "  "
            lines.append(s.rstrip())
        return "\n".join(lines)


def level_text(number, comment, fields, board, adds=()):
    out = ["; " + comment, "level " + number]
    out += fields_text(fields)
    out += ["board", board.text(), "end"]
    for add_comment, add_fields, pattern in adds:
        out += ["; " + add_comment, "add"]
        out += fields_text(add_fields)
        out += ["board", pattern.text(), "end"]
    return "\n".join(out) + "\n"


def fields_text(fields):
    out = []
    for k, v in fields.items():
        if k == "ColourSet":
            out.append("ColourSet " + " ".join(NAMES[x] for x in v))
        else:
            out.append(f"{k} {v}")
    return out
