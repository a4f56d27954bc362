#!/usr/bin/env python3
"""Writes the shipped levels (data/levels/*.json) and both catalogues from the layouts below.

The JSON files are the product; this script is how they were laid out, kept so a layout can
be moved or re-balanced in one place and written again. Python 3, standard library only.

    tools/make_levels.py [--out DIR]     (default: data/levels next to this script)

Afterwards: siegeroads levels check && siegeroads levels balance

A layout is a dict of named nodes (x, z) and a list of roads between them. A road is
"a-b", or ("a-b", bend) where bend pulls the road's middle sideways (to the left of the
walker from a to b, in world units) and makes it a smooth, auto-generated curve. A level
puts buildings on nodes: name -> (kind, owner, capacity). Nodes without a building are
crossings. The field is portrait: x across (-4.5..4.5), z up the screen (-8.5..8.5); the
human starts at the bottom.
"""
import argparse
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

C, T, M, B, K, G, S = "Castle", "Turret", "MagicTower", "CastleBoss", "CannonTower", "GoldMine", "ShieldTower"


def mirror_x(layout):
    nodes, roads = layout
    flipped = {}
    for name, (x, z) in nodes.items():
        flipped[name] = (-x, z)
    out = []
    for r in roads:
        if isinstance(r, tuple):
            out.append((r[0], -r[1]))
        else:
            out.append(r)
    return flipped, out


# ---- layouts ---------------------------------------------------------------------------------

def line3():
    return ({"h": (0.0, -6.0), "n": (0.0, -0.5), "e": (0.0, 5.5)},
            [("h-n", 0.9), ("n-e", -0.9)])


def fork():
    return ({"h": (0.0, -6.5), "l": (-2.6, -2.6), "r": (2.6, -2.2), "l2": (-2.6, 2.4), "r2": (2.6, 2.8),
             "e": (0.0, 6.5)},
            [("h-l", -0.6), ("h-r", 0.6), "l-r", "l-l2", "r-r2", "l2-r2", ("l2-e", -0.6), ("r2-e", 0.6)])


def watch_hill():
    # A turret on the hill in the middle; the short way up passes it, the long ways go round.
    return ({"h": (0.0, -6.8), "l": (-3.0, -3.4), "r": (3.0, -3.4), "t": (0.0, -0.2), "l2": (-3.0, 3.4),
             "r2": (3.0, 3.4), "e": (0.0, 6.8)},
            [("h-l", -0.6), ("h-r", 0.6), "l-t", "r-t", "t-l2", "t-r2", "l-l2", "r-r2", ("l2-e", -0.6), ("r2-e", 0.6)])


def ring6():
    pts = {}
    names = ["h", "a", "b", "e", "c", "d"]
    for i, n in enumerate(names):
        ang = math.radians(-90 + 60 * i)
        pts[n] = (round(3.3 * math.cos(ang), 2), round(6.3 * math.sin(ang), 2))
    pts["m"] = (0.0, 0.0)
    roads = [("h-a", 0.5), ("a-b", 0.5), ("b-e", 0.5), ("e-c", 0.5), ("c-d", 0.5), ("d-h", 0.5), "a-m", "c-m"]
    return pts, roads


def ring8(hub=True):
    pts = {}
    names = ["h", "a", "b", "c", "e", "f", "g", "k"]
    for i, n in enumerate(names):
        ang = math.radians(-90 + 45 * i)
        pts[n] = (round(3.5 * math.cos(ang), 2), round(6.6 * math.sin(ang), 2))
    roads = [("h-a", 0.4), ("a-b", 0.4), ("b-c", 0.4), ("c-e", 0.4), ("e-f", 0.4), ("f-g", 0.4), ("g-k", 0.4),
             ("k-h", 0.4)]
    if hub:
        pts["m"] = (0.0, 0.0)
        roads += ["b-m", "g-m"]
    return pts, roads


def river2():
    # Two banks, two fords.
    return ({"h": (0.0, -6.8), "bl": (-2.9, -3.2), "br": (2.9, -3.2), "tl": (-2.9, 3.2), "tr": (2.9, 3.2),
             "e": (0.0, 6.8), "bm": (0.0, -2.2), "tm": (0.0, 2.2)},
            [("h-bl", -0.5), ("h-br", 0.5), "bl-bm", "bm-br", ("bl-tl", 0.4), ("br-tr", -0.4), "tl-tm", "tm-tr",
             ("tl-e", -0.5), ("tr-e", 0.5)])


