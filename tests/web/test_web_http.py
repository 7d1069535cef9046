"""plantora-web over real HTTP on the loopback: the pages, the JSON API against
plantora-query, bad requests, markup from the database, photos, and that
nothing is written.

Usage: test_web_http.py PLANTORA_WEB PLANTORA_QUERY DATA_DIR PHOTOS_DIR
"""
import http.client
from html import unescape
from html.parser import HTMLParser
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import urllib.parse
import sys
import threading
import time
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webserver import (MARKUP_SPECIES, WebServer, copy_database, folder_digest, folder_files,  # noqa: E402
                       mark_plant_one, new_workdir, private_env)

WEB, QUERY, DATA, PHOTOS = sys.argv[1:5]
def get(path, method="GET", body=None, headers=None, port=None):
    c = http.client.HTTPConnection("127.0.0.1", port or SERVER.port, timeout=60)
    c.request(method, path, body=body, headers=headers or {})
    r = c.getresponse()
    data = r.read()
    c.close()
    return r.status, dict((k.lower(), v) for k, v in r.getheaders()), data


def raw_request(line):
    """Sends bytes as they are (the client library would clean them)."""
    s = socket.create_connection(("127.0.0.1", SERVER.port), timeout=30)
    s.sendall(line)
    data = b""
    while True:
        chunk = s.recv(65536)
        if not chunk:
            break
        data += chunk
    s.close()
    m = re.match(rb"HTTP/1\.[01] (\d{3})", data)
    return int(m.group(1)) if m else 0, data


def cli_json(args):
    out = subprocess.run([QUERY, "--db", DB, "--json"] + args + ["--no-prefs"], env=ENV, capture_output=True,
                         text=True, timeout=300)
    return out.returncode, out.stdout


def without_time(doc):
    """The run's time is the one thing two runs may not share."""
    doc = dict(doc)
    doc.pop("seconds", None)
    if isinstance(doc.get("result"), str):
        doc["result"] = re.sub(r"in [0-9.]+ secs", "in - secs", doc["result"])
    return doc


