"""The web build played in a real browser: Debian's chromium, headless, over its DevTools protocol.

    browser_test.py SITE_DIR NATIVE_GUNNER [--figures FILE]

Serves SITE_DIR on 127.0.0.1 and, through real touch events only, at a phone's size (390 x 844 CSS
pixels, pixel ratio 3, touch enabled):
  1. waits for the level, checks that no audio runs before the first touch, buys two weapons at
     the drawn shop button (the first touch starts the browser's audio: the context runs and the
     mixer fills it with non-silent samples), merges them, drags the result onto the drawn gunner,
     and reads the gun level in the record stored in IndexedDB, and the analytics of the visit in
     it while the page is still shown;
  2. reloads the page: the level and the money resume from the storage;
  3. stores a corrupt record, reloads: it is kept aside (as "<file>.corrupt-<date>") and the game
     starts afresh, as on the desktop; then cuts the network (offline emulation, and the server
     stopped), reloads: the game starts and plays from the service worker's copy;
  4. runs the built-in bot (?bot=1&seed=N&fps=60&seconds=60) and checks that it won level 1, and
     that the native build's headless run of the same seed and screen gives the same stateHash
     (tests/web/hash_diff.py finds the first frame and change where they part);
  5. plays the same seed and touch script as a native off-screen run and compares the frames at
     6 s (a small pixel difference allowed for the text's anti-aliasing, none in layout).
Prints the figures it measured (JSON) and exits non-zero on the first failed check.

The screen points are those where the game draws its shop button, its first two tiles and its
gunner at this size (the layout at 390 x 844 is fixed; check 5 catches any change of it).
"""
import argparse
import base64
import json
import os
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

# Where things are drawn at 390 x 844 CSS pixels (the game screen is 1170 x 2532 pixels).
SHOP_WEAPON = (143.6, 720.8)
TILE_FIRST = (150.0, 669.7)   # the bottom-left tile: the first bought item lands there
TILE_SECOND = (150.0, 621.3)  # the one above it: the second
GUNNER = (195.0, 516.0)  # in front of him, over his feet
PHONE = dict(width=390, height=844, deviceScaleFactor=3, mobile=True)
SEED = 7


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("  ok:", message, flush=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    def __init__(self, site):
        self.site, self.port = site, free_port()
        self.process = None
        self.start()

    def start(self):
        here = os.path.dirname(os.path.abspath(__file__))
        server = os.path.join(here, "..", "..", "scripts", "web_server.py")
        self.process = subprocess.Popen([sys.executable, server, self.site, str(self.port)])
        deadline = time.time() + 10
        while time.time() < deadline:
            try:
                socket.create_connection(("127.0.0.1", self.port), 0.2).close()
                return
            except OSError:
                time.sleep(0.05)
        raise Failure("the site's server did not start")

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait(10)
            self.process = None

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/index.html{query}"


def open_page(browser, metrics=PHONE):
    page = browser.new_page()
    page.send("Runtime.enable")
    page.send("Page.enable")
    page.send("Emulation.setDeviceMetricsOverride", **metrics)
    page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    return page


def fresh_storage(page, server):
    """Clears what the earlier checks stored for the site, so the run starts as a new player's
    (as the native run it is compared with, in an empty data folder)."""
    page.send("Storage.clearDataForOrigin", origin=f"http://127.0.0.1:{server.port}", storageTypes="all")


def navigate(page, url, timeout=90):
    page.send("Page.navigate", url=url)
    page.wait_for("window.gunnerReady && window.gunnerReady()", timeout)
    page.wait_for("window.gunnerTimes && window.gunnerTimes.levelReady", timeout)


def summary(page):
    return page.evaluate("gunnerSummary()")


def touch(page, kind, point=None):
    points = [] if point is None else [{"x": point[0], "y": point[1], "id": 1, "radiusX": 1, "radiusY": 1}]
    page.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)


def wait_frames(page, count):
    """Waits until the game has run `count` more frames: touches keep pace with a slow machine."""
    start = summary(page)["frames"]
    page.wait_for(f"gunnerSummary().frames >= {start + count}", 60, 0.02)


def tap(page, point):
    touch(page, "touchStart", point)
    wait_frames(page, 3)
    touch(page, "touchEnd")
    wait_frames(page, 3)