def river3():
    # Two banks, three fords.
    return ({"h": (0.0, -7.0), "bl": (-3.2, -3.6), "bm": (0.0, -3.0), "br": (3.2, -3.6),
             "tl": (-3.2, 3.6), "tm": (0.0, 3.0), "tr": (3.2, 3.6), "e": (0.0, 7.0)},
            ["h-bm", ("h-bl", -0.5), ("h-br", 0.5), "bl-bm", "bm-br",
             ("bl-tl", 0.5), "bm-tm", ("br-tr", -0.5),
             "tl-tm", "tm-tr", ("tl-e", -0.5), ("tr-e", 0.5), "tm-e"])


def islands():
    # Four islands joined by single bridges.
    return ({"h": (-1.2, -6.8), "h2": (1.8, -5.6),
             "w1": (-3.0, -1.4), "w2": (-2.0, 1.6),
             "e1": (3.0, -1.2), "e2": (2.2, 1.8),
             "t1": (-1.6, 6.0), "t2": (1.6, 6.6)},
            ["h-h2", ("h-w1", -0.5), ("h2-e1", 0.5), "w1-w2", "e1-e2", "w2-e2", ("w2-t1", -0.3), ("e2-t2", 0.3), "t1-t2"])


def duel():
    # Point-symmetric: whatever the human has, the opponent has turned half round.
    half = {"h": (0.0, -6.8), "a": (-3.0, -4.2), "b": (3.0, -3.8), "c": (-1.4, -1.6)}
    pts = dict(half)
    for n, (x, z) in half.items():
        pts[n + "'"] = (-x, -z)
    roads = [("h-a", -0.5), ("h-b", 0.5), "a-c", "b-c", "c-c'", ("a-b'", 0.6), ("b-a'", -0.6)]
    roads += [("h'-a'", -0.5), ("h'-b'", 0.5), "a'-c'", "b'-c'"]
    return pts, roads


def star():
    # A hub with five spokes and a rim.
    pts = {"m": (0.0, 0.5)}
    names = ["h", "p", "q", "e", "s", "t"]
    angles = [-90, -30, 30, 90, 150, 210]
    for n, a in zip(names, angles):
        r = math.radians(a)
        pts[n] = (round(3.5 * math.cos(r), 2), round(0.5 + 6.3 * math.sin(r), 2))
    roads = [("h-p", 0.5), ("p-q", 0.5), ("q-e", 0.5), ("e-s", 0.5), ("s-t", 0.5), ("t-h", 0.5),
             "m-p", "m-q", "m-s", "m-t", "m-h"]
    return pts, roads


def ladder():
    # Two long valleys, joined at both ends and by a crossroads in the middle.
    pts = {}
    for i, z in enumerate([-6.6, -2.2, 2.2, 6.6]):
        pts["l%d" % i] = (-2.9, z)
        pts["r%d" % i] = (2.9, z + (0.6 if i % 2 else -0.6))
    pts["m"] = (0.0, 0.0)
    roads = ["l0-l1", "l1-l2", "l2-l3", "r0-r1", "r1-r2", "r2-r3", "l0-r0", "l3-r3", "l1-m", "m-r2", "r1-m", "m-l2"]
    return pts, roads


def crown():
    # Three opponents on the crown at the top, the human at the foot.
    return ({"h": (0.0, -7.0), "a": (-2.8, -4.2), "b": (2.8, -4.2), "c": (0.0, -2.4),
             "d": (-3.4, 0.6), "f": (3.4, 0.6), "m": (0.0, 1.4),
             "x": (-3.2, 5.6), "y": (0.0, 6.8), "z": (3.2, 5.6), "g": (-1.6, 3.8), "k": (1.6, 3.8)},
            [("h-a", -0.5), ("h-b", 0.5), "h-c", "a-d", "b-f", "c-m", "a-c", "b-c", "d-g", "f-k", "m-g", "m-k",
             "d-x", "f-z", "g-x", "k-z", "g-y", "k-y"])


def gauntlet():
    # A long winding valley with side pockets, and goat paths along the cliffs.
    return ({"h": (-2.2, -7.0), "a": (1.4, -5.4), "p1": (3.4, -7.2), "b": (-1.6, -2.6), "p2": (-3.6, -4.6),
             "c": (1.8, 0.2), "p3": (3.6, -2.4), "d": (-1.6, 3.0), "p4": (-3.6, 1.0), "e": (1.4, 6.6),
             "p5": (-2.4, 6.8)},
            [("h-a", 0.6), "a-p1", ("a-b", 0.6), "b-p2", ("b-c", -0.6), "c-p3", ("c-d", 0.6), "d-p4", ("d-e", -0.6),
             "d-p5", "p5-e", "p1-p3", "p2-p4"])


