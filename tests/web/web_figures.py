"""The web build's figures for the README, measured in headless chromium on this machine:

    web_figures.py SITE_DIR [CPUS]

the site's download size (each file as served, and gzip -9 compressed, as a static host sends
it), the time from page open to the first frame and to the level ready, and the frame rate and
the frame time's 99th percentile of the bot playing 60 s of level 1 on the real clock at the
phone's size (390 x 844 CSS pixels, pixel ratio 3), with chromium pinned to CPUS (default 0,1).
"""
import gzip
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402
import cdp  # noqa: E402


def main():
    site = sys.argv[1]
    cpus = sys.argv[2] if len(sys.argv) > 2 else "0,1"
    files = ["index.html", "gunner.js", "gunner.wasm", "gunner.data", "manifest.webmanifest", "icon.svg", "sw.js"]
    raw = {f: os.path.getsize(os.path.join(site, f)) for f in files}
    packed = {f: len(gzip.compress(open(os.path.join(site, f), "rb").read(), 9)) for f in files}
    figures = {"bytes": sum(raw.values()), "gzipBytes": sum(packed.values()), "files": raw, "gzipFiles": packed}
    server = bt.Server(site)
    browser = cdp.Browser(wrapper=["taskset", "-c", cpus])
    try:
        starts = []
        for _ in range(3):
            page = bt.open_page(browser)
            bt.fresh_storage(page, server)
            bt.navigate(page, server.url("?seed=7"))
            starts.append(page.evaluate("window.gunnerTimes"))
            page.close()
        figures["firstFrameMs"] = sorted(round(t["firstFrame"]) for t in starts)
        figures["levelReadyMs"] = sorted(round(t["levelReady"]) for t in starts)
        page = bt.open_page(browser)
        bt.fresh_storage(page, server)
        bt.navigate(page, server.url("?bot=1&seed=7&seconds=60"))
        page.wait_for("gunnerSummary().gameSeconds >= 60", 900, 1)
        summary = page.evaluate("gunnerSummary()")
        figures["botRun"] = {k: summary.get(k) for k in ("fps", "frameMs", "workMs", "draws", "triangles", "levelsWon",
                                                          "frames", "gameSeconds")}
    finally:
        browser.close()
        server.stop()
    print(json.dumps(figures, indent=1))


if __name__ == "__main__":
    main()
