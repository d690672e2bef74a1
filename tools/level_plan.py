"""How a level is planned before it is laid out: the checks every level's authoring form must pass
(a way past every obstacle for a steered blade, and none for a blade that is never steered), and
the patterns levels 11 on are composed from. tools/make_levels.py lays the plans out.

A section is ("straight", length, items) or ("bend", "L" or "R"); an item is (kind, s, ...) with s
along the section and x to the right of the middle line, as make_levels describes.
"""

import hashlib
import json

S = "straight"
ROAD_WIDTH = 3.0
MOVER_TOP_SPEED = 1.4
MOVER_RADIUS = 0.275      # the saw's collider at the mover's half scale


# ---------------------------------------------------------------------------------------------
# Checks on a level's authoring form, so that no level ships that cannot be won or that a blade
# left alone could win: a way past every obstacle for a steered blade, and (from IDLE_LOSES_FROM
# on) something in the way of a blade that runs down the middle line and is never steered.

FORWARD_SPEED = 5.0        # the run controller's forward speed (BrevoGameView::GameMoveSpeed)
BLADE_CENTRE_LIMIT = 1.0   # the blade's centre keeps within this of the middle line
BLADE_ROOM = 0.2           # half the blade's width across the road as its steering turns it, with room
BLADE_HALF_LENGTH = 0.45   # the blade's collider ahead of and behind its centre
IDLE_HALF = 0.1            # half the blade's thickness: what a blade on the middle line covers
STEER_REACH = 0.6          # sideways units a steered blade surely makes per unit it runs forward
MIN_WAY = 0.2              # the narrowest range of the blade's centre that counts as a way past
MIN_GAP = 1.0              # the narrowest opening in a wall
MOVER_CLEAR = 2.5          # no other obstacle this close along the road to a mover
MOVER_HALF_WIDTH = 0.3     # the mover's drawn half width, where it turns at the road's edge
ROTATOR_REACH = 1.22       # the spinning bar's far corner from its post
IDLE_LOSES_FROM = 3
# Start delays (seconds from the level's load to the run's start) a mover must catch an idle blade
# after, whatever the delay: checked on this grid.
IDLE_DELAYS = [i * 0.02 for i in range(0, 3000)]


def footprint(item):
    """What a static obstacle covers: [(s0, s1, x0, x1)] along the section and across the road.
    Empty for what does not stop the blade (fruit, gold, keys, doors) and for movers."""
    kind = item[0]
    if kind == "saw":
        s, x, r = item[1], item[2], 0.55
        return [(s - r, s + r, x - r, x + r)]
    if kind in ("spikes", "lift"):
        s, side = item[1], item[2]
        return [(s - 0.25, s + 0.25, 0.0, 1.5) if side > 0 else (s - 0.25, s + 0.25, -1.5, 0.0)]
    if kind == "wall":
        s, gx = item[1], item[2]
        gap = item[3] if len(item) > 3 else 1.8
        if gap < MIN_GAP:
            raise ValueError("a wall's opening of %.2f is too narrow for the blade" % gap)
        out = []
        for a, b in ((-ROAD_WIDTH / 2, gx - gap / 2), (gx + gap / 2, ROAD_WIDTH / 2)):
            if b - a >= 0.05:
                out.append((s - 0.13, s + 0.13, a, b))
        return out
    if kind == "rotator":
        s, side = item[1], item[2]
        lo, hi = sorted((side * ROAD_WIDTH / 2, side * (ROAD_WIDTH / 2 - ROTATOR_REACH)))
        return [(s - ROTATOR_REACH, s + ROTATOR_REACH, lo, hi)]
    return []


def subtract(ranges, lo, hi):
    out = []
    for a, b in ranges:
        if hi <= a or lo >= b:
            out.append((a, b))
            continue
        if lo > a:
            out.append((a, lo))
        if hi < b:
            out.append((hi, b))
    return out


