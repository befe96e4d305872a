"""The plans of stages 9 to 16: per level its stack, its special rhombs and its add levels.
Cells are (row, column) on the left half; every board is mirrored about column 15."""
from kit import Level, board, fields, pattern, ruled, timed

C4 = "rbgy"
C5 = "rbgyw"  # white comes only in the figures

# Fall speed of each stage's first level; the levels of a stage climb from there.
BASE = {9: 1.56, 10: 1.58, 11: 1.60, 12: 1.62, 13: 1.64, 14: 1.66, 15: 1.68, 16: 1.70}


def F(stage, level):
    return round(BASE[stage] + 0.02 * (level - 1), 2)


def inc(stage):
    return round(4 + 0.25 * (stage - 9), 2)


def goal(r, c, colour="?"):
    return (r, c, "@", colour)


def arm(r, c):
    return (r, c, "#")


def bomb(r, c):
    return (r, c, "*")


def solid(r, c):
    return (r, c, "=")


def mtt(r, c):
    return (r, c, "m")


def mttbomb(r, c):
    return (r, c, "x")


def prot(r, c, colour, sym=True):
    return (r, c, "p", colour, sym)


def walled_goal():
    # A goal at the foot closed in by colour-taking rhombs: every figure may then bring a super
    # rhomb, the only way in.
    return [goal(28, 15), mtt(26, 15), mtt(25, 14), mtt(23, 14)]


S9 = ("; Stage 9: the same kinds as before on a new background, taller stacks and faster figures.", [
    Level("9.1", "A familiar wide stack with four goals near its top.",
          fields(4, F(9, 1), inc(9)),
          board(901, [(15, 19)], specials=[goal(19, 8), goal(21, 12), arm(23, 14)])),
    Level("9.2", "Two towers and a valley: the goals sit on the tower tops and in the valley floor.",
          fields(4, F(9, 2), inc(9)),
          board(902, [(5, 16), (9, 16), (12, 21), (15, 22)],
                specials=[goal(16, 7), goal(24, 13), arm(18, 7), arm(18, 9)])),
    Level("9.3", "Colour-taking rhombs stand over columns of their colour.",
          fields(5, F(9, 3), inc(9), bomb=5),
          board(903, [(15, 18)], specials=[mtt(18, 9), mtt(18, 15), goal(20, 11), goal(22, 13),
                                            goal(24, 15), bomb(21, 8)])),
    Level("9.4", "A goal walled in at the foot: a super rhomb is the way in.",
          fields(5, F(9, 4), inc(9)),
          board(904, [(15, 19)], specials=walled_goal() + [goal(19, 8), goal(21, 10), arm(20, 7)])),
    Level("9.5", "Stage finale: a tall dome with bombs, armour and six goals.",
          fields(6, F(9, 5), inc(9), bomb=5),
          board(905, [(6, 17), (11, 16), (15, 16)],
                specials=[goal(16, 11), goal(18, 7), goal(22, 15), goal(26, 15), arm(20, 13),
                          arm(18, 15), bomb(24, 11)])),
])

SIDE = (5, 11)  # drop patterns fall beside the entry, never onto it


def drops(seed, rows=(13, 14), colours=C4, specials=(), cols=SIDE):
    return pattern(seed, rows, colours=colours, specials=specials, cols=cols)


def floor(seed, first=25, colours=C4, specials=()):
    return pattern(seed, range(first, 29), colours=colours, specials=specials)


