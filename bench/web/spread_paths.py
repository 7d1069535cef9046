"""Writes the distinct addresses of a spread run: for a page kind, many
searches (two or three ticked items of the Basic boxes, now and then a height
limit) or many plant numbers, in random order, one path a line.

Usage: spread_paths.py BOXES_JSON KIND MAX_PLANT COUNT > paths.txt
KIND: search, results, plant or counts.
"""
import json
import random
import sys

boxes_file, kind, max_plant, count = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
rng = random.Random(37)
boxes = [b for b in json.load(open(boxes_file))["boxes"] if b.get("basic")]
items = [(b["code"], i["letter"]) for b in boxes for i in b["items"] if "letter" in i]
heights = ["", "", "", "1m", "2m", "3m", "6m"]
seen = set()
while len(seen) < count:
    if kind == "plant":
        n = rng.randint(1, max_plant)
        path = "/plant/%d" % n
    else:
        ticked = sorted(rng.sample(items, rng.choice((2, 3))))
        query = "&".join("c=%s:%s" % t for t in ticked)
        h = rng.choice(heights)
        if h:
            query += "&hmax=" + h
        path = {"search": "/?", "results": "/results?", "counts": "/api/counts?"}[kind] + query
    seen.add(path)
paths = sorted(seen)
rng.shuffle(paths)
sys.stdout.write("".join(p + "\n" for p in paths))