def hexfield():
    # A honeycomb of crossings: many ways, all short.
    pts = {"h": (0.0, -7.0), "a": (-2.4, -4.6), "b": (2.4, -4.6), "c": (0.0, -2.4), "d": (-3.4, -0.6),
           "f": (3.4, -0.6), "g": (-1.6, 1.4), "k": (1.6, 1.4), "x": (-2.6, 4.6), "y": (2.6, 4.6), "e": (0.0, 6.8),
           "m": (0.0, 4.0)}
    roads = ["h-a", "h-b", "a-c", "b-c", "a-d", "b-f", "c-g", "c-k", "d-g", "f-k", "g-x", "k-y", "g-m", "k-m",
             "x-e", "y-e", "m-e", ("d-x", 0.5), ("f-y", -0.5)]
    return pts, roads


def citadel():
    # A walled keep at the top, reached by three gates; the boss waits inside.
    return ({"h": (0.0, -7.0), "a": (-3.0, -4.0), "b": (3.0, -4.0), "c": (0.0, -3.0), "d": (-3.2, 0.2),
             "f": (3.2, 0.2), "m": (0.0, 0.4), "gl": (-2.6, 3.6), "gr": (2.6, 3.6), "gm": (0.0, 3.4),
             "boss": (0.0, 6.6)},
            [("h-a", -0.5), ("h-b", 0.5), "h-c", "a-c", "b-c", "a-d", "b-f", "c-m", "d-m", "f-m", "d-gl", "f-gr",
             "m-gm", ("gl-boss", -0.5), ("gr-boss", 0.5), "gm-boss"])


def bonus_field():
    return ({"h": (0.0, -6.6), "a": (-2.8, -3.4), "b": (2.8, -3.4), "c": (0.0, -0.6), "d": (-2.8, 2.4),
             "f": (2.8, 2.4), "g": (0.0, 5.6)},
            [("h-a", -0.5), ("h-b", 0.5), "a-c", "b-c", "a-d", "b-f", "c-d", "c-f", ("d-g", -0.5), ("f-g", 0.5)])


def bonus_ring():
    pts = {"h": (0.0, -6.6), "m": (0.0, 0.0)}
    for i, n in enumerate(["a", "b", "c", "d", "f"]):
        ang = math.radians(-30 + 52 * i)
        pts[n] = (round(3.4 * math.cos(ang), 2), round(6.0 * math.sin(ang), 2))
    roads = ["h-m", ("h-a", 0.6), "a-b", "b-c", "c-d", "d-f", ("f-h", 0.6), "m-a", "m-c", "m-f"]
    return pts, roads


def bonus_islands():
    return ({"h": (-1.5, -6.6), "a": (1.8, -5.0), "b": (-2.8, -1.8), "c": (2.4, -1.0), "d": (-1.6, 2.4),
             "f": (2.6, 3.6), "g": (-1.2, 6.4)},
            ["h-a", ("h-b", -0.5), "a-c", "b-d", "c-f", "d-f", "d-g", "b-c"])


def tutorial_layout():
    # Stage 1: the castle at the bottom takes the red outpost next to it (the first building of
    # player 2); stage 2: castle and outpost send together up the road to the red castle. No
    # neutral building: the hints point at player 2's buildings and nothing else is a target.
    return ({"h": (0.0, -6.0), "o": (-2.0, -1.0), "e": (1.0, 5.0)},
            ["h-o", "o-e"])


# ---- levels ----------------------------------------------------------------------------------

LEVELS = []
BONUS = []


def level(number, name, layout, buildings, ai=None, boss=False, tutorial="None", rotation=True, reward=None,
          flip=False, bonus=False, sprite=None, tune=(1.0, 0)):
    """tune = (opponent scale, human bonus): the balance pass's adjustment, measured with
    `siegeroads levels balance --campaign` (from level 11; the first ten need none) -- the
    opponents' start capacities are multiplied by the scale
    and the human's buildings start with the bonus more."""
    if flip:
        layout = mirror_x(layout)
    (BONUS if bonus else LEVELS).append(dict(number=number, name=name, layout=layout, buildings=buildings, ai=ai,
                                             boss=boss, tutorial=tutorial, rotation=rotation, reward=reward,
                                             bonus=bonus, sprite=sprite, tune=tune))


# Cohort 1: castles, then the first turret. Easy opponents.
level(1, "Green Ford", line3(),
      {"h": (C, 1, 20), "n": (C, 0, 5), "e": (C, 2, 12)}, ai="easy", rotation=False)