S10 = ("; Stage 10: add levels in earnest: timed waves, refills from below, rules that read the stack.", [
    Level("10.1", "Every half minute a wave of rhombs falls in beside the entry; two goals come with the first.",
          fields(0, F(10, 1), inc(10)),
          board(1001, [(15, 20)], specials=[goal(20, 9), goal(22, 15), goal(24, 11), arm(24, 13)]),
          [("Timed drops, the goals in the first wave.",
            timed(15000, 35000, 1, 0), drops(1061, (11, 12, 13, 14), specials=[goal(14, 9)]))]),
    Level("10.2", "The middle stands empty: each time it is clear below row 16 the floor refills it from below.",
          fields(0, F(10, 2), inc(10)),
          board(1002, [(7, 17), (15, 26)], specials=[goal(17, 6), arm(19, 6)]),
          [("The first refill: a goal rides up in its top layer.",
            ruled(2, 1), floor(1063, 23, specials=[goal(23, 14)])),
           ("The second refill.",
            ruled(2, 1), floor(1064, 25, specials=[goal(25, 14)]))]),
    Level("10.3", "A valley whose floor rises on a timer, then a wave from above.",
          fields(0, F(10, 3), inc(10)),
          board(1003, [(6, 17), (10, 20), (15, 23)], specials=[goal(17, 6), goal(21, 12), arm(23, 14)]),
          [("Pushed up a layer at a time.",
            timed(20000, 40000, 1, 1), floor(1066, 25, specials=[goal(25, 14)])),
           ("Then drops from above.",
            timed(10000, 35000, 1, 0), drops(1067))]),
    Level("10.4", "Drops first, then the floor rises; armour guards the goals.",
          fields(0, F(10, 4), inc(10), bomb=5),
          board(1004, [(4, 18), (9, 19), (15, 21)],
                specials=[goal(19, 8), goal(21, 12), arm(19, 10), arm(21, 10), arm(23, 14)]),
          [("Timed drops, the first with goals.",
            timed(15000, 35000, 1, 0), drops(1069, (11, 12, 13, 14), specials=[goal(14, 9)])),
           ("Timed pushes.",
            timed(10000, 40000, 1, 1), floor(1070, 25))]),
    Level("10.5", "Stage finale: after every settle rhombs are added until three patterns are spent.",
          fields(0, F(10, 5), inc(10), bomb=5),
          board(1005, [(5, 19), (10, 21), (15, 23)],
                specials=[goal(19, 6), goal(23, 12), goal(24, 15), arm(21, 10), bomb(26, 13)]),
          [("Dropped in beside the entry while the stack leaves room; a goal with them.",
            ruled(1, 0), drops(1072, specials=[goal(14, 7)])),
           ("Pushed up from below.",
            ruled(1, 1), floor(1073, 27)),
           ("Dropped in once more.",
            ruled(1, 0), drops(1074))]),
])

S11 = ("; Stage 11: heavier add levels, and a wave of goals at the finale.", [
    Level("11.1", "A rising floor and a falling wave on two timers.",
          fields(0, F(11, 1), inc(11)),
          board(1101, [(5, 18), (15, 21)], specials=[goal(18, 5), goal(21, 10), arm(23, 12)]),
          [("Timed pushes, a layer each.",
            timed(15000, 40000, 1, 1), floor(1176, 25, specials=[goal(25, 14)])),
           ("Timed drops.",
            timed(10000, 35000, 1, 0), drops(1177))]),
    Level("11.2", "Three add levels in turn: drops, a push, drops.",
          fields(0, F(11, 2), inc(11)),
          board(1102, [(6, 19), (15, 22)], specials=[goal(19, 6), goal(22, 11), goal(24, 15), goal(26, 13),
                                                     arm(24, 13)]),
          [("Timed drops.",
            timed(12000, 35000, 1, 0), drops(1179)),
           ("A timed push.",
            timed(10000, 40000, 1, 1), floor(1180, 27)),
           ("Timed drops again.",
            timed(10000, 35000, 1, 0), drops(1181))]),
    Level("11.3", "Bomb clusters behind armoured walls; no ramp of figure bombs here.",
          fields(0, F(11, 3), inc(11), bomb=3),
          board(1103, [(6, 18), (15, 20)],
                specials=[goal(18, 7), goal(22, 13), goal(26, 15), bomb(22, 9), bomb(23, 10), bomb(24, 15),
                          arm(20, 9), arm(20, 11), arm(24, 11), arm(20, 15)]),
          [("Dropped in while the stack leaves room, a bomb among them.",
            ruled(1, 0), drops(1183, specials=[bomb(14, 9)])),
           ("Dropped in again.",
            ruled(1, 0), drops(1184))]),
    Level("11.4", "A low wide board; a wave falls, then the floor rises.",
          fields(0, F(11, 4), inc(11)),
          board(1104, [(15, 21)], specials=[goal(21, 8), goal(23, 12), goal(26, 15), arm(27, 14)]),
          [("Timed drops.",
            timed(12000, 35000, 1, 0), drops(1186)),
           ("Timed pushes.",
            timed(10000, 40000, 1, 1), floor(1187, 27))]),
    Level("11.5", "Stage finale: clear the goals and a second wave of goals falls in.",
          fields(0, F(11, 5), inc(11)),
          board(1105, [(6, 18), (15, 21)], specials=[goal(18, 7), goal(23, 14), arm(21, 10)]),
          [("The goal wave: it falls in once the board holds no goal.",
            ruled(1, 0), drops(1189, specials=[goal(14, 7), goal(14, 11)])),
           ("Pushed up while the stack leaves room.",
            ruled(1, 1), floor(1190, 27)),
           ("Timed drops.",
            timed(10000, 35000, 1, 0), drops(1191)),
           ("A timed push.",
            timed(10000, 40000, 1, 1), floor(1192, 27))]),
])