def drag(page, start, end, steps=12):
    touch(page, "touchStart", start)
    wait_frames(page, 4)
    for i in range(1, steps + 1):
        f = i / steps
        touch(page, "touchMove", (start[0] + (end[0] - start[0]) * f, start[1] + (end[1] - start[1]) * f))
        wait_frames(page, 1)
    wait_frames(page, 4)
    touch(page, "touchEnd")
    wait_frames(page, 20)


STORED_FILE = """new Promise((resolve, reject) => {
  const open = indexedDB.open("/data");
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains("FILE_DATA")) { resolve(null); return; }
    const get = db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA").get(%s);
    get.onerror = () => reject(get.error);
    get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
  };
})"""


STORE_RECORD = """new Promise((resolve, reject) => {
  const open = indexedDB.open("/data");
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const tx = open.result.transaction("FILE_DATA", "readwrite");
    tx.objectStore("FILE_DATA").put({timestamp: new Date(), mode: 33188, contents: new TextEncoder().encode(%s)},
                                    "/data/PlayerSave.save");
    tx.oncomplete = () => resolve(true);
    tx.onerror = () => reject(tx.error);
  };
})"""


STORED_NAMES = """new Promise((resolve, reject) => {
  const open = indexedDB.open("/data");
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const keys = open.result.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA").getAllKeys();
    keys.onerror = () => reject(keys.error);
    keys.onsuccess = () => resolve(keys.result.map(String));
  };
})"""


def stored_record(page):
    text = page.evaluate(STORED_FILE % json.dumps("/data/PlayerSave.save"))
    return json.loads(text) if text else None


def stored_analytics(page):
    """The lines of the analytics file as IndexedDB holds it."""
    text = page.evaluate(STORED_FILE % json.dumps("/data/analytics.jsonl"))
    return [line for line in (text or "").split("\n") if line]


def wait_money(page, amount, timeout=120):
    page.wait_for(f"gunnerSummary().money >= {amount}", timeout, 0.25)


KEEP = None


def snap(page, name):
    if KEEP:
        with open(os.path.join(KEEP, name + ".png"), "wb") as f:
            f.write(base64.b64decode(page.send("Page.captureScreenshot", format="png")["data"]))


def buy(page, tries=4):
    """Taps the shop button until the money goes down (the loading transition may still cover
    the level for the first taps, as a player finds)."""
    for _ in range(tries):
        before = summary(page)["money"]
        tap(page, SHOP_WEAPON)
        wait_frames(page, 5)
        if summary(page)["money"] < before:
            return True
        wait_frames(page, 20)
    return False


# -60 dBFS: below it a mix counts as silent.
SILENT_PEAK = 0.001


def audio_after_first_touch(page, figures):
    """The first touch started the browser's audio: the context runs and the mixer has filled the
    device's blocks with the sound of the purchase."""
    page.wait_for("gunnerAudio().state === 'running' && gunnerAudio().samples > 0", 20, 0.1)
    started = page.evaluate("gunnerAudio()")
    wait_frames(page, 30)  # the purchase's sound is about 0.2 s long
    heard = page.evaluate("gunnerAudio()")
    figures["audio"] = heard
    check(heard["state"] == "running" and heard["samples"] > started["samples"],
          f"after the first touch the audio context runs and pulls the mix ({started['samples']:.0f} then "
          f"{heard['samples']:.0f} samples)")
    check(heard["peak"] > SILENT_PEAK, f"the mix for the browser is not silent (peak {heard['peak']:.4f})")