def widen(ranges, by):
    out = []
    for a, b in sorted((max(-BLADE_CENTRE_LIMIT, a - by), min(BLADE_CENTRE_LIMIT, b + by)) for a, b in ranges):
        if out and a <= out[-1][1]:
            out[-1] = (out[-1][0], max(out[-1][1], b))
        else:
            out.append((a, b))
    return out


def mover_x(x, speed, t):
    """Where a mover that starts at x with the given speed is after t seconds."""
    limit = ROAD_WIDTH / 2 - MOVER_HALF_WIDTH
    span = 2 * limit
    u = (x + limit + speed * t) % (2 * span)
    return -limit + (u if u <= span else 2 * span - u)


def idle_caught_by_movers(movers):
    """True when, whatever the start delay, some mover meets a blade left on the middle line.
    movers: (z along the road, starting x, speed), the blade's run starting at z 0."""
    if not movers:
        return False
    reach = IDLE_HALF + MOVER_RADIUS - 0.05   # with some room for the mover's turning
    along = BLADE_HALF_LENGTH + MOVER_RADIUS - 0.05
    for delay in IDLE_DELAYS:
        caught = False
        for z, x, speed in movers:
            t0 = delay + (z - along) / FORWARD_SPEED
            t1 = delay + (z + along) / FORWARD_SPEED
            t = t0
            while t <= t1 and not caught:
                caught = abs(mover_x(x, speed, t)) < reach
                t += 0.01
            if caught:
                break
        if not caught:
            return False
    return True


def check_level(number, sections, step_hazards, steps_length):
    """Raises ValueError when a steered blade has no way through, or when a blade left alone gets
    through a level from IDLE_LOSES_FROM on."""
    ways = [(-BLADE_CENTRE_LIMIT, BLADE_CENTRE_LIMIT)]
    at = 0.0          # the blade's distance along the road
    passed = -1e9     # where the last obstacle's way ended
    idle_blocked = False
    movers = []
    legs = [sec for sec in sections if sec[0] != "bend"]
    legs = [(sec[1], sec[2] if len(sec) > 2 else []) for sec in legs] + [(steps_length, list(step_hazards))]
    bends_before = 0
    for sec in sections:
        if sec[0] == "bend":
            bends_before += 1
            continue
        for it in (sec[2] if len(sec) > 2 else []):
            if it[0] == "mover" and bends_before:
                raise ValueError("a side-to-side mover must stand before the first bend")
    for length, items in legs:
        spans = []
        for it in items:
            spans += [(at + s0, at + s1, x0, x1) for s0, s1, x0, x1 in footprint(it)]
        for it in items:
            if it[0] != "mover":
                continue
            z = at + it[1]
            if any(s1 > z - MOVER_CLEAR and s0 < z + MOVER_CLEAR for s0, s1, _, _ in spans):
                raise ValueError("an obstacle stands within %.1f of the mover at %.1f" % (MOVER_CLEAR, z))
            movers.append((z, it[3] if len(it) > 3 else 0.0, it[2] if len(it) > 2 else 1.2))
        # The blade's centre must keep clear of each obstacle from when its front reaches it to
        # when its back has left it; obstacles whose stretches overlap are passed together.
        spans = sorted((s0 - BLADE_HALF_LENGTH, s1 + BLADE_HALF_LENGTH, x0, x1) for s0, s1, x0, x1 in spans)
        groups = []
        for s0, s1, x0, x1 in spans:
            if groups and s0 <= groups[-1][1]:
                groups[-1][1] = max(groups[-1][1], s1)
                groups[-1][2].append((x0, x1))
            else:
                groups.append([s0, s1, [(x0, x1)]])
        for g0, g1, blocks in groups:
            ways = widen(ways, STEER_REACH * max(0.0, g0 - passed))
            for x0, x1 in blocks:
                ways = subtract(ways, x0 - BLADE_ROOM, x1 + BLADE_ROOM)
                if x0 < IDLE_HALF and x1 > -IDLE_HALF:
                    idle_blocked = True
            ways = [(a, b) for a, b in ways if b - a >= MIN_WAY]
            if not ways:
                raise ValueError("no way past the obstacles %.1f..%.1f along the road" % (g0, g1))
            passed = g1
        at += length
    if number >= IDLE_LOSES_FROM and not idle_blocked and not idle_caught_by_movers(movers):
        raise ValueError("a blade that is never steered gets through")