S12 = ("; Stage 12: protectors, many of them; the large yellow cup.", [
    Level("12.1", "Many slow homing protectors along the stack's rim.",
          fields(5, F(12, 1), inc(12)),
          board(1201, [(15, 19)], specials=[goal(19, 8), goal(21, 12), goal(24, 15), prot(19, 6, "r"),
                                            prot(20, 15, "g"), prot(21, 10, "y")])),
    Level("12.2", "No protectors: an armoured cup holds the goals.",
          fields(5, F(12, 2), inc(12), bomb=5),
          board(1202, [(5, 16), (10, 19), (15, 21)],
                specials=[goal(16, 5), goal(20, 7), goal(22, 13), goal(24, 15), arm(18, 7), arm(20, 9), arm(22, 11),
                          arm(26, 15)])),
    Level("12.3", "Slow aimed protectors on two towers.",
          fields(6, F(12, 3), inc(12)),
          board(1203, [(4, 17), (8, 16), (15, 21)],
                specials=[goal(16, 7), goal(21, 12), goal(24, 15), prot(17, 6, "r"), prot(21, 10, "y")])),
    Level("12.4", "No protectors: colour-taking columns and bombs between.",
          fields(6, F(12, 4), inc(12), bomb=5),
          board(1204, [(15, 19)], specials=[mtt(19, 8), mtt(19, 12), mtt(20, 15), goal(21, 8),
                                            goal(23, 12), goal(26, 15), bomb(22, 11)])),
    Level("12.5", "Stage finale: three homing protectors on their named cells, aimed ones elsewhere.",
          fields(6, F(12, 5), inc(12)),
          board(1205, [(4, 18), (15, 20)],
                specials=[solid(19, 6), prot(18, 5, "g"), prot(20, 15, "b"), prot(20, 9, "r"),
                          prot(22, 13, "y"), goal(21, 8), goal(23, 12), goal(24, 15)])),
])

S13 = ("; Stage 13: puzzle boards; super rhombs are scarce, the last level must be solved.", [
    Level("13.1", "Goals under armoured caps: two hits each.",
          fields(5, F(13, 1), inc(13), bomb=3),
          board(1301, [(15, 19)], specials=[goal(21, 8), goal(23, 12), goal(26, 15), goal(25, 14), arm(19, 8), arm(21, 12),
                                            arm(24, 15)])),
    Level("13.2", "Solid pillars split the stack into three wells.",
          fields(6, F(13, 2), inc(13), bomb=3),
          board(1302, [(15, 19)], specials=[solid(22, 9), solid(24, 11), solid(26, 13), goal(20, 7), goal(18, 11),
                                            goal(20, 13), goal(22, 15), goal(24, 13), goal(28, 15)])),
    Level("13.3", "A bomb chain waits to be lit in the middle of the stack.",
          fields(6, F(13, 3), inc(13), bomb=2),
          board(1303, [(5, 17), (15, 18)],
                specials=[bomb(22, 13), bomb(22, 15), bomb(24, 15), goal(18, 9), goal(20, 13), goal(26, 15),
                          goal(17, 4), goal(24, 11), arm(20, 11)])),
    Level("13.4", "Colour-taking rhombs cap every goal: bring the column's colour.",
          fields(6, F(13, 4), inc(13), bomb=3),
          board(1304, [(15, 18)], specials=[goal(20, 7), goal(22, 11), goal(24, 15), mtt(18, 7), mtt(20, 11),
                                            mtt(22, 15), arm(22, 9)])),
    Level("13.5", "Stage finale: goals deep in a walled pit of solids and armour.",
          fields(7, F(13, 5), inc(13), bomb=3),
          board(1305, [(6, 19), (15, 21)],
                specials=[solid(24, 11), goal(26, 15), goal(24, 13), goal(21, 10), goal(19, 6),
                          arm(22, 13), arm(22, 15)])),
])