level(2, "Meadow Fork", fork(),
      {"h": (C, 1, 20), "l": (C, 0, 5), "r": (C, 0, 6), "l2": (C, 0, 8), "r2": (C, 0, 8), "e": (C, 2, 10)},
      ai="easy", rotation=False)
level(3, "Watchtower Hill", watch_hill(),
      {"h": (C, 1, 22), "l": (C, 0, 5), "r": (C, 0, 5), "t": (T, 0, 6), "l2": (C, 0, 8), "r2": (C, 0, 8),
       "e": (C, 2, 10)},
      ai="easy", tutorial="TurretTutorial", rotation=False)
level(4, "Millbrook Ring", ring6(),
      {"h": (C, 1, 22), "a": (C, 0, 6), "b": (T, 0, 8), "e": (C, 2, 12), "c": (C, 0, 8), "d": (C, 0, 6),
       "m": (C, 0, 10)},
      ai="easy")
level(5, "Old Keep", citadel(),
      {"h": (C, 1, 24), "a": (C, 0, 6), "b": (C, 0, 6), "c": (C, 0, 8), "d": (C, 0, 10), "f": (C, 0, 10),
       "m": (T, 0, 10), "gl": (C, 2, 8), "gr": (C, 2, 8), "boss": (B, 2, 20)},
      ai="easy", boss=True, sprite="boss_old_keep")

# Cohort 2: magic towers, a second opponent, cannons.
level(6, "Mistmere", river2(),
      {"h": (C, 1, 22), "bl": (C, 0, 6), "br": (C, 0, 6), "bm": (M, 0, 6), "tl": (C, 0, 10), "tr": (C, 0, 10),
       "tm": (T, 0, 8), "e": (C, 2, 12)},
      ai="easy")
level(7, "Twin Fords", river2(),
      {"h": (C, 1, 24), "bl": (C, 0, 8), "br": (M, 0, 6), "bm": (C, 0, 6), "tl": (T, 0, 10), "tr": (C, 0, 10),
       "tm": (C, 2, 10), "e": (C, 2, 14)},
      ai="easy", flip=True)
level(8, "Thornfield Cross", crown(),
      {"h": (C, 1, 24), "a": (C, 0, 6), "b": (C, 0, 6), "c": (C, 0, 8), "d": (T, 0, 10), "f": (M, 0, 10),
       "m": (C, 0, 12), "x": (C, 2, 12), "z": (C, 3, 12), "g": (C, 0, 8), "k": (C, 0, 8), "y": (C, 0, 14)},
      ai="easy")
level(9, "Cannon Gap", watch_hill(),
      {"h": (C, 1, 24), "l": (C, 0, 6), "r": (C, 0, 6), "t": (K, 0, 8), "l2": (C, 0, 10), "r2": (T, 0, 10),
       "e": (C, 2, 14)},
      ai="easy", flip=True)
level(10, "Ironhold Gate", citadel(),
      {"h": (C, 1, 26), "a": (C, 0, 8), "b": (M, 0, 8), "c": (C, 0, 8), "d": (C, 0, 10), "f": (T, 0, 10),
       "m": (K, 0, 12), "gl": (C, 2, 10), "gr": (C, 2, 10), "gm": (T, 2, 10), "boss": (B, 2, 24)},
      ai="easy", boss=True, sprite="boss_ironhold")

# Cohort 3: normal opponents, shields.
level(11, "Ashen Ring", ring8(),
      {"h": (C, 1, 24), "a": (C, 0, 8), "b": (T, 0, 10), "c": (C, 0, 10), "e": (C, 2, 14), "f": (C, 0, 10),
       "g": (M, 0, 10), "k": (C, 0, 8), "m": (C, 0, 12)},
      ai="normal", tune=(1.2, -8))
level(12, "Saltmarsh", islands(),
      {"h": (C, 1, 24), "h2": (C, 0, 6), "w1": (C, 0, 10), "w2": (T, 0, 10), "e1": (C, 0, 10), "e2": (K, 0, 10),
       "t1": (C, 2, 12), "t2": (C, 2, 12)},
      ai="normal", tune=(0.7, -4))
level(13, "Shield Moor", fork(),
      {"h": (C, 1, 24), "l": (C, 0, 8), "r": (S, 0, 8), "l2": (T, 0, 10), "r2": (C, 0, 10), "e": (C, 2, 16)},
      ai="normal", tune=(1.45, 6))