# ---------------------------------------------------------------------------------------------
# Levels 11 on are composed from the patterns below, each a straight section whose hazards grow
# with the level's difficulty d (0 at level 11, 1 at the last). The choices come from a small
# generator seeded by the level's number, so the files depend on nothing but this tool.

COMPOSED_FROM = 11
LAST_LEVEL = 40
# One key every second or third level (2, 4, 7 and 10 are in LEVELS above).
KEY_LEVELS = (12, 14, 17, 19, 22, 24, 27, 29, 32, 34, 37, 39)


class Dice:
    """A linear congruential generator: the same numbers on every machine and Python version."""

    def __init__(self, seed):
        # Hashed, so that neighbouring levels do not start from neighbouring states.
        self.state = int(hashlib.sha256(b"level %d" % seed).hexdigest()[:8], 16)

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0

    def uniform(self, a, b):
        return round(a + (b - a) * self.next(), 2)

    def pick(self, options):
        return options[int(self.next() * len(options))]

    def side(self):
        return 1 if self.next() < 0.5 else -1

    def fruit(self):
        return 1 + int(self.next() * 16)


def lerp(a, b, d):
    return a + (b - a) * d


def pattern_blocker(dice, d):
    """A saw over the middle line, fruit leading round it on its open side: the first thing to
    steer past, early."""
    side = dice.side()
    s = round(lerp(7.0, 5.0, d), 1)
    return 14, [("arc", 1, dice.fruit(), 4, 0.0, -0.8 * side), ("saw", s + 1, 0.3 * side),
                ("line", s + 2.2, dice.fruit(), 3, -0.8 * side), ("gold", s + 6.5, 0.0, 2)]


def pattern_gate(dice, d):
    gx = dice.uniform(0.4, 0.6) * dice.side()
    gap = round(lerp(1.8, 1.55, d), 2)
    # The fruit settles the blade in the opening before it gets there.
    return 15, [("arc", 1, dice.fruit(), 4, -gx, gx), ("line", 6.2, dice.fruit(), 4, gx), ("wall", 8.5, gx, gap)]


def pattern_double_gate(dice, d):
    gx = dice.uniform(0.4, 0.6) * dice.side()
    gap = round(lerp(1.7, 1.55, d), 2)
    apart = round(lerp(7.5, 5.5, d), 1)
    return round(10 + apart, 1), [("line", 1.5, dice.fruit(), 3, gx), ("wall", 5.5, gx, gap),
                                  ("arc", 6.8, dice.fruit(), 3, gx, -gx), ("line", 5.5 + apart - 1.4, dice.fruit(), 2, -gx),
                                  ("wall", 5.5 + apart, -gx, gap)]


def pattern_slalom(dice, d):
    count = 2 + int(round(3 * d))
    apart = round(lerp(6.5, 4.5, d), 1)
    side = dice.side()
    kind = dice.fruit()
    items = []
    for i in range(count):
        s = round(5 + i * apart, 2)
        x = 0.75 * side * (1 if i % 2 == 0 else -1)
        items.append(("saw", s, x))
        items.append(("line", round(s - 0.7, 2), kind, 2, round(-0.8 * x / 0.75, 2)))
    return round(5 + count * apart + 2, 1), items


def pattern_chicane(dice, d):
    count = 2 + int(round(2 * d))
    apart = round(lerp(7.0, 4.6, d), 1)
    side = dice.side()
    items = []
    for i in range(count):
        s = round(5 + i * apart, 2)
        sd = side * (1 if i % 2 == 0 else -1)
        items.append(("spikes", s, sd))
        items.append(("line", round(s - 1.0, 2), dice.fruit(), 2, -0.7 * sd))
    return round(5 + count * apart + 2, 1), items


