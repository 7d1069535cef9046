"""plantora-web in a real browser: headless Chromium driven through Selenium
as a visitor uses it. Tick items and watch the counts and the would-list
figure follow, run the search, open a plant, open its address in a fresh
browser profile, go back; a name with markup in the database shows as text.

Usage: test_web_browser.py PLANTORA_WEB DATA_DIR PHOTOS_DIR
"""
import json
import os
import shutil
import sys
import unittest
import urllib.parse
import urllib.request

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webserver import MARKUP_SPECIES, WebServer, copy_database, mark_plant_one, new_workdir, private_env  # noqa: E402

from selenium import webdriver  # noqa: E402
from selenium.common.exceptions import NoAlertPresentException  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

WEB, DATA, PHOTOS = sys.argv[1:4]


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--window-size=420,900", "--user-data-dir=" + profile):
        options.add_argument(arg)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_page_load_timeout(60)
    return driver


def api(path):
    with urllib.request.urlopen(SERVER.url(path), timeout=60) as r:
        return json.loads(r.read())


def item_count(doc, key):
    code, letter = key.split(":")
    return next(i["count"] for b in doc["boxes"] if b["code"] == code for i in b["items"] if i.get("letter") == letter)


class Visitor(unittest.TestCase):
    def setUp(self):
        self.driver = browser(os.path.join(WORK, "profile-a"))
        self.wait = WebDriverWait(self.driver, 30)

    def tearDown(self):
        self.driver.quit()

    def would(self):
        return self.driver.find_element(By.ID, "would").text

    def shown_count(self, key):
        return self.driver.find_element(By.CSS_SELECTOR, '[data-count="%s"]' % key).text

    def tick(self, key, by_keyboard=False):
        box = self.driver.find_element(By.CSS_SELECTOR, 'input[name="c"][value="%s"]' % key)
        if by_keyboard:
            box.send_keys(Keys.SPACE)
        else:
            box.click()
        return box

    def would_in_sight(self):
        """The would-list figure lies inside the window and nothing covers it."""
        return self.driver.execute_script(
            "var w = document.getElementById('would'), r = w.getBoundingClientRect();"
            "var e = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);"
            "return r.height > 0 && r.top >= 0 && r.bottom <= window.innerHeight && !!e && w.contains(e);")

    def test_a_search_from_ticks_to_a_shared_plant_and_back(self):
        d = self.driver
        d.get(SERVER.url("/"))
        # On a phone's width the figure stays in sight wherever the page is.
        height = d.execute_script("return document.documentElement.scrollHeight / window.innerHeight")
        self.assertGreater(height, 2)
        for where in (0, 0.5, 1):
            d.execute_script("window.scrollTo(0, arguments[0] * document.documentElement.scrollHeight)", where)
            self.assertTrue(self.would_in_sight(), "the would-list figure is out of sight at %d%%" % (where * 100))
        # And on a desktop's window, where the boxes are taller than it.
        phone = d.get_window_size()
        d.set_window_size(1280, 900)
        for where in (0, 0.5):
            d.execute_script("window.scrollTo(0, arguments[0] * document.documentElement.scrollHeight)", where)
            self.assertTrue(self.would_in_sight(), "on a desktop the figure is out of sight at %d%%" % (where * 100))
        d.set_window_size(phone["width"], phone["height"])
        d.execute_script("window.scrollTo(0, 0)")
        everything = api("/api/counts")
        self.assertEqual(self.would(), str(everything["matches"]))
        tree = self.shown_count("21:A")
        self.assertEqual(tree, str(item_count(everything, "21:A")))

        # Ticking Tree: the figure becomes what Tree's count said, and the
        # other boxes' counts follow.
        self.tick("21:A")
        self.wait.until(lambda _: self.would() == tree)
        after = api("/api/counts?c=21:A")
        self.wait.until(lambda _: self.shown_count("44:A") == str(item_count(after, "44:A")))
        self.assertIn("c=21%3AA", d.current_url)

        # A second item, ticked from the keyboard.
        expected = self.shown_count("44:A")
        self.tick("44:A", by_keyboard=True)
        self.wait.until(lambda _: self.would() == expected)
        self.assertGreater(int(expected), 0)

        d.find_element(By.ID, "run").click()
        self.wait.until(lambda _: "/results" in d.current_url)
        links = d.find_elements(By.CSS_SELECTOR, "a.plant")
        self.assertEqual(len(links), min(50, int(expected)))
        first_name = links[0].text
        links[0].click()
        self.wait.until(lambda _: "/plant/" in d.current_url)
        self.assertEqual(d.find_element(By.TAG_NAME, "h1").text, first_name)
        description = d.find_element(By.CSS_SELECTOR, "table.descr").text
        plant_url = d.current_url

        # The address alone brings the same plant to someone else.
        other = browser(os.path.join(WORK, "profile-b"))
        try:
            other.get(plant_url)
            self.assertEqual(other.find_element(By.TAG_NAME, "h1").text, first_name)
            self.assertEqual(other.find_element(By.CSS_SELECTOR, "table.descr").text, description)
        finally:
            other.quit()

        d.back()
        self.wait.until(lambda _: "/results" in d.current_url)
        self.assertEqual(d.find_elements(By.CSS_SELECTOR, "a.plant")[0].text, first_name)
        d.back()
        self.wait.until(lambda _: d.find_elements(By.ID, "would"))
        self.assertTrue(d.find_element(By.CSS_SELECTOR, 'input[value="21:A"]').is_selected())
        self.assertTrue(d.find_element(By.CSS_SELECTOR, 'input[value="44:A"]').is_selected())
        self.wait.until(lambda _: self.would() == expected)

    def test_back_after_a_refused_run_keeps_the_search_to_mend(self):
        # Sizes that run backwards: the figure says so, Run is refused, and
        # Back brings the form again with everything chosen, the refusal
        # where the figure goes, so the visitor mends the search there.
        d = self.driver
        d.get(SERVER.url("/"))
        self.tick("21:D")
        d.find_element(By.CSS_SELECTOR, 'select[name="hmin"] option[value="3m"]').click()
        d.find_element(By.CSS_SELECTOR, 'select[name="hmax"] option[value="1m"]').click()
        self.wait.until(lambda _: "backwards" in self.would())
        refusal = self.would()
        d.find_element(By.ID, "run").click()
        self.wait.until(lambda _: "/results" in d.current_url)
        self.assertEqual(d.find_element(By.CLASS_NAME, "error").text, refusal)
        d.back()
        self.wait.until(lambda _: d.find_elements(By.ID, "would"))
        self.assertEqual(self.would(), refusal)
        self.assertTrue(d.find_element(By.CSS_SELECTOR, 'input[value="21:D"]').is_selected())
        for name, size in (("hmin", "3m"), ("hmax", "1m")):
            self.assertTrue(d.find_element(By.CSS_SELECTOR, 'select[name="%s"] option[value="%s"]'
                                           % (name, size)).is_selected())
        # Mended: the figure comes back.
        d.find_element(By.CSS_SELECTOR, 'select[name="hmax"] option[value=""]').click()
        expected = str(api("/api/counts?c=21:D&hmin=3m")["matches"])
        self.wait.until(lambda _: self.would() == expected)

    def test_run_sends_only_the_fields_that_say_something(self):
        # A size left at "any" says nothing: the address Run makes holds the
        # ticks and the sizes chosen, no empty fields.
        d = self.driver
        d.get(SERVER.url("/"))
        self.tick("21:D")
        d.find_element(By.CSS_SELECTOR, 'select[name="hmax"] option[value="3m"]').click()
        self.wait.until(lambda _: "hmax=3m" in d.current_url)
        d.find_element(By.ID, "run").click()
        self.wait.until(lambda _: "/results" in d.current_url)
        query = urllib.parse.urlsplit(d.current_url).query
        pairs = urllib.parse.parse_qsl(query, keep_blank_values=True)
        self.assertEqual(sorted(pairs), [("c", "21:D"), ("hmax", "3m")], query)
        found = api("/api/counts?c=21:D&hmax=3m")["matches"]
        self.assertIn("Found: %d" % found, d.find_element(By.CLASS_NAME, "found").text)

    def test_more_criteria_show_their_counts_from_the_start_and_follow_the_ticks(self):
        # The boxes under "More criteria" count what ticking each item would
        # list, before any of them is ticked, as the Basic boxes do.
        d = self.driver
        d.get(SERVER.url("/"))
        more = next(b for b in api("/api/boxes")["boxes"] if not b["basic"])
        key = "%s:%s" % (more["code"], more["items"][0]["letter"])
        summary = d.find_element(By.CSS_SELECTOR, "#more summary")
        d.execute_script("arguments[0].scrollIntoView({block: 'center'})", summary)
        summary.click()
        self.assertEqual(self.shown_count(key), str(item_count(api("/api/counts?kind=normal"), key)))
        d.execute_script("window.scrollTo(0, 0)")
        self.tick("21:A")
        after = str(item_count(api("/api/counts?kind=normal&c=21:A"), key))
        self.wait.until(lambda _: self.shown_count(key) == after)
        self.assertEqual(self.would(), str(api("/api/counts?c=21:A")["matches"]))

    def test_markup_in_a_name_shows_as_text(self):
        d = self.driver
        d.get(SERVER.url("/plant/1"))
        self.assertIn(MARKUP_SPECIES, d.find_element(By.TAG_NAME, "h1").text)
        with self.assertRaises(NoAlertPresentException):
            d.switch_to.alert.text
        self.assertEqual(d.find_elements(By.CSS_SELECTOR, "main script"), [])


if __name__ == "__main__":
    if not shutil.which("chromedriver") and not os.path.exists("/usr/bin/chromedriver"):
        print("chromium-driver is missing (bash scripts/deps.sh installs it)")
        sys.exit(1)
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