level(14, "Three Rivers", river3(),
      {"h": (C, 1, 26), "bl": (C, 0, 8), "bm": (T, 0, 8), "br": (C, 0, 8), "tl": (C, 2, 10), "tm": (S, 0, 12),
       "tr": (C, 2, 10), "e": (C, 0, 16)},
      ai="normal", tune=(0.7, -8))
level(15, "Emberfall Keep", citadel(),
      {"h": (C, 1, 28), "a": (C, 0, 8), "b": (C, 0, 8), "c": (T, 0, 10), "d": (M, 0, 10), "f": (C, 0, 10),
       "m": (C, 0, 12), "gl": (C, 2, 12), "gr": (K, 2, 12), "gm": (S, 2, 12), "boss": (B, 2, 30)},
      ai="normal", boss=True, sprite="boss_emberfall", tune=(0.55, 0))

# Cohort 4: longer roads, two opponents at once.
level(16, "Copper Vale", gauntlet(),
      {"h": (C, 1, 26), "a": (C, 0, 8), "p1": (C, 0, 6), "b": (T, 0, 10), "p2": (C, 0, 6), "c": (C, 0, 12),
       "p3": (M, 0, 8), "d": (C, 2, 14), "p4": (C, 0, 8), "e": (C, 2, 16), "p5": (K, 0, 10)},
      ai="normal", tune=(0.8, -8))
level(17, "Stonebridge", islands(),
      {"h": (C, 1, 26), "h2": (T, 0, 8), "w1": (C, 0, 10), "w2": (C, 2, 12), "e1": (M, 0, 10), "e2": (C, 3, 12),
       "t1": (C, 0, 14), "t2": (S, 0, 12)},
      ai="normal", flip=True, tune=(2.4, -12))
level(18, "Pinewood Duel", duel(),
      {"h": (C, 1, 24), "a": (C, 0, 8), "b": (T, 0, 8), "c": (C, 0, 10),
       "h'": (C, 2, 20), "a'": (C, 0, 8), "b'": (T, 0, 8), "c'": (C, 0, 10)},
      ai="normal", tune=(0.8, -4))
level(19, "Hollow Crown", star(),
      {"m": (K, 0, 14), "h": (C, 1, 26), "p": (C, 0, 8), "q": (C, 2, 12), "e": (C, 0, 12), "s": (C, 3, 12),
       "t": (M, 0, 8)},
      ai="normal", tune=(2.8, -14))
level(20, "Duskwall Citadel", citadel(),
      {"h": (C, 1, 30), "a": (T, 0, 8), "b": (C, 0, 8), "c": (C, 0, 10), "d": (C, 0, 12), "f": (S, 0, 12),
       "m": (M, 0, 12), "gl": (K, 2, 12), "gr": (C, 2, 12), "gm": (T, 2, 12), "boss": (B, 2, 30)},
      ai="normal", boss=True, sprite="boss_duskwall", flip=True, tune=(1.1, -8))

# Cohort 5: harder opponents, mixed towers.
level(21, "Frostmere Ring", ring8(),
      {"h": (C, 1, 26), "a": (T, 0, 10), "b": (C, 0, 10), "c": (C, 2, 12), "e": (M, 0, 14), "f": (C, 3, 12),
       "g": (C, 0, 10), "k": (S, 0, 10), "m": (K, 0, 14)},
      ai="normal", tune=(1.5, -8))
level(22, "Ravenmoor Ladder", ladder(),
      {"l0": (C, 1, 26), "r0": (C, 0, 8), "l1": (T, 0, 10), "r1": (C, 0, 10), "m": (K, 0, 12), "l2": (C, 0, 12),
       "r2": (M, 0, 12), "l3": (C, 2, 16), "r3": (C, 2, 14)},
      ai="normal", tune=(0.7, 6))
level(23, "Bramble Fords", river3(),
      {"h": (C, 1, 26), "bl": (C, 0, 8), "bm": (T, 0, 10), "br": (C, 0, 8), "tl": (C, 2, 12), "tm": (K, 0, 12),
       "tr": (S, 0, 10), "e": (C, 2, 16)},
      ai="hard", flip=True, tune=(0.8, 6))
level(24, "Highmoor Honeycomb", hexfield(),
      {"h": (C, 1, 26), "a": (C, 0, 8), "b": (C, 0, 8), "c": (T, 0, 10), "d": (C, 0, 10), "f": (M, 0, 10),
       "g": (C, 0, 12), "k": (C, 0, 12), "x": (C, 2, 14), "y": (C, 2, 14), "m": (K, 0, 12), "e": (C, 0, 16)},
      ai="hard", tune=(0.95, -8))