class Pages(unittest.TestCase):
    def test_search_page_has_the_basic_boxes_with_counts_and_no_inline_script(self):
        status, headers, body = get("/")
        self.assertEqual(status, 200)
        html = body.decode()
        policy = headers["content-security-policy"]
        self.assertIn("script-src 'self'", policy)
        self.assertNotIn("unsafe-inline", policy)
        self.assertEqual(headers["x-content-type-options"], "nosniff")
        self.assertIsNone(re.search(r"<script(?![^>]*\ssrc=)", html), "an inline script")
        self.assertIsNone(re.search(r"\son[a-z]+=", html), "an inline event handler")
        self.assertIsNone(re.search(r"\sstyle=", html), "an inline style")
        self.assertIn('<input type="checkbox" name="c" value="21:A"', html)
        self.assertIn("<summary>More criteria</summary>", html)
        counts = json.loads(cli_json(["counts", "--basic"])[1])
        self.assertIn('<output id="would">%d</output>' % counts["matches"], html)
        tree = next(i for b in counts["boxes"] if b["code"] == "21" for i in b["items"] if i.get("letter") == "A")
        self.assertIn('data-count="21:A">%d<' % tree["count"], html)
        self.assertEqual(unlabelled_controls(html), [])

    def test_each_box_item_shows_its_own_tick_and_live_count_for_the_address(self):
        # Every item of every box, for a few addresses: the page keeps the
        # criteria of its address, each item ticked exactly when the address
        # names it, its count the one the live counts give for those criteria,
        # the sizes and "all" ticks chosen, and what the search would list.
        cases = [
            ("/", set(), set(), {}, []),
            ("/?c=21:A&c=44:A&hmax=3m", {"21:A", "44:A"}, set(), {"hmax": "3m"},
             ["21:A", "44:A", "--height", "..3m", "--basic"]),
            ("/?c=21:a,d&all=21&wmin=1m&kind=normal", {"21:A", "21:D"}, {"21"}, {"wmin": "1m"},
             ["21:A,D", "--all", "21", "--width", "1m.."]),
        ]
        item = re.compile(r'<input type="checkbox" name="c" value="([^"]*)"( checked)?> [^<]* '
                          r'<span class="count" data-count="\1">([0-9]*)</span>')
        for path, ticked, all_boxes, sizes, args in cases:
            with self.subTest(path=path):
                status, _, body = get(path)
                self.assertEqual(status, 200)
                html = body.decode()
                counts = json.loads(cli_json(["counts"] + (args or ["--basic"]))[1])
                expected = {"%s:%s" % (b["code"], i["letter"]): i["count"]
                            for b in counts["boxes"] for i in b["items"] if i.get("letter")}
                # Under "More criteria" a Basic search shows what ticking an
                # item would make of it: the Normal search's counts.
                if "--basic" in (args or ["--basic"]):
                    normal = json.loads(cli_json(["counts"] + [a for a in args if a != "--basic"])[1])
                    for b in normal["boxes"]:
                        for i in b["items"]:
                            expected.setdefault("%s:%s" % (b["code"], i.get("letter")), i["count"])
                    expected = {k: n for k, n in expected.items() if not k.endswith(":None")}
                    self.assertGreater(len(expected), 9 * 3)
                shown = {m.group(1): (bool(m.group(2)), m.group(3)) for m in item.finditer(html)}
                self.assertTrue(expected)
                self.assertGreaterEqual(len(shown), len(expected))
                self.assertEqual({k for k, (tick, _) in shown.items() if tick}, ticked)
                self.assertEqual({k: int(n) for k, (_, n) in shown.items() if n}, expected)
                self.assertEqual(set(re.findall(r'name="all" value="([^"]*)" checked', html)), all_boxes)
                self.assertEqual(len(re.findall(r"<option [^>]*selected>", html)), len(sizes))
                for name, value in sizes.items():
                    self.assertRegex(html, r'<select name="%s">(<option [^>]*>[^<]*</option>)*'
                                           r'<option value="%s" selected>' % (name, value))
                self.assertIn('<output id="would">%d</output>' % counts["matches"], html)

    def test_run_finds_what_the_page_counted_from_its_address(self):
        # Parts of an address the form has no field for (a genus, the
        # options) are named on the page and go with Run: the figure the page
        # would list is the one the results find.
        field = re.compile(r'<input type="(?:hidden|checkbox)" name="([^"]*)" value="([^"]*)"( checked)?')
        for path, said in [
            ("/?kind=normal&c=21:D&genus=Acacia", "genus Acacia"),
            ("/?c=21:D&allplants=1", "allplants 1"),
            ("/?c=21:D&old=1&nobest=1", "old 1, nobest 1"),
        ]:
            with self.subTest(path=path):
                status, _, body = get(path)
                self.assertEqual(status, 200)
                html = body.decode()
                self.assertIn('<p class="carried">Also in this search: %s</p>' % said, html)
                form = html[html.index('<form id="criteria"'):]
                form = form[:form.index("</form>")]
                submitted = [(n, v) for n, v, checked in field.findall(form)
                             if checked or 'type="hidden" name="%s"' % n in form]
                would = int(re.search(r'<output id="would">([0-9]+)</output>', html).group(1))
                status, _, body = get("/results?" + urllib.parse.urlencode(submitted))
                self.assertEqual(status, 200)
                self.assertIn('<p class="found">Found: %d</p>' % would, body.decode())

    def test_a_search_its_counts_refuse_comes_back_to_the_form_to_be_mended(self):
        # The browser's Back after a refused Run opens the search page at the
        # search's address: the form keeps what was ticked and chosen, and the
        # refusal stands where the figure goes, the sentence the live counts
        # gave there before Run. The results page still refuses the search.
        cases = [
            ("hmin=3m&hmax=1m", set(), {"hmin": "3m", "hmax": "1m"}, ["3m", "1m", "backwards"]),
            ("c=21:A&c=44:A&wmin=1m&hmin=3m&hmax=1m", {"21:A", "44:A"}, {"wmin": "1m", "hmin": "3m", "hmax": "1m"},
             ["backwards"]),
            ("kind=normal&c=21:A,!A&lmin=2cm", {"21:A"}, {"lmin": "2cm"}, ["choose one"]),
            ("c=21:D&c=21:Z&allplants=1", {"21:D"}, {}, ["has no item Z"]),
        ]
        for query, ticked, sizes, said in cases:
            with self.subTest(query):
                status, _, body = get("/?" + query)
                self.assertEqual(status, 200, body[:300])
                html = body.decode()
                self.assertIn('<form id="criteria" action="/results"', html)
                self.assertEqual(set(re.findall(r'name="c" value="([^"]*)" checked', html)), ticked)
                self.assertEqual(set(re.findall(r'<select name="([^"]*)">(?:<option [^>]*>[^<]*</option>)*'
                                                r'<option value="([^"]*)" selected>', html)), set(sizes.items()))
                shown = unescape(re.search(r'<output id="would">(.*?)</output>', html, re.S).group(1))
                live = get("/api/counts?" + query)
                self.assertEqual(live[0], 400)
                self.assertEqual(shown, json.loads(live[2])["error"])
                for words in said:
                    self.assertIn(words, shown)
                # No figure beside an item: there are none for this search.
                self.assertEqual(re.findall(r'data-count="[^"]*">([^<]+)<', html), [])
                status, _, body = get("/results?" + query)
                self.assertEqual(status, 400)
                self.assertEqual(unescape(re.search(r'<p class="error">(.*?)</p>', body.decode(), re.S).group(1)),
                                 shown)

    def test_a_name_search_comes_back_with_its_text_shown_as_text(self):
        status, _, body = get("/?kind=keyword&q=%3Cb%3Ered%26%22")
        self.assertEqual(status, 200)
        html = body.decode()
        self.assertIn('name="q" maxlength="100" value="&lt;b&gt;red&amp;&quot;"', html)
        self.assertNotIn(" checked", html)

    def test_results_come_in_pages_of_fifty_with_links_that_keep_the_search(self):
        everything = json.loads(cli_json(["basic", "--no-limit"])[1])
        total = everything["matches"]
        self.assertGreater(total, 100)
        status, _, body = get("/results?c=")
        self.assertEqual(status, 200)
        html = body.decode()
        self.assertEqual(html.count('<a class="plant"'), 50)
        self.assertIn('rel="next" href="/results?page=2"', html)
        first = everything["plants"][0]
        self.assertIn('href="/plant/%d?listed=1"' % first["plant"], html)
        status, _, body = get("/results?page=2")
        html = body.decode()
        self.assertIn("Plants 51 to 100", html)
        self.assertIn('href="/plant/%d?page=2&amp;listed=1"' % everything["plants"][50]["plant"], html)
        self.assertIn('rel="prev"', html)
        status, _, body = get("/results?c=21:A&page=1")
        html = body.decode()
        tree = json.loads(cli_json(["basic", "21:A", "--no-limit"])[1])
        self.assertEqual(html.count('<a class="plant"'), min(50, tree["matches"]))
        self.assertIn('href="/plant/%d?c=21%%3AA&amp;listed=1"' % tree["plants"][0]["plant"], html)

    def test_a_later_page_lists_the_plants_of_its_place_with_all_their_lines(self):
        # The entries of pages 2 and 3, as the command line's Summary List
        # gives the same plants: names, common names and sizes alike.
        everything = json.loads(cli_json(["basic", "--no-limit"])[1])["plants"]
        entry = re.compile(r'<li>(?:<img [^>]*>)?<a class="plant" href="/plant/([0-9]+)[^"]*">([^<]*)</a>(.*?)</li>')
        for page in (2, 3):
            with self.subTest(page=page):
                status, _, body = get("/results?page=%d" % page)
                self.assertEqual(status, 200)
                shown = [(int(m.group(1)), unescape(m.group(2)),
                          [unescape(t) for t in re.findall(r'<span class="[a-z]+">([^<]*)</span>', m.group(3))])
                         for m in entry.finditer(body.decode())]
                wanted = everything[(page - 1) * 50:page * 50]
                self.assertEqual(len(shown), len(wanted))
                self.assertTrue(any(rest for _, _, rest in shown))
                for (plant, name, rest), want in zip(shown, wanted):
                    lines = [line.strip() for line in want["lines"][1:] if line.strip()]
                    self.assertEqual((plant, [name] + rest), (want["plant"], lines))

    def test_next_and_previous_keep_ticked_boxes(self):
        for boxes in (["21:D"], ["21:D", "21:A"]):
            with self.subTest(boxes=boxes):
                expected = json.loads(cli_json(["basic"] + boxes + ["--no-limit"])[1])
                self.assertGreater(expected["matches"], 50)
                start = "/results?" + "&".join("c=" + b for b in boxes)
                status, _, body = get(start)
                self.assertEqual(status, 200)
                nxt = re.search(r'rel="next" href="([^"]*)"', body.decode())
                self.assertIsNotNone(nxt)
                status, _, body = get(unescape(nxt.group(1)))
                self.assertEqual(status, 200, nxt.group(1))
                html = body.decode()
                self.assertIn("Plants 51 to", html)
                self.assertIn('href="/plant/%d?' % expected["plants"][50]["plant"], html)
                prev = re.search(r'rel="prev" href="([^"]*)"', html)
                self.assertIsNotNone(prev)
                status, _, body = get(unescape(prev.group(1)))
                self.assertEqual(status, 200, prev.group(1))
                html = body.decode()
                self.assertIn("Plants 1 to 50", html)
                self.assertIn('href="/plant/%d?' % expected["plants"][0]["plant"], html)
                for b in boxes:
                    self.assertIn('c=%s' % b.replace(":", "%3A"), unescape(prev.group(1)))

    # Each results page, the plantora-query search that lists the same plants,
    # and the text its "Change the search" page holds in a name box.
    FOUND_CASES = [
        ("/results?c=21:A", ["basic", "21:A"], None),
        ("/results", ["basic"], None),  # more than a page
        ("/results?c=21:D&page=2", ["basic", "21:D"], None),
        ("/results?kind=normal&c=21:D&c=B1:A", ["normal", "21:D", "B1:A"], None),
        ("/results?kind=normal&family=Myrtaceae&family=Proteaceae",
         ["normal", "--family", "Myrtaceae", "--family", "Proteaceae"], None),
        ("/results?c=21:D&hmax=3m&page=2", ["basic", "21:D", "--height", "..3m"], None),
        ("/results?kind=keyword&q=frost", ["keyword", "frost"], ("keyword", "frost")),
        ("/results?kind=common&q=wattle&allplants=1", ["common", "wattle", "--all-plants"], ("common", "wattle")),
        ("/results?kind=common&botanic=grevil", ["common", "--botanic", "grevil"], ("botanic", "grevil")),
        ("/results?kind=genus-species&genus=Acacia", ["genus-species", "Acacia"], None),
        ("/results?kind=numbers&q=1..400&allplants=1", ["numbers", "1..400", "--all-plants"], None),
    ]

    def test_results_say_how_many_were_found_and_lead_back_to_the_search(self):
        for path, args, name_box in self.FOUND_CASES:
            with self.subTest(path):
                matches = json.loads(cli_json(args + ["--no-limit"])[1])["matches"]
                status, _, body = get(path)
                self.assertEqual(status, 200)
                html = body.decode()
                self.assertIn('<p class="found">Found: %d</p>' % matches, html)
                change = re.search(r'<a href="([^"]*)">Change the search</a>', html)
                self.assertIsNotNone(change, "no way back to the search")
                status, _, body = get(unescape(change.group(1)).split("#")[0])
                self.assertEqual(status, 200)
                if name_box:
                    box, text = name_box
                    self.assertRegex(body.decode(), r'<input id="%s" name="[a-z]+" maxlength="100" value="%s">'
                                     % (box, re.escape(text)))
                elif args[0] in ("basic", "normal"):
                    for a in args[1:]:
                        if ":" in a:
                            self.assertIn('value="%s" checked' % a, body.decode())

    def test_why_not_listed_is_offered_only_for_plants_the_search_leaves_out(self):
        listed = json.loads(cli_json(["basic", "21:A", "--limit", "3"])[1])["plants"]
        self.assertTrue(listed)
        for plant in listed:
            html = get("/plant/%d?c=21:A" % plant["plant"])[2].decode()
            self.assertIn("Back to the plants found", html)
            self.assertNotIn("Why not listed?", html)
        # Listed by the Normal search past its first page of results too.
        far = json.loads(cli_json(["normal", "21:D", "--no-limit"])[1])["plants"][-1]["plant"]
        self.assertNotIn("Why not listed?", get("/plant/%d?kind=normal&c=21:D" % far)[2].decode())
        html = get("/plant/5?c=21:A")[2].decode()
        self.assertIn('<a href="/why/5?c=21%3AA">Why not listed?</a>', html)

    def test_a_plant_opened_from_the_results_is_listed_and_leads_back_to_them(self):
        for search, args in (("c=21:D", ["basic", "21:D"]), ("kind=normal&c=21:D&c=B1:A", ["normal", "21:D", "B1:A"])):
            with self.subTest(search):
                listed = [p["plant"] for p in json.loads(cli_json(args + ["--limit", "50"])[1])["plants"]]
                html = get("/results?" + search)[2].decode()
                links = [unescape(h) for h in re.findall(r'<a class="plant" href="([^"]*)"', html)]
                self.assertEqual([int(re.match(r"/plant/(\d+)\?", h).group(1)) for h in links], listed)
                for link in links[:3] + links[-2:]:
                    page = get(link)[2].decode()
                    self.assertNotIn("Why not listed?", page)
                    back = re.search(r'<a href="([^"]*)">Back to the plants found</a>', page)
                    self.assertIsNotNone(back)
                    self.assertEqual(get(unescape(back.group(1)))[2].decode(), html)

    def test_a_plant_page_refuses_the_search_its_results_page_refuses(self):
        # Its "Back to the plants found" would lead to a refusal: the plant
        # page refuses the address as the results page does, in its words.
        for search in ("c=99:A", "c=21:Z", "c=21:A&listed=1&hmin=7cm", "kind=normal&genus=Nosuchgenus",
                       "kind=common", "kind=genus-species&genus=Nosuchgenus"):
            with self.subTest(search):
                results = get("/results?" + search.replace("&listed=1", ""))
                self.assertEqual(results[0], 400)
                status, _, body = get("/plant/19?" + search)
                self.assertEqual(status, 400, body[:300])
                said = re.search(r'<p class="error">(.*?)</p>', body.decode(), re.S).group(1)
                self.assertIn('<p class="error">%s</p>' % said, results[2].decode())
        # A sound search still shows the plant and leads back to its results.
        status, _, body = get("/plant/19?kind=normal&genus=Acacia")
        self.assertEqual(status, 200)
        back = re.search(r'<a href="([^"]*)">Back to the plants found</a>', body.decode())
        self.assertEqual(get(unescape(back.group(1)))[0], 200)

    def test_back_from_a_plant_returns_to_the_page_it_was_opened_from(self):
        # "Back to the plants found" on a plant opened from a later page of
        # the results returns to that page, its plants the ones left; the way
        # through "Why not listed?" and back keeps it too.
        for results in ("/results?page=2", "/results?c=21:D&page=2", "/results?kind=numbers&q=1..400&allplants=1&page=3",
                        "/results?c=21:D"):
            with self.subTest(results):
                html = get(results)[2].decode()
                links = [unescape(h) for h in re.findall(r'<a class="plant" href="([^"]*)"', html)]
                self.assertTrue(links)
                for link in (links[0], links[-1]):
                    page = get(link)[2].decode()
                    back = re.search(r'<a href="([^"]*)">Back to the plants found</a>', page)
                    self.assertIsNotNone(back)
                    self.assertEqual(get(unescape(back.group(1)))[2].decode(), html)
        plant = json.loads(cli_json(["basic", "21:A", "--no-limit"])[1])["plants"][0]["plant"]
        outside = next(n for n in range(1, 400) if n != plant and "Why not listed?" in
                       get("/plant/%d?c=21:A&page=2" % n)[2].decode())
        why = re.search(r'<a href="([^"]*)">Why not listed\?</a>', get("/plant/%d?c=21:A&page=2" % outside)[2].decode())
        back = re.search(r'<a href="([^"]*)">Back to the plant</a>', get(unescape(why.group(1)))[2].decode())
        self.assertIn("page=2", unescape(back.group(1)))

    def test_a_page_past_the_plants_found_is_not_found_and_shows_the_way_to_the_last(self):
        # Pages 1 to 20 may be asked for; one past the last page of the plants
        # found is not there, as a page outside 1 to 20 is not allowed.
        cases = []
        for args, search in ((["basic", "21:D"], "c=21:D"), (["basic", "21:A"], "c=21:A"),
                             (["keyword", "frost"], "kind=keyword&q=frost")):
            matches = json.loads(cli_json(args + ["--no-limit"])[1])["matches"]
            last = max(1, (matches + 49) // 50)
            self.assertLess(last, 20)
            cases.append((search, last, matches))
        for search, last, matches in cases:
            with self.subTest(search):
                self.assertEqual(get("/results?%s&page=%d" % (search, last))[0], 200)
                status, headers, body = get("/results?%s&page=%d" % (search, last + 1))
                self.assertEqual(status, 404)
                self.assertTrue(headers["content-type"].startswith("text/html"))
                html = body.decode()
                self.assertIn('class="error"', html)
                self.assertNotIn("No plants on this page", html)
                way = re.search(r'<a href="([^"]*)">Go to ([^<]*)</a>', html)
                self.assertIsNotNone(way, "no way to the last page")
                status, _, page = get(unescape(way.group(1)))
                self.assertEqual(status, 200)
                self.assertIn("to %d." % matches, page.decode())
        nothing = "/results?kind=numbers&q=99999"
        self.assertEqual(get(nothing)[0], 200)
        status, _, body = get(nothing + "&page=2")
        self.assertEqual(status, 404)
        way = re.search(r'<a href="([^"]*)">Go to [^<]*</a>', body.decode())
        self.assertEqual(get(unescape(way.group(1)))[0], 200)

    def test_every_box_on_the_search_page_has_a_heading_of_its_own(self):
        html = get("/")[2].decode()
        legends = re.findall(r'<fieldset class="box" id="box-[^"]*"><legend>([^<]*)</legend>', html)
        boxes = json.loads(cli_json(["boxes"])[1])["boxes"]
        self.assertEqual(len(legends), len(boxes))
        self.assertEqual(sorted(set(legends)), sorted(legends), "headings that two boxes share")

    def test_plant_page_shows_the_description_lines_and_its_photos(self):
        doc = json.loads(cli_json(["describe", "19"])[1])["plants"][0]
        status, _, body = get("/plant/19")
        self.assertEqual(status, 200)
        html = body.decode()
        for line in doc["lines"]:
            for part in line.split("\t"):
                if part.strip():
                    self.assertIn(part.replace("&", "&amp;").replace('"', "&quot;").replace("'", "&#39;"), html)
        photos = json.loads(cli_json(["photos", "19", "--photos", PHOTOS + "/", "--user-photos", PHOTOS + "/"])[1])
        count = len([p for p in photos["plants"][0]["photos"] if p["root"] == "MAIN"])
        self.assertGreater(count, 0)
        self.assertEqual(html.count('<img src="/photo/19/'), count)

    def test_photos_are_scaled_jpegs_found_by_plant_and_index_only(self):
        status, headers, body = get("/photo/19/1?size=thumb")
        self.assertEqual(status, 200)
        self.assertEqual(headers["content-type"], "image/jpeg")
        self.assertEqual(body[:2], b"\xff\xd8")
        width, height = jpeg_size(body)
        self.assertLessEqual(max(width, height), 160)
        status, _, big = get("/photo/19/1?size=page")
        self.assertEqual(status, 200)
        self.assertGreater(max(jpeg_size(big)), 160)
        self.assertEqual(get("/photo/19/99")[0], 404)
        self.assertEqual(get("/photo/5/1")[0], 404)  # a plant without photos

    def test_why_not_listed_names_the_failing_box(self):
        status, _, body = get("/why/5?c=21:A")
        self.assertEqual(status, 200)
        html = body.decode()
        out = subprocess.run([QUERY, "--db", DB, "why", "5", "21:A", "--basic", "--no-prefs"], env=ENV,
                             capture_output=True, text=True).stdout
        lines = [l for l in out.splitlines() if l.strip()]
        self.assertTrue(lines)
        for line in lines:
            self.assertIn("<li>%s</li>" % line.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
                          .replace('"', "&quot;").replace("'", "&#39;"), html)


class _Controls(HTMLParser):
    def __init__(self):
        super().__init__()
        self.depth, self.fors, self.controls = 0, set(), []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "label":
            self.depth += 1
            if "for" in a:
                self.fors.add(a["for"])
        elif tag in ("input", "select", "textarea") and a.get("type") != "hidden":
            self.controls.append((a.get("name"), a.get("id"), self.depth > 0))

    def handle_endtag(self, tag):
        if tag == "label":
            self.depth -= 1


def unlabelled_controls(html):
    """Controls neither inside a label nor named by one."""
    p = _Controls()
    p.feed(html)
    return [c for c in p.controls if not c[2] and c[1] not in p.fors]


def jpeg_size(data):
    i = 2
    while i < len(data):
        marker, length = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            h, w = struct.unpack(">HH", data[i + 5:i + 9])
            return w, h
        i += 2 + length
    return 0, 0


class JsonApi(unittest.TestCase):
    # Each web search and the plantora-query arguments that say the same.
    CASES = [
        ("/api/search?c=21:D&c=44:A&hmax=2m", ["basic", "21:D", "44:A", "--height", "..2m"]),
        ("/api/search?kind=basic&c=41:A,B&all=41&limit=500", ["basic", "41:A,B", "--all", "41", "--limit", "500"]),
        ("/api/search?kind=normal&c=21:D&family=Proteaceae&wmin=1m",
         ["normal", "21:D", "--width", "1m..", "--family", "Proteaceae"]),
        ("/api/search?kind=normal&c=46:!C&all=46&c=21:D", ["normal", "46:!C", "--all", "46", "21:D"]),
        ("/api/search?kind=normal&c=B1:A&species=ar", ["normal", "B1:A", "--species", "ar"]),
        ("/api/search?kind=keyword&q=frost+%21+coastal", ["keyword", "frost ! coastal"]),
        ("/api/search?kind=common&q=wattle&allplants=1", ["common", "wattle", "--all-plants"]),
        ("/api/search?kind=common&botanic=grevil", ["common", "--botanic", "grevil"]),
        ("/api/search?kind=genus-species&genus=Acacia&species=p&startswith=1",
         ["genus-species", "Acacia", "p", "--starts-with"]),
        ("/api/search?kind=numbers&q=1..40&sort=number&old=1", ["numbers", "1..40", "--sort-number", "--old"]),
        ("/api/search?kind=sounds-like&q=akacia", ["sounds-like", "akacia"]),
        ("/api/counts?c=21:D", ["counts", "21:D", "--basic"]),
        ("/api/counts?kind=normal&c=21:D&c=B1:A", ["counts", "21:D", "B1:A"]),
        # Boxes matching all their ticks: their item 0 reads "ALL".
        ("/api/counts?c=41:A,B&all=41&hmax=3m", ["counts", "41:A,B", "--all", "41", "--height", "..3m", "--basic"]),
        ("/api/counts?kind=normal&c=46:!C&all=46&c=21:D", ["counts", "46:!C", "--all", "46", "21:D"]),
        ("/api/plant/19", ["describe", "19"]),
        ("/api/boxes", ["boxes"]),
    ]

    def test_documents_agree_with_plantora_query(self):
        for path, args in self.CASES:
            with self.subTest(path=path):
                status, headers, body = get(path)
                self.assertEqual(status, 200, body[:300])
                self.assertTrue(headers["content-type"].startswith("application/json"))
                rc, out = cli_json(args)
                self.assertEqual(rc, 0)
                self.assertEqual(without_time(json.loads(body)), without_time(json.loads(out)))
                if path.startswith("/api/search"):
                    self.assertGreater(json.loads(body).get("matches", 1), 0, "a case that shows little")

    def test_the_criteria_in_the_documents_are_the_search_kinds_of_the_cases(self):
        kinds = {json.loads(get(p)[2]).get("search") for p, _ in self.CASES if p.startswith("/api/search")}
        self.assertTrue({"basic", "normal", "keyword", "common", "genus-species", "numbers"} <= kinds)

    def test_photo_list_agrees(self):
        # One folder given: its photos are listed once, each one served.
        status, _, body = get("/api/photos/19")
        rc, out = cli_json(["photos", "19", "--photos", PHOTOS + "/"])
        expected = json.loads(out)
        for plant in expected["plants"]:
            plant["photos"] = [p for p in plant["photos"] if p["root"] == "MAIN"]
        listed = json.loads(body)
        self.assertEqual(listed, expected)
        indexes = [p["index"] for p in listed["plants"][0]["photos"]]
        self.assertTrue(indexes)
        for i in indexes:
            self.assertEqual(get("/photo/19/%d?size=thumb" % i)[0], 200, i)
        self.assertEqual(get("/photo/19/%d?size=thumb" % (max(indexes) + 1))[0], 404)

    def test_api_errors_are_json(self):
        status, headers, body = get("/api/search?c=99:A")
        self.assertEqual(status, 400)
        doc = json.loads(body)
        self.assertEqual(doc["status"], 400)
        self.assertIn("99", doc["error"])


class BadRequests(unittest.TestCase):
    CASES = [
        ("huge query string", "/results?kind=keyword&q=" + "a" * 20000, (414, 400)),
        ("long query string", "/results?kind=keyword&q=" + "a" * 3000, (414,)),
        ("long value", "/results?kind=keyword&q=" + "a" * 300, (400,)),
        ("500 nested brackets", "/api/search?kind=keyword&q=" + "(" * 500 + "frost" + ")" * 500, (400, 414)),
        ("nine nested brackets", "/api/search?kind=keyword&q=" + "(" * 9 + "frost" + ")" * 9, (400,)),
        ("unknown box", "/results?c=99:A", (400,)),
        ("unknown item", "/results?c=21:Z", (400,)),
        ("unknown box in all", "/api/counts?all=77", (400,)),
        ("unknown parameter", "/results?db=/etc", (400,)),
        ("unknown kind", "/api/search?kind=growers", (400,)),
        ("option as a value", "/api/search?kind=keyword&q=--db", (400,)),
        ("../ in a value", "/results?kind=keyword&q=../../etc/passwd", (400,)),
        ("../ encoded", "/results?kind=numbers&q=%2e%2e%2f%2e%2e%2fetc", (400,)),
        ("../ in a photo size", "/photo/19/1?size=../../etc/passwd", (400,)),
        ("../ in the path", "/static/..%2f..%2fetc%2fpasswd", (400,)),
        ("..\\ in the path", "/plant/..%5c..%5cwin.ini", (400,)),
        ("non-UTF-8 value", "/results?kind=keyword&q=%ff%fe", (400,)),
        ("non-UTF-8 path", "/plant/%c3%28", (400,)),
        ("control character", "/results?kind=keyword&q=a%00b", (400,)),
        ("broken escape", "/results?kind=keyword&q=%zz", (400,)),
        ("page out of range", "/results?page=999", (400,)),
        ("plant out of range", "/plant/999999", (404,)),
        ("plant out of range in the API", "/api/plant/999999", (404,)),
        ("photo index zero", "/photo/19/0", (404,)),
        ("no such page", "/etc/passwd", (404,)),
        ("markup in a value", "/results?c=%3Cscript%3Ealert(1)%3C/script%3E", (400,)),
    ]

    def test_each_gets_a_4xx_page_and_nothing_else_happens(self):
        before = folder_digest(DB)
        for name, path, statuses in self.CASES:
            with self.subTest(name):
                status, headers, body = get(path)
                self.assertIn(status, statuses, body[:300])
                self.assertTrue(400 <= status < 500)
                self.assertNotIn(b"<script>alert", body)
                self.assertNotIn(b"root:", body)
                if not path.startswith("/api/"):
                    self.assertTrue(headers["content-type"].startswith("text/html"))
                    self.assertIn(b'class="error"', body)
                self.assertTrue(SERVER.alive())
        self.assertEqual(folder_digest(DB), before)
        self.assertEqual(get("/")[0], 200)

    def test_raw_bytes_and_methods(self):
        cases = [
            (b"GET /results?kind=keyword&q=\xff\xfe HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 400),
            (b"GET /plant/\xc0\xaf HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 400),
            (b"GET /" + b"a" * 10000 + b" HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 414),
            (b"POST /results HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nConnection: close\r\n\r\nabc", 405),
            (b"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n" + b"a" * 100000, 413),
        ]
        # Every method but GET and HEAD, with a body or none.
        for method in (b"POST", b"PUT", b"PATCH", b"DELETE", b"OPTIONS", b"TRACE", b"CONNECT", b"PROPFIND"):
            for path in (b"/", b"/api/search"):
                cases.append((method + b" " + path + b" HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 405))
            cases.append((method + b" /plant/1 HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n"
                          b"Connection: close\r\n\r\n", 405))
        for request, expected in cases:
            with self.subTest(request[:40]):
                status, data = raw_request(request)
                self.assertEqual(status, expected, data[:200])
                if expected == 405:
                    self.assertIn(b"\r\nAllow: GET, HEAD\r\n", data)
        self.assertTrue(SERVER.alive())

    def test_a_refused_body_is_not_read_as_a_next_request(self):
        s = socket.create_connection(("127.0.0.1", SERVER.port), timeout=30)
        body = b"GET /etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n"
        s.sendall(b"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: %d\r\n\r\n" % len(body) + body)
        data = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
        s.close()
        self.assertTrue(data.startswith(b"HTTP/1.1 405"), data[:100])
        self.assertEqual(data.count(b"HTTP/1.1 "), 1, data)
        self.assertEqual(get("/")[0], 200)

    def test_a_refused_search_is_told_in_the_words_of_the_search_page(self):
        # A visitor never saw the command line: the refusal names a box by its
        # heading on the search page and an item by its text, and says what to
        # do there, never an option or a command. The search page shows the
        # live counts' refusal in place of its figure, so that one too.
        form = get("/")[2].decode()
        heading = {code: unescape(text) for code, text in
                   re.findall(r'<fieldset class="box" id="box-([^"]*)"><legend>([^<]*)</legend>', form)}
        item = {key: unescape(text) for key, text in
                re.findall(r'<input type="checkbox" name="c" value="([^"]*)"> ([^<]*) <span', form)}
        last_form = max(k for k in item if k.startswith("21:"))
        cases = [
            ("/results?c=99:A", ["99", "search page"]),
            ("/results?c=21:Z", [heading["21"], "Z", item["21:A"], item[last_form]]),
            ("/?c=21:Z", [heading["21"], "Z"]),
            # The fields a visitor fills in are named as the page shows them.
            ("/results?kind=keyword&q=-frost", ["\u201cKeywords\u201d box", "-"]),
            ("/results?kind=keyword&q=" + "a" * 201, ["\u201cKeywords\u201d box", "200 characters"]),
            ("/results?q=" + "a" * 201 + "&kind=common", ["\u201cCommon name\u201d box", "200 characters"]),
            ("/results?kind=common&q=-gum", ["\u201cCommon name\u201d box", "-"]),
            ("/results?kind=common&botanic=-acacia", ["\u201cBotanic name contains\u201d box", "-"]),
            ("/results?kind=basic&c=21:A&lmin=2cm", ["\u201cFlower length\u201d from list", "Basic search"]),
            ("/api/counts?kind=basic&dmax=-2cm", ["\u201cFlower diameter\u201d to list", "-"]),
            ("/results?kind=normal&c=21:A,!A", [heading["21"], item["21:A"], "choose one"]),
            ("/results?kind=basic&c=B1:A", [heading["B1"], "More criteria"]),
            ("/results?all=B1", [heading["B1"], "Match for ALL Selected"]),
            ("/api/counts?all=B1", [heading["B1"], "Match for ALL Selected"]),
            ("/results?kind=normal&c=B1:!A", [heading["B1"]]),
            ("/results?hmin=7cm", ["7cm", "from"]),
            ("/results?hmin=3m&hmax=1m", ["3m", "1m", "backwards"]),
            ("/results?kind=common", ["common name"]),
            ("/results?kind=keyword&q=frost&lmin=2cm", ["keyword search"]),
            ("/why/19?c=21:Z", [heading["21"]]),
        ]
        fields = "q|botanic|[hwld]min|[hwld]max|c|all|kind"
        for path, said in cases:
            with self.subTest(path):
                status, _, body = get(path)
                if path.startswith("/api/"):
                    self.assertEqual(status, 400, body[:300])
                    text = json.loads(body)["error"]
                elif path.startswith("/?"):
                    # The search page holds its form and shows the refusal
                    # where its figure goes.
                    self.assertEqual(status, 200, body[:300])
                    text = unescape(re.search(r'<output id="would">(.*?)</output>', body.decode(), re.S).group(1))
                else:
                    self.assertEqual(status, 400, body[:300])
                    text = unescape(re.search(r'<p class="error">(.*?)</p>', body.decode(), re.S).group(1))
                self.assertNotIn("plantora-query", text)
                self.assertIsNone(re.search(r"(^|\s)--[a-z]", text), text)
                self.assertIsNone(re.search(r'"(%s)"' % fields, text), text)
                for words in said:
                    self.assertIn(words, text)
        # The API's user writes the address's names, and reads them back.
        status, _, body = get("/api/search?kind=keyword&q=-frost")
        self.assertEqual(status, 400)
        self.assertIn('"q"', json.loads(body)["error"])

    def test_a_parameter_given_twice_or_of_no_use_to_the_page_is_refused(self):
        # One of two values would silently win; a parameter the page has no
        # use for would be read as asking what it does not: each is refused
        # with a sentence that names it, on every page alike.
        cases = [
            ("/results?page=2&page=3", "page"),
            ("/results?c=21:D&hmax=3m&hmax=1m", "hmax"),
            ("/results?kind=keyword&q=frost&q=coastal", "q"),
            ("/results?kind=genus-species&genus=Acacia&genus=Grevillea", "genus"),
            ("/api/search?kind=keyword&kind=normal&q=frost", "kind"),
            ("/plant/19?c=21:D&old=1&old=1", "old"),
            ("/?limit=5", "limit"),
            ("/?c=21:D&page=2", "page"),
            ("/plant/19?c=21:D&limit=5", "limit"),
            ("/why/5?c=21:A&limit=5", "limit"),
            ("/api/counts?c=21:D&limit=5", "limit"),
            ("/api/search?c=21:D&page=2", "page"),
            ("/plant/1?limit=5", "limit"),
            ("/api/plant/1?foo=1", "foo"),
            ("/api/photos/3?c=21:A", "c"),
            ("/api/boxes?x=1", "x"),
            ("/favicon.ico?x=1", "x"),
            ("/favicon.svg?v=2", "v"),
            ("/photo/3/1?size=thumb&size=thumb", "size"),
        ]
        for path, name in cases:
            with self.subTest(path):
                status, _, body = get(path)
                self.assertEqual(status, 400, body[:300])
                text = (json.loads(body)["error"] if path.startswith("/api/")
                        else unescape(re.search(r'<p class="error">(.*?)</p>', body.decode(), re.S).group(1)))
                self.assertIn('"%s"' % name, text)
        # The lists a search repeats still repeat.
        for path in ("/results?c=21:D&c=44:A&all=21&all=44", "/results?kind=normal&genus=Acacia&genus=Grevillea",
                     "/?kind=normal&family=Myrtaceae&family=Proteaceae", "/plant/19?c=21:D&page=2",
                     "/api/search?c=21:D&limit=5"):
            with self.subTest(path):
                self.assertEqual(get(path)[0], 200)

    def test_error_page_shows_the_request_as_text(self):
        status, _, body = get("/api/search?kind=genus-species&genus=%3Cb%3Ebold%26")
        self.assertEqual(status, 400)
        self.assertIn("<b>bold&", json.loads(body)["error"])
        status, _, body = get("/results?kind=genus-species&genus=%3Cb%3Ebold%26")
        self.assertEqual(status, 400)
        self.assertIn(b"&lt;b&gt;bold&amp;", body)
        self.assertNotIn(b"<b>bold", body)


class MarkupFromTheDatabase(unittest.TestCase):
    ESCAPED = "pyc&#39;n&quot;a&amp;&lt;script&gt;x()&lt;/script&gt;"

    def test_shows_as_text_on_every_page(self):
        for path in ("/results?kind=numbers&q=1", "/plant/1", "/results?kind=genus-species&genus=Acacia&species=pyc"):
            with self.subTest(path):
                status, _, body = get(path)
                self.assertEqual(status, 200)
                html = body.decode()
                self.assertIn(self.ESCAPED, html)
                self.assertNotIn("<script>x()", html)

    def test_json_carries_it_exactly(self):
        doc = json.loads(get("/api/plant/1")[2])
        self.assertIn(MARKUP_SPECIES, doc["plants"][0]["name"])
        doc = json.loads(get("/api/search?kind=numbers&q=1")[2])
        self.assertIn(MARKUP_SPECIES, doc["plants"][0]["name"])


class Server(unittest.TestCase):
    def test_binds_the_loopback_unless_told(self):
        self.assertIn("http://127.0.0.1:", SERVER.line)

    def test_a_second_copy_on_a_busy_port_refuses_to_start(self):
        second = subprocess.Popen([WEB, "--db", DB, "--port", str(SERVER.port)], env=ENV, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True)
        try:
            out, err = second.communicate(timeout=120)
        except subprocess.TimeoutExpired:
            second.kill()
            out, err = second.communicate()
        self.assertEqual(second.returncode, 1, out)
        self.assertIn("cannot listen on 127.0.0.1 port %d" % SERVER.port, err)
        self.assertTrue(SERVER.alive())
        self.assertEqual(get("/")[0], 200)

    def test_head_answers_the_get_headers_without_a_body(self):
        for path in ("/", "/results?c=21:A", "/api/boxes", "/photo/19/1?size=thumb", "/static/site.css",
                     "/no/such/page", "/api/search?c=99:A"):
            with self.subTest(path):
                status, headers, body = get(path)
                head_status, head_headers, head_body = get(path, method="HEAD")
                self.assertEqual(head_status, status)
                self.assertEqual(head_body, b"")
                self.assertEqual(head_headers["content-length"], str(len(body)))
                self.assertEqual(head_headers["content-type"], headers["content-type"])
                self.assertEqual(head_headers["cache-control"], headers["cache-control"])

    def test_the_site_icon_is_the_programs(self):
        for path in ("/favicon.ico", "/favicon.svg"):
            with self.subTest(path):
                status, headers, body = get(path)
                self.assertEqual(status, 200)
                self.assertEqual(headers["content-type"], "image/svg+xml")
                self.assertIn(b"<svg", body)
                self.assertIn(b"<title>Plantora</title>", body)
        self.assertIn('<link rel="icon" type="image/svg+xml" href="/favicon.svg">', get("/plant/19")[2].decode())


def own_server(name, extra=None, env_extra=None, db=None):
    """A server of the test's own, on its own copy of the database and its own
    cache folder."""
    base = os.path.join(WORK, name)
    env = private_env(base)
    env.update(env_extra or {})
    db = db or copy_database(DATA, os.path.join(base, "db"))
    return WebServer(WEB, db, env=env, extra=extra), env


def link_or_copy(source, target):
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


class StartedFromABuildFolder(unittest.TestCase):
    """A program folder the user may write, as a build folder is: the server
    writes neither there nor in the database folder, its caches go to the
    user's cache folder."""

    def test_nothing_is_written_beside_the_program_or_the_tables(self):
        program = os.path.join(WORK, "program")
        os.makedirs(program)
        link_or_copy(WEB, os.path.join(program, "plantora-web"))
        open(os.path.join(program, "plantora-build-folder"), "w").close()
        own = copy_database(DATA, os.path.join(program, "Data"))
        elsewhere = copy_database(DATA, os.path.join(WORK, "program-db"))
        for name, db, tag in (("its own Data folder", own, "own"), ("a database elsewhere", elsewhere, "other")):
            with self.subTest(name):
                before = (folder_files(program), folder_files(db))
                server, env = own_server("program-" + tag, db=db)
                server.binary = os.path.join(program, "plantora-web")
                with server:
                    for path in ("/", "/results?c=21:A", "/results?kind=keyword&q=frost", "/plant/19",
                                 "/why/5?c=21:A", "/api/counts?kind=normal&c=21:D", "/api/plant/19"):
                        self.assertEqual(get(path, port=server.port)[0], 200, path)
                self.assertEqual(folder_files(program), before[0], "the program folder changed")
                self.assertEqual(folder_files(db), before[1], "the database folder changed")
                caches = [f for f in folder_files(env["XDG_CACHE_HOME"]) if f.startswith("Plantora/")]
                self.assertTrue(any(f.endswith("VGqryQL.dat") for f in caches), caches)


def truncate_records(path, keep):
    """Cuts a table after `keep` records; its header still claims them all."""
    with open(path, "r+b") as f:
        header = f.read(32)
        claimed = struct.unpack("<I", header[4:8])[0]
        header_length, record_length = struct.unpack("<HH", header[8:12])
        f.truncate(header_length + keep * record_length)
    return claimed


class DamagedTables(unittest.TestCase):
    def test_the_damage_is_told_at_the_start_and_the_rest_is_served(self):
        for table, name in (("VGplname.dbf", "VGPLNAME"), ("VGdescr.dbf", "VGDESCR")):
            with self.subTest(table):
                server, _ = own_server("damaged-" + name)
                claimed = truncate_records(os.path.join(server.db, table), 200)
                self.assertGreater(claimed, 200)
                with server:
                    self.assertEqual(get("/results?kind=numbers&q=1..10&allplants=1", port=server.port)[0], 200)
                    self.assertEqual(get("/plant/19", port=server.port)[0], 200)
                    self.assertEqual(get("/", port=server.port)[0], 200)
                errors = server.errors()
                self.assertIn("plantora-web: 1197: Damaged header: %s claims %d records, the file holds 200; "
                              "200 are read" % (name, claimed), errors)

    def test_a_missing_side_table_is_told(self):
        server, _ = own_server("no-labels")
        os.remove(os.path.join(server.db, "VGlabel.dbf"))
        with server:
            self.assertEqual(get("/plant/19", port=server.port)[0], 200)
        self.assertIn('plantora-web: Plantora Health Status "Fair": No Labels File', server.errors())

    def test_a_sound_database_starts_without_a_word(self):
        server, _ = own_server("sound")
        with server:
            pass
        self.assertEqual(server.errors(), "")


class PhotoFolders(unittest.TestCase):
    def test_a_personal_photo_without_a_credit_shows_none(self):
        personal = os.path.join(os.path.dirname(PHOTOS), "My Photos")
        server, env = own_server("personal", extra=["--photos", PHOTOS, personal])
        with server:
            html = get("/plant/406", port=server.port)[2].decode()
        out = subprocess.run([QUERY, "--db", server.db, "photos", "406", "--json", "--photos", PHOTOS + "/",
                              "--user-photos", personal + "/"], env=env, capture_output=True, text=True).stdout
        photos = json.loads(out)["plants"][0]["photos"]
        self.assertTrue(any(p["root"] == "USER" and p["courtesy"] == ["???"] for p in photos))
        self.assertEqual(html.count("<figure>"), len(photos))
        self.assertNotIn("???", html)
        for p in photos:
            if p["courtesy"] != ["???"]:
                self.assertIn("<figcaption>%s</figcaption>" % " \u2014 ".join(p["courtesy"]), html)

    def test_one_photo_folder_given_shows_no_personal_photos_anywhere(self):
        # The program's own personal folder (beside plantora-query here) holds
        # photos of plant 406; a server given one folder shows none of them:
        # the photo list agrees with the photos command told there is no
        # personal folder, and the plant page and the photo addresses show
        # those photos and no more.
        personal = json.loads(cli_json(["photos", "406", "--photos", PHOTOS + "/"])[1])["plants"][0]["photos"]
        self.assertTrue(any(p["root"] == "USER" for p in personal), "a fixture without personal photos")
        rc, out = cli_json(["photos", "406", "--photos", PHOTOS + "/", "--no-user-photos"])
        self.assertEqual(rc, 0)
        expected = json.loads(out)
        main = expected["plants"][0]["photos"]
        self.assertEqual([p for p in personal if p["root"] == "MAIN"], main)
        self.assertEqual(json.loads(get("/api/photos/406")[2]), expected)
        self.assertEqual(get("/plant/406")[2].decode().count("<figure>"), len(main))
        self.assertEqual(get("/photo/406/%d?size=thumb" % len(main))[0], 200)
        self.assertEqual(get("/photo/406/%d?size=thumb" % (len(main) + 1))[0], 404)

    def test_a_photo_folder_that_is_not_there_is_refused(self):
        missing = os.path.join(WORK, "no-such-photos")
        a_file = os.path.join(DB, "VGplname.dbf")
        for args, named in ((["--photos", missing], missing), (["--photos", PHOTOS, missing], missing),
                            (["--photos", a_file], a_file)):
            with self.subTest(args=args):
                run = subprocess.run([WEB, "--db", DB, "--port", "0"] + args, env=ENV, capture_output=True,
                                     text=True, timeout=120)
                self.assertEqual(run.returncode, 1)
                self.assertEqual(run.stdout, "")
                self.assertIn(named, run.stderr)
                self.assertRegex(run.stderr, r"^plantora-web: the photo folder .* (does not exist|is not a folder)")


class ManyAtOnce(unittest.TestCase):
    # Every kind of question, answered by the cores at once, against the same
    # question asked alone. Nothing is kept, so each is answered afresh.
    PATHS = ["/results?c=21:D", "/results?c=21:D&page=2", "/results?kind=normal&c=21:D&c=B1:A",
             "/results?kind=keyword&q=frost", "/results?kind=common&q=wattle&allplants=1",
             "/results?kind=numbers&q=1..400&allplants=1", "/results?kind=genus-species&genus=Acacia",
             "/api/search?kind=sounds-like&q=akacia", "/?c=21:D&c=44:A", "/api/counts?kind=normal&c=21:D",
             "/api/plant/19", "/plant/19?c=21:A", "/why/5?c=21:A", "/api/search?kind=keyword&q=frost",
             "/api/search?c=21:D&hmax=3m"]

    @staticmethod
    def same(body):
        body = re.sub(rb'"seconds": [0-9.e-]+', b'"seconds": -', body)
        return re.sub(rb"in [0-9.]+ secs", b"in - secs", body)

    def test_answers_given_at_once_are_the_answers_given_alone(self):
        server, _ = own_server("many-at-once", extra=["--cores", "3", "--cache-mb", "0", "--time-limit", "60000"])
        with server:
            alone = {}
            for path in self.PATHS:
                status, _, body = get(path, port=server.port)
                self.assertEqual(status, 200, (path, body[:300]))
                alone[path] = self.same(body)
            answers, lock = [], threading.Lock()

            def ask(paths):
                for path in paths:
                    status, _, body = get(path, port=server.port)
                    with lock:
                        answers.append((path, status, self.same(body)))
            threads = [threading.Thread(target=ask, args=(self.PATHS[i:] + self.PATHS[:i],))
                       for i in range(len(self.PATHS))]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            self.assertEqual(len(answers), len(self.PATHS) ** 2)
            for path, status, body in answers:
                self.assertEqual(status, 200, path)
                self.assertEqual(body, alone[path], path)


class TimeLimit(unittest.TestCase):
    def test_a_request_that_waits_past_the_time_limit_is_refused_and_the_server_goes_on(self):
        # Each command holds the core 800 ms; a request may take 100 ms.
        server, _ = own_server("time-limit", extra=["--time-limit", "100", "--cores", "1"],
                               env_extra={"PLANTORA_WEB_TEST_HOLD_MS": "800"})
        with server:
            answers = []

            def ask():
                answers.append(get("/results?kind=keyword&q=frost", port=server.port))
            first = threading.Thread(target=ask)
            first.start()
            time.sleep(0.2)
            ask()
            first.join()
            # The one that waited is refused; the one served may have been
            # stopped too when its search ran on past the limit.
            self.assertTrue(all(a[0] in (200, 503) for a in answers), [a[0] for a in answers])
            busy = [a for a in answers if b"The server is busy" in a[2]]
            self.assertEqual(len(busy), 1, [a[2][-300:] for a in answers])
            status, headers, body = busy[0]
            self.assertEqual(status, 503)
            self.assertEqual(headers["retry-after"], "1")
            self.assertIn(b'class="error"', body)
            # The turn given up is passed over: the next request is answered.
            status, _, body = get("/api/plant/19", port=server.port)
            self.assertEqual(status, 200, body[:300])
            self.assertTrue(server.alive())

if __name__ == "__main__":
    WORK = new_workdir()
    ENV = private_env(WORK)
    DB = copy_database(DATA, os.path.join(WORK, "db"))
    mark_plant_one(DB)
    SERVER = WebServer(WEB, DB, photos=PHOTOS, env=ENV).start()
    try:
        result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    finally:
        SERVER.stop()
        shutil.rmtree(WORK, ignore_errors=True)
    sys.exit(0 if result.wasSuccessful() else 1)