S14 = ("; Stage 14: everything together, and every level has add levels.", [
    Level("14.1", "Four ruled add levels: a wave as soon as there is room, then three more while the stack is low.",
          fields(0, F(14, 1), inc(14)),
          board(1401, [(6, 20), (15, 23)], specials=[goal(20, 7), goal(23, 12), mtt(21, 10)]),
          [("Dropped in while the stack leaves room.",
            ruled(1, 0), drops(1404, specials=[goal(14, 9)], cols=(8, 11))),
           ("Drops while the stack is low.",
            ruled(1, 0), drops(1405, (14,), cols=(8, 11))),
           ("More drops.",
            ruled(1, 0), drops(1406, (14,), cols=(8, 11))),
           ("The last drops.",
            ruled(1, 0), drops(1407, (14,), cols=(8, 11)))]),
    Level("14.2", "A timed wave, then two ruled waves once the stack is low.",
          fields(0, F(14, 2), inc(14), bomb=5),
          board(1402, [(5, 18), (15, 21)], specials=[goal(18, 5), goal(21, 10), goal(23, 14), arm(25, 14)]),
          [("Timed drops.",
            timed(10000, 35000, 1, 0), drops(1409)),
           ("Dropped in while the middle leaves room, a goal with them.",
            ruled(1, 0), drops(1410, specials=[goal(14, 7)])),
           ("Dropped in while the stack leaves room.",
            ruled(1, 0), drops(1411, (14,)))]),
    Level("14.3", "Colour-taking columns and a floor that rises on a timer.",
          fields(0, F(14, 3), inc(14)),
          board(1403, [(15, 20)], specials=[mtt(20, 9), mtt(20, 13), goal(22, 9), goal(22, 13), goal(24, 11), arm(24, 15)]),
          [("Timed pushes.",
            timed(15000, 40000, 1, 1), floor(1413, 27))]),
    Level("14.4", "Solid ledges and timed drops over them.",
          fields(0, F(14, 4), inc(14), bomb=5),
          board(1404, [(5, 18), (15, 22)], specials=[solid(22, 9), solid(24, 13), goal(18, 5), goal(22, 11),
                                                     goal(22, 15), goal(26, 15), arm(20, 7)]),
          [("Timed drops, a goal among them.",
            timed(10000, 35000, 1, 0), drops(1415, (11, 12, 13, 14), specials=[goal(14, 11)]))]),
    Level("14.5", "Stage finale: a tall stack, a rising floor, no super rhombs to help.",
          fields(0, F(14, 5), inc(14), bomb=5),
          board(1405, [(6, 17), (11, 18), (15, 19)],
                specials=[goal(17, 6), goal(19, 12), goal(23, 14), goal(24, 15), arm(21, 10), arm(21, 14),
                          bomb(26, 13), mttbomb(19, 10)]),
          [("Timed pushes, a goal in the first layer.",
            timed(15000, 40000, 1, 1), floor(1417, 25, specials=[goal(25, 14)]))]),
])

S15 = ("; Stage 15: faster figures, one add level each; protectors by row at the finale.", [
    Level("15.1", "A flat stack and a timed wave from above.",
          fields(0, F(15, 1), inc(15), colours=C5),
          board(1501, [(15, 21)], specials=[goal(21, 8), goal(23, 14), goal(26, 15), goal(25, 12), arm(23, 12)]),
          [("Timed drops, a goal among them.",
            timed(10000, 35000, 1, 0, C5), drops(1519, specials=[goal(14, 9)]))]),
    Level("15.2", "Side towers with the floor rising beneath them.",
          fields(0, F(15, 2), inc(15), colours=C5),
          board(1502, [(5, 16), (8, 17), (15, 22)], specials=[goal(16, 5), goal(17, 8), goal(22, 13), goal(25, 14),
                                                             arm(19, 8)]),
          [("Timed pushes.",
            timed(15000, 40000, 1, 1, C5), floor(1521, 27))]),
    Level("15.3", "Colour-taking bombs over a wide stack; a timed wave.",
          fields(0, F(15, 3), inc(15), colours=C5, bomb=5),
          board(1503, [(15, 20)], specials=[mttbomb(20, 9), mttbomb(20, 13), goal(22, 9), goal(22, 13), goal(25, 14),
                                            goal(26, 15), bomb(24, 11)]),
          [("Timed drops, a goal among them.",
            timed(10000, 35000, 1, 0, C5), drops(1523, specials=[goal(14, 11)]))]),
    Level("15.4", "A low board that super rhombs barely help; the floor keeps rising.",
          fields(0, F(15, 4), inc(15), colours=C5),
          board(1504, [(15, 22)], specials=[goal(22, 9), goal(24, 13), goal(26, 15), goal(28, 15),
                                            arm(25, 14)]),
          [("Timed pushes.",
            timed(12000, 35000, 1, 1, C5), floor(1525, 27))]),
    Level("15.5", "Stage finale: protectors in rows 15 to 23, and red ones rise from below.",
          fields(0, F(15, 5), inc(15), colours=C5),
          board(1505, [(4, 16), (9, 19), (15, 22)],
                specials=[prot(16, 3, "b"), prot(20, 7, "y"), prot(23, 14, "g"), goal(19, 8), goal(22, 11),
                          goal(24, 15)]),
          [("Red protectors come up with the floor.",
            timed(15000, 40000, 1, 1, C5), floor(1527, 25, specials=[prot(25, 14, "r")]))]),
])