level(25, "Blackspire", citadel(),
      {"h": (C, 1, 30), "a": (C, 0, 10), "b": (T, 0, 10), "c": (S, 0, 10), "d": (C, 0, 12), "f": (M, 0, 12),
       "m": (C, 0, 14), "gl": (C, 2, 14), "gr": (C, 3, 14), "gm": (K, 2, 14), "boss": (B, 2, 36)},
      ai="hard", boss=True, sprite="boss_blackspire", tune=(0.7, 6))

# Cohort 6: three opponents, hard settings creep in.
level(26, "Greywater Crossing", river2(),
      {"h": (C, 1, 28), "bl": (C, 0, 10), "br": (T, 0, 10), "bm": (S, 0, 10), "tl": (C, 2, 14), "tr": (C, 3, 14),
       "tm": (K, 0, 12), "e": (C, 4, 16)},
      ai="hard", tune=(3.0, -16))
level(27, "Wolfpine Pass", gauntlet(),
      {"h": (C, 1, 28), "a": (T, 0, 10), "p1": (C, 0, 8), "b": (C, 0, 12), "p2": (M, 0, 8), "c": (S, 0, 12),
       "p3": (C, 0, 8), "d": (C, 2, 16), "p4": (K, 0, 10), "e": (C, 2, 18), "p5": (C, 3, 12)},
      ai="hard", flip=True, tune=(1.36, -12))
level(28, "Sunken Isles", islands(),
      {"h": (C, 1, 28), "h2": (M, 0, 10), "w1": (C, 0, 12), "w2": (C, 2, 14), "e1": (S, 0, 12), "e2": (C, 3, 14),
       "t1": (K, 2, 14), "t2": (C, 3, 16)},
      ai="hard", tune=(2.0, -8))
level(29, "Cinder Duel", duel(),
      {"h": (C, 1, 26), "a": (T, 0, 10), "b": (M, 0, 10), "c": (K, 0, 12),
       "h'": (C, 2, 24), "a'": (T, 0, 10), "b'": (M, 0, 10), "c'": (K, 0, 12)},
      ai="normal", flip=True, tune=(0.85, -8))
level(30, "Thunder Hold", citadel(),
      {"h": (C, 1, 32), "a": (M, 0, 10), "b": (C, 0, 10), "c": (C, 0, 12), "d": (T, 0, 12), "f": (K, 0, 12),
       "m": (S, 0, 14), "gl": (C, 2, 14), "gr": (C, 2, 14), "gm": (T, 2, 14), "boss": (B, 2, 40)},
      ai="hard", boss=True, sprite="boss_thunder_hold", flip=True, tune=(0.9, 1))

# Cohort 7: every tower, crowded maps.
level(31, "Starfall Hub", star(),
      {"m": (S, 0, 16), "h": (C, 1, 28), "p": (T, 0, 10), "q": (C, 2, 14), "e": (C, 4, 14), "s": (C, 3, 14),
       "t": (K, 0, 10)},
      ai="hard", flip=True, tune=(1.45, -8))
level(32, "Lantern Ring", ring6(),
      {"h": (C, 1, 28), "a": (T, 0, 10), "b": (C, 2, 14), "e": (C, 0, 16), "c": (C, 3, 14), "d": (M, 0, 10),
       "m": (K, 0, 14)},
      ai="hard", tune=(0.7, 0))
level(33, "Marrowdeep Ladder", ladder(),
      {"l0": (C, 1, 28), "r0": (T, 0, 10), "l1": (C, 0, 12), "r1": (S, 0, 12), "m": (C, 0, 14), "l2": (K, 0, 12),
       "r2": (C, 2, 14), "l3": (C, 3, 16), "r3": (C, 2, 16)},
      ai="hard", flip=True, tune=(0.55, 0))
level(34, "Kingsreach", crown(),
      {"h": (C, 1, 30), "a": (T, 0, 10), "b": (M, 0, 10), "c": (C, 0, 12), "d": (K, 0, 12), "f": (S, 0, 12),
       "m": (C, 0, 14), "x": (C, 2, 16), "y": (C, 2, 16), "z": (C, 3, 16), "g": (T, 0, 12), "k": (T, 0, 12)},
      ai="hard", tune=(0.8, -8))
level(35, "Ashen Throne", citadel(),
      {"h": (C, 1, 32), "a": (C, 0, 12), "b": (K, 0, 12), "c": (T, 0, 12), "d": (S, 0, 14), "f": (C, 0, 14),
       "m": (M, 0, 14), "gl": (T, 2, 16), "gr": (C, 3, 16), "gm": (K, 2, 16), "boss": (B, 2, 44)},
      ai="boss", boss=True, sprite="boss_ashen_throne", tune=(1.0, -8))