def touch_scenario(page, figures):
    print("1. buy, merge and equip through touches", flush=True)
    # The fixture: the stored record of this first visit, given money for two weapons ($10 and $15),
    # as a player who has played a while has; the page then loads it.
    page.evaluate("gunnerHoldAt(0)")
    time.sleep(1.0)
    record = stored_record(page)
    check(record is not None, "the first visit stored a record in IndexedDB")
    record["Money"] = 100
    page.evaluate(STORE_RECORD % json.dumps(json.dumps(record)))
    events_before = len(stored_analytics(page))
    page.send("Page.reload")
    page.wait_for("window.gunnerReady && window.gunnerReady()", 90)
    page.wait_for("window.gunnerTimes && window.gunnerTimes.levelReady", 90)
    time.sleep(1.0)
    check(summary(page)["money"] == 100, "the stored record was loaded (money 100)")
    wait_frames(page, 30)
    silent = page.evaluate("gunnerAudio()")
    check(silent["state"] == "none" and silent["samples"] == 0,
          f"before the first touch no audio runs ({silent})")
    check(buy(page), "a touch on the shop button bought a weapon")
    audio_after_first_touch(page, figures)
    check(buy(page), "another touch on the shop button bought another weapon")
    wait_frames(page, 30)  # the bought items have landed on their tiles
    snap(page, "bought")
    drag(page, TILE_SECOND, TILE_FIRST)
    wait_frames(page, 30)  # the merged item has grown in
    snap(page, "merged")
    drag(page, TILE_FIRST, GUNNER)
    snap(page, "equipped")
    deadline = time.time() + 10
    record = stored_record(page)
    while time.time() < deadline and (record or {}).get("GunLevel") != 2:
        time.sleep(0.5)
        record = stored_record(page)
    print("  record:", json.dumps(record), flush=True)
    check(record is not None and record.get("GunLevel") == 2,
          f"the record in IndexedDB holds the merged gun equipped (GunLevel {record and record.get('GunLevel')})")
    # The page stayed visible since the reload: the events of this visit reach IndexedDB as the
    # saves do, a frame after they are written, not only when the page is hidden.
    events = stored_analytics(page)
    deadline = time.time() + 10
    while time.time() < deadline and len(events) <= events_before:
        time.sleep(0.5)
        events = stored_analytics(page)
    check(len(events) > events_before,
          f"the analytics of this visit are in IndexedDB while the page is shown ({events_before} -> {len(events)} lines)")


def reload_scenario(page):
    print("2. a reload resumes from the storage", flush=True)
    # Frames stop, so the money stays as the record has it; the last copy to IndexedDB ends.
    page.evaluate("gunnerHoldAt(0)")
    time.sleep(1.5)
    held = summary(page)
    record = stored_record(page)
    check(record is not None and record["Money"] == held["money"], "the stored record has the money the game shows")
    page.send("Page.reload")
    page.wait_for("window.gunnerReady && window.gunnerReady()", 90)
    page.wait_for("window.gunnerTimes && window.gunnerTimes.levelReady", 90)
    resumed = summary(page)
    check(resumed["level"] == held["level"] and resumed["money"] >= held["money"],
          f"level {resumed['level']} and money {resumed['money']} resumed (held {held['level']}, {held['money']})")
    check(stored_record(page).get("GunLevel") == 2, "the equipped gun level resumed")


def corrupt_scenario(page):
    print("3. a corrupt stored record is kept aside and reset", flush=True)
    page.evaluate("gunnerHoldAt(0)")
    time.sleep(1.0)
    page.evaluate(STORE_RECORD % json.dumps('{"Money": 85, "GunLevel": 2, broken'))
    page.send("Page.reload")
    page.wait_for("window.gunnerReady && window.gunnerReady()", 90)
    page.wait_for("window.gunnerTimes && window.gunnerTimes.levelReady", 90)
    time.sleep(1.0)
    fresh = summary(page)
    check(fresh["level"] == 1 and fresh["money"] == 0, f"the game starts afresh (level {fresh['level']}, money {fresh['money']})")
    deadline = time.time() + 10
    names = page.evaluate(STORED_NAMES)
    while time.time() < deadline and not any(".corrupt-" in n for n in names):
        time.sleep(0.5)
        names = page.evaluate(STORED_NAMES)
    kept = [n for n in names if n.startswith("/data/PlayerSave.save.corrupt-")]
    check(len(kept) == 1, f"the corrupt record is kept aside in the storage ({kept})")
    record = stored_record(page)
    check(record is not None and record.get("GunLevel") == 1, "the stored record is a fresh one")