def pattern_spinners(dice, d):
    side = dice.side()
    apart = round(lerp(9.0, 6.0, d), 1)
    return round(7 + apart + 5, 1), [("rotator", 5.5, side), ("line", 3.7, dice.fruit(), 3, -0.75 * side),
                                     ("lift", 5.5 + apart, -side), ("line", 4.1 + apart, dice.fruit(), 3, 0.75 * side),
                                     ("gold", 8 + apart, 0.75 * side, 1)]


def pattern_movers(dice, d):
    """Saws running across the road; only before the first bend."""
    count = 1 + int(round(2 * d))
    speed = round(lerp(1.0, 1.3, d), 2)
    apart = 7.5
    items = []
    for i in range(count):
        items.append(("mover", 4 + apart * i, speed if i % 2 == 0 else -speed, dice.uniform(-1.0, 1.0)))
    return 6 + apart * count, items


def pattern_fruit_run(dice, d, key):
    """A stretch with little danger and much fruit that pays for steering, the level's gold and key."""
    amp = dice.uniform(0.6, 0.9)
    items = [("zigzag", 2, dice.fruit(), 6, amp), ("gold", 10.5, -amp, 2), ("arc", 13.5, dice.fruit(), 5, -amp, amp)]
    if d > 0.3:
        # Over the middle line and the side the fruit left.
        items.append(("saw", 21, -0.3 if amp > 0 else 0.3))
    if key:
        items.append(("key", 12.9, -amp))
    return 24, items


HAZARD_PATTERNS = [pattern_gate, pattern_double_gate, pattern_slalom, pattern_chicane, pattern_spinners]


def composed_level(n):
    d = (n - COMPOSED_FROM) / (LAST_LEVEL - COMPOSED_FROM)
    dice = Dice(n)
    legs = [pattern_blocker(dice, d)]
    if n % 4 == 1 or d > 0.75:
        legs.append(pattern_movers(dice, d))
    hazards = 2 + int(round(3 * d))
    previous = None
    for _ in range(hazards):
        p = dice.pick([q for q in HAZARD_PATTERNS if q is not previous])
        previous = p
        legs.append(p(dice, d))
    legs.append(pattern_fruit_run(dice, d, n in KEY_LEVELS))
    bends = min(len(legs) - 1, 1 + int(round(3 * d)))
    # The bends fall between the legs after any movers, spread over the level.
    first = 2 if legs[1][1] and legs[1][1][0][0] == "mover" else 1
    slots = list(range(first, len(legs)))
    chosen = set(slots[int(i * len(slots) / bends)] for i in range(bends)) if bends else set()
    # From the middle of the set on, one bend turns straight into its opposite: a short S-curve.
    s_curve = min(chosen) if chosen and d >= 0.4 else None
    sections = []
    for i, (length, items) in enumerate(legs):
        if i in chosen:
            side = dice.pick(["L", "R"])
            sections.append(("bend", side))
            if i == s_curve:
                sections.append((S, 7, [("line", 1, dice.fruit(), 4, dice.uniform(-0.6, 0.6))]))
                sections.append(("bend", "R" if side == "L" else "L"))
        sections.append((S, length, items))
    return sections


def composed_step_hazards(n):
    d = (n - COMPOSED_FROM) / (LAST_LEVEL - COMPOSED_FROM)
    if n % 3 and d < 0.5:
        return []
    side = 1 if n % 2 else -1
    hazards = [("saw", 9, 0.75 * side)]
    if d > 0.5:
        hazards.append(("saw", 17, -0.75 * side))
    return hazards


def check_distinct(levels):
    """Every level is its own road: no straight section appears in two levels."""
    seen = {}
    for n in sorted(levels):
        for sec in levels[n]:
            if sec[0] != S:
                continue
            key = json.dumps(sec)
            if key in seen and seen[key] != n:
                raise ValueError("level %d repeats a section of level %d" % (n, seen[key]))
            seen[key] = n