# Cohort 8: the long road home.
level(36, "Gloomfen", hexfield(),
      {"h": (C, 1, 30), "a": (T, 0, 10), "b": (C, 0, 10), "c": (M, 0, 12), "d": (C, 2, 14), "f": (C, 3, 14),
       "g": (S, 0, 12), "k": (K, 0, 12), "x": (C, 0, 14), "y": (C, 0, 14), "m": (C, 4, 16), "e": (T, 0, 16)},
      ai="hard", flip=True, tune=(3.0, -16))
level(37, "Harrow Fords", river3(),
      {"h": (C, 1, 30), "bl": (C, 0, 10), "bm": (S, 0, 12), "br": (T, 0, 10), "tl": (C, 2, 14), "tm": (M, 0, 14),
       "tr": (C, 2, 14), "e": (C, 3, 18)},
      ai="normal", tune=(2.0, 0))
level(38, "Serpent Road", gauntlet(),
      {"h": (C, 1, 30), "a": (S, 0, 12), "p1": (C, 0, 8), "b": (K, 0, 12), "p2": (C, 0, 10), "c": (T, 0, 14),
       "p3": (C, 2, 12), "d": (M, 0, 14), "p4": (C, 3, 12), "e": (C, 2, 20), "p5": (C, 3, 14)},
      ai="hard", tune=(3.0, -16))
level(39, "Last Bridge", islands(),
      {"h": (C, 1, 30), "h2": (T, 0, 10), "w1": (K, 0, 12), "w2": (C, 2, 16), "e1": (S, 0, 12), "e2": (C, 3, 16),
       "t1": (C, 4, 18), "t2": (M, 0, 14)},
      ai="hard", flip=True, tune=(1.25, -8))
level(40, "Crown of Embers", citadel(),
      {"h": (C, 1, 34), "a": (T, 0, 12), "b": (C, 0, 12), "c": (K, 0, 14), "d": (M, 0, 14), "f": (S, 0, 14),
       "m": (C, 0, 16), "gl": (C, 2, 16), "gr": (C, 3, 16), "gm": (T, 2, 18), "boss": (B, 2, 50)},
      ai="boss", boss=True, sprite="boss_crown_of_embers", flip=True, tune=(2.0, -4))

# Bonus levels: gold mines to hold for a minute; at most a weak opponent.
level(1, "Gilded Meadow", bonus_field(),
      {"h": (C, 1, 20), "a": (G, 0, 4), "b": (G, 0, 4), "c": (C, 0, 6), "d": (G, 0, 8), "f": (G, 0, 8),
       "g": (G, 0, 10)},
      bonus=True, tutorial="BonusLevelTutorial")
level(2, "Goldwheel", bonus_ring(),
      {"h": (C, 1, 22), "m": (G, 0, 8), "a": (G, 0, 6), "b": (C, 0, 8), "c": (G, 0, 10), "d": (C, 0, 8),
       "f": (G, 0, 6)},
      bonus=True)
level(3, "Nugget Isles", bonus_islands(),
      {"h": (C, 1, 22), "a": (G, 0, 6), "b": (G, 0, 6), "c": (C, 0, 8), "d": (G, 0, 10), "f": (G, 0, 10),
       "g": (C, 2, 6)},
      bonus=True, ai="easy")
level(4, "Prospector's Fork", fork(),
      {"h": (C, 1, 22), "l": (G, 0, 6), "r": (G, 0, 6), "l2": (G, 0, 10), "r2": (T, 0, 8), "e": (G, 0, 12)},
      bonus=True)
level(5, "Dragon's Hoard", river2(),
      {"h": (C, 1, 24), "bl": (G, 0, 6), "br": (G, 0, 6), "bm": (C, 0, 6), "tl": (G, 0, 10), "tr": (G, 0, 10),
       "tm": (C, 0, 8), "e": (C, 2, 8)},
      bonus=True, ai="easy")

TUTORIAL = dict(number=0, name="First Steps", layout=tutorial_layout(),
                buildings={"h": (C, 1, 30), "o": (C, 2, 4), "e": (C, 2, 8)},
                ai=None, boss=False, tutorial="None", rotation=False, reward=None, bonus=False, sprite=None)


# ---- writing ---------------------------------------------------------------------------------

def r2(v):
    v = round(v + 0.0, 2)
    return 0.0 if v == 0 else v