S16 = ("; Stage 16: protectors on every level, the fastest figures, and the last goal wave.", [
    Level("16.1", "Yellow protectors hunt the figure, blue ones at the foot shoot when it comes near.",
          fields(0, F(16, 1), inc(16), colours=C5),
          board(1601, [(15, 20)], specials=[prot(20, 7, "y"), prot(24, 13, "b"), prot(22, 15, "r"), goal(20, 9),
                                            goal(22, 11), goal(26, 15)])),
    Level("16.2", "Fast aimed protectors; protectors come in the add levels too.",
          fields(0, F(16, 2), inc(16), colours=C5),
          board(1602, [(6, 20), (15, 22)], specials=[prot(22, 15, "y"), prot(26, 15, "g"), goal(20, 7),
                                                     goal(22, 11), goal(24, 13)]),
          [("Timed pushes with a protector.",
            timed(15000, 40000, 1, 1, C5), floor(1630, 27, specials=[prot(28, 15, "r")])),
           ("Timed drops with protectors.",
            timed(10000, 35000, 1, 0, C5), drops(1631, specials=[prot(14, 9, "y")]))]),
    Level("16.3", "Protectors on ledges; waves fall in while the stack is low.",
          fields(0, F(16, 3), inc(16), colours=C5),
          board(1603, [(4, 18), (9, 20), (15, 23)],
                specials=[prot(18, 5, "y"), prot(20, 9, "b"), goal(20, 7), goal(23, 12), goal(26, 15)]),
          [("Drops while the stack is low, a protector among them.",
            ruled(1, 0, C5), drops(1633, specials=[prot(14, 11, "y")])),
           ("More drops, a goal among them.",
            ruled(1, 0, C5), drops(1634, (14,), specials=[goal(14, 9)]))]),
    Level("16.4", "Green hunters, and waves whenever the middle is low.",
          fields(0, F(16, 4), inc(16), colours=C5, bomb=5),
          board(1604, [(6, 19), (15, 22)], specials=[prot(22, 15, "g"), prot(26, 15, "r"), goal(20, 9),
                                                     goal(23, 12), arm(25, 14)]),
          [("Dropped in while the middle leaves room, a green protector with them.",
            ruled(1, 0, C5), drops(1636, specials=[prot(14, 5, "g")])),
           ("Dropped in again, a goal among them.",
            ruled(1, 0, C5), drops(1637, (14,), specials=[goal(14, 11)]))]),
    Level("16.5", "The last level: clear the goals and a last wave of goals and protectors falls in.",
          fields(0, F(16, 5), inc(16), colours=C5, bomb=5),
          board(1605, [(5, 19), (10, 20), (15, 22)],
                specials=[prot(22, 15, "g"), prot(26, 15, "b"), goal(19, 6), goal(20, 9), goal(22, 11), goal(24, 13)]),
          [("Timed pushes with a protector.",
            timed(15000, 40000, 1, 1, C5), floor(1639, 27)),
           ("The last wave: goals and protectors, once the board holds no goal.",
            ruled(1, 0, C5), drops(1640, specials=[goal(14, 9), prot(14, 15, "r")], cols=(3, 11)))]),
])

STAGES = {9: S9, 10: S10, 11: S11, 12: S12, 13: S13, 14: S14, 15: S15, 16: S16}