def offline_scenario(page, server):
    print("3b. offline, from the service worker's copy", flush=True)
    page.wait_for("navigator.serviceWorker.controller !== null", 30)
    page.send("Network.enable")
    page.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1, uploadThroughput=-1)
    server.stop()
    page.send("Page.reload")
    page.wait_for("window.gunnerReady && window.gunnerReady()", 90)
    page.wait_for("window.gunnerTimes && window.gunnerTimes.levelReady", 90)
    frames = summary(page)["frames"]
    time.sleep(2)
    after = summary(page)
    check(after["frames"] > frames and after["level"] >= 1, f"the game runs offline ({after['frames']} frames)")
    page.send("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1, uploadThroughput=-1)


def native_summary(gunner, args):
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([gunner, "--headless", "--data-dir", data, *args], capture_output=True, text=True,
                             timeout=600, check=True).stdout
    return json.loads(next(line for line in out.splitlines() if line.startswith("{")))


def bot_scenario(browser, server, gunner, figures):
    print("4. the bot plays level 1 for 60 s of game time", flush=True)
    # Drawn at pixel ratio 1: the check is the game, and the software rasterizer is the cost.
    page = open_page(browser, dict(width=390, height=844, deviceScaleFactor=1, mobile=True))
    fresh_storage(page, server)
    started = time.time()
    navigate(page, server.url(f"?bot=1&seed={SEED}&fps=60&seconds=60"))
    page.wait_for("gunnerSummary().gameSeconds >= 60", 600, 0.5)
    web = summary(page)
    figures["botRunSeconds"] = round(time.time() - started, 1)
    check(web["levelsWon"] >= 1, f"the bot won level 1 ({web['levelsWon']} won, result {web['result']})")
    assets = os.path.join(os.path.dirname(os.path.abspath(server.site)), "pack", "assets")
    # The same game screen as the page's (390 x 844 at ratio 1): the layout is part of the state.
    native = native_summary(gunner, ["--assets", assets, "--bot", "--seed", str(SEED), "--fps", "60", "--seconds", "60",
                                     "--width", "390", "--height", "844"])
    figures["botStateHash"] = {"web": web["stateHash"], "native": native["stateHash"], "frames": web["frames"]}
    figures["botSameStateHash"] = web["stateHash"] == native["stateHash"]
    check(web["frames"] == native["frames"] and web["stateHash"] == native["stateHash"],
          f"the same state hash as the native run after {web['frames']} frames"
          f" (web {web['stateHash']}, native {native['stateHash']} after {native['frames']})")
    page.close()


# The touch script of check 5: a drag to aim, at frames (of 60 per second) and CSS pixels.
AIM_SCRIPT = [(90, "down", (195.0, 420.0)), (100, "move", (260.0, 420.0)), (110, "move", (320.0, 430.0)),
              (120, "up", (320.0, 430.0))]

COMPARE = """(async () => {
  const load = (src) => new Promise((resolve, reject) => { const i = new Image(); i.onload = () => resolve(i); i.onerror = reject; i.src = src; });
  const pixels = async (src) => {
    const image = await load(src), canvas = new OffscreenCanvas(image.width, image.height), g = canvas.getContext("2d");
    g.drawImage(image, 0, 0);
    return { w: image.width, h: image.height, d: g.getImageData(0, 0, image.width, image.height).data };
  };
  const a = await pixels(%s), b = await pixels(%s);
  if (a.w !== b.w || a.h !== b.h) return { sameSize: false, web: [a.w, a.h], native: [b.w, b.h] };
  let far = 0, total = 0;
  const block = 16, bw = Math.floor(a.w / block), bh = Math.floor(a.h / block), sums = new Float64Array(bw * bh);
  for (let y = 0; y < a.h; ++y) for (let x = 0; x < a.w; ++x) {
    const i = (y * a.w + x) * 4;
    const d = Math.max(Math.abs(a.d[i] - b.d[i]), Math.abs(a.d[i + 1] - b.d[i + 1]), Math.abs(a.d[i + 2] - b.d[i + 2]));
    total += d; if (d > 64) ++far;
    const bx = Math.floor(x / block), by = Math.floor(y / block);
    if (bx < bw && by < bh) sums[by * bw + bx] += (a.d[i] - b.d[i]) + (a.d[i + 1] - b.d[i + 1]) + (a.d[i + 2] - b.d[i + 2]);
  }
  let blocks = 0;
  for (const s of sums) if (Math.abs(s) / (block * block * 3) > 24) ++blocks;
  return { sameSize: true, meanDiff: total / (a.w * a.h), farPixels: far / (a.w * a.h), farBlocks: blocks / (bw * bh) };
})()"""


def screenshot_scenario(browser, server, gunner, figures, keep):
    print("5. the frame at 6 s against the native off-screen render", flush=True)
    page = open_page(browser)
    fresh_storage(page, server)
    page.send("Page.navigate", url=server.url(f"?seed={SEED}&fps=60&seconds=6"))
    page.wait_for("window.gunnerReady && window.gunnerReady()", 90)
    height = PHONE["height"] * PHONE["deviceScaleFactor"]
    lines = []
    for frame, kind, point in AIM_SCRIPT:
        page.evaluate(f"gunnerHoldAt({frame})")
        page.wait_for(f"gunnerSummary().frames >= {frame}", 120, 0.02)
        touch(page, {"down": "touchStart", "move": "touchMove", "up": "touchEnd"}[kind], None if kind == "up" else point)
        page.evaluate("gunnerHoldAt(-1)")
        # Applied at the next frame: the native script gives it that frame's time.
        at = (frame + 0.5) / 60
        x, y = point[0] * PHONE["deviceScaleFactor"], height - point[1] * PHONE["deviceScaleFactor"]
        lines.append(f"{at:.6f} up" if kind == "up" else f"{at:.6f} {kind} {x:.1f} {y:.1f}")
    page.wait_for("gunnerSummary().gameSeconds >= 6", 300, 0.2)
    web = summary(page)
    web_png = base64.b64decode(page.send("Page.captureScreenshot", format="png")["data"])
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "aim.txt")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        native_png = os.path.join(work, "native.png")
        # The designer data the site packs (a player's build type, as the site's).
        assets = os.path.join(os.path.dirname(os.path.abspath(server.site)), "pack", "assets")
        native = native_summary(gunner, ["--assets", assets, "--seed", str(SEED), "--fps", "60", "--input", script,
                                         "--screenshot", native_png,
                                         "--shot-at", "6", "--seconds", "6", "--width", "1170", "--height", str(height)])
        native_bytes = open(native_png, "rb").read()
    if keep:
        open(os.path.join(keep, "web-6s.png"), "wb").write(web_png)
        open(os.path.join(keep, "native-6s.png"), "wb").write(native_bytes)
    url = lambda data: json.dumps("data:image/png;base64," + base64.b64encode(data).decode())
    diff = page.evaluate(COMPARE % (url(web_png), url(native_bytes)))
    figures["screenshot"] = diff
    figures["screenshotStateHash"] = {"web": web["stateHash"], "native": native["stateHash"]}
    check(diff.get("sameSize"), f"the frames have the same size ({diff})")
    check(diff["farBlocks"] < 0.01, f"no layout difference: {diff['farBlocks']:.4f} of 16-pixel blocks differ")
    check(diff["farPixels"] < 0.02, f"a small pixel difference: {diff['farPixels']:.4f} of pixels differ much")
    page.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("gunner")
    parser.add_argument("--figures")
    parser.add_argument("--keep", help="a folder for the compared frames")
    args = parser.parse_args()
    figures = {}
    global KEEP
    KEEP = args.keep
    server = Server(args.site)
    browser = cdp.Browser()
    try:
        page = open_page(browser)
        started = time.time()
        navigate(page, server.url(f"?seed={SEED}"))
        times = page.evaluate("window.gunnerTimes")
        figures["firstFrameMs"] = round(times["firstFrame"])
        figures["levelReadyMs"] = round(times["levelReady"])
        print(f"  page open to first frame {times['firstFrame']:.0f} ms, to the level ready {times['levelReady']:.0f} ms"
              f" ({time.time() - started:.1f} s)", flush=True)
        touch_scenario(page, figures)
        reload_scenario(page)
        corrupt_scenario(page)
        offline_scenario(page, server)
        page.close()
        server.start()
        bot_scenario(browser, server, args.gunner, figures)
        screenshot_scenario(browser, server, args.gunner, figures, args.keep)
    except (Failure, TimeoutError) as failure:
        print("FAILED:", failure, flush=True)
        return 1
    finally:
        browser.close()
        server.stop()
        print(json.dumps(figures), flush=True)
        if args.figures:
            with open(args.figures, "w") as f:
                json.dump(figures, f, indent=1)
    print("browser test passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