def reward_for(plan):
    # About 100 coins a level, slowly rising; a boss pays half as much again.
    if plan["bonus"] or plan["number"] < 1:
        return 100
    base = 100 + 5 * (plan["number"] - 1)
    return base * 3 // 2 if plan["boss"] else base


def build(plan):
    nodes, roads = plan["layout"]
    names = list(nodes.keys())
    index = {n: i for i, n in enumerate(names)}
    connections = {n: [] for n in names}
    road_json = []
    for r in roads:
        bend = 0.0
        if isinstance(r, tuple):
            r, bend = r
        a, b = r.split("-", 1)
        connections[a].append(index[b])
        connections[b].append(index[a])
        entry = {"node1": index[a], "node2": index[b]}
        if bend:
            (ax, az), (bx, bz) = nodes[a], nodes[b]
            mx, mz = (ax + bx) / 2, (az + bz) / 2
            dx, dz = bx - ax, bz - az
            length = math.hypot(dx, dz)
            # Left of the walker from a to b.
            nx, nz = -dz / length, dx / length
            entry["points"] = [[r2(ax), r2(az)], [r2(mx + nx * bend), r2(mz + nz * bend)], [r2(bx), r2(bz)]]
            entry["autoGenerated"] = True
        road_json.append(entry)
    out = {
        "format": 1,
        "levelNumber": plan["number"],
        "mapName": plan["name"],
        "bossLevel": plan["boss"],
        "inRandomRotation": plan["rotation"],
        "reward": plan["reward"] if plan["reward"] is not None else reward_for(plan),
        "bonusLevel": plan["bonus"],
        "disableCompletion": False,
        "tutorialInMap": plan["tutorial"],
    }
    if plan["ai"]:
        out["aiSettings"] = plan["ai"]
    if plan["sprite"]:
        out["bossLevelSprite"] = plan["sprite"]
    out["nodes"] = [{"position": [r2(nodes[n][0]), r2(nodes[n][1])], "connections": connections[n]} for n in names]
    out["roads"] = road_json
    envs = []
    scale, bonus = plan.get("tune", (1.0, 0))
    for n, (kind, owner, cap) in plan["buildings"].items():
        if owner >= 2:
            cap = max(2, int(round(cap * scale)))
        elif owner == 1:
            cap = cap + bonus
        envs.append({"type": kind, "node": index[n], "playerIdOnStart": owner, "capacityOnStart": cap,
                     "notAllowToSendUnits": False})
    out["environments"] = envs
    return out


def compact(v):
    if isinstance(v, dict):
        return "{ " + ", ".join(json.dumps(k) + ": " + compact(x) for k, x in v.items()) + " }"
    if isinstance(v, list):
        return "[" + ", ".join(compact(x) for x in v) + "]"
    if isinstance(v, float):
        return repr(v)
    return json.dumps(v)


def text(level_json):
    lines = []
    items = list(level_json.items())
    for i, (k, v) in enumerate(items):
        tail = "," if i + 1 < len(items) else ""
        if isinstance(v, list) and v:
            lines.append("  %s: [" % json.dumps(k))
            for j, x in enumerate(v):
                lines.append("    " + compact(x) + ("," if j + 1 < len(v) else ""))
            lines.append("  ]" + tail)
        else:
            lines.append("  %s: %s%s" % (json.dumps(k), compact(v), tail))
    return "{\n" + "\n".join(lines) + "\n}\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(HERE, "..", "data", "levels"))
    args = parser.parse_args()
    out = os.path.normpath(args.out)
    os.makedirs(out, exist_ok=True)

    normal, bonus = [], []
    for plan in LEVELS:
        name = "level_%02d.json" % plan["number"]
        with open(os.path.join(out, name), "w") as f:
            f.write(text(build(plan)))
        normal.append(name)
    for plan in BONUS:
        name = "bonus_%02d.json" % plan["number"]
        with open(os.path.join(out, name), "w") as f:
            f.write(text(build(plan)))
        bonus.append(name)
    with open(os.path.join(out, "tutorial.json"), "w") as f:
        f.write(text(build(TUTORIAL)))
    for file, names in (("catalogue.json", normal), ("bonus_catalogue.json", bonus)):
        with open(os.path.join(out, file), "w") as f:
            f.write('{\n  "format": 1,\n  "levels": [\n' + ",\n".join('    "%s"' % n for n in names) + "\n  ]\n}\n")
    print("wrote %d levels, %d bonus levels and the tutorial to %s" % (len(normal), len(bonus), out))


if __name__ == "__main__":
    main()
