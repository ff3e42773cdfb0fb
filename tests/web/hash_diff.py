"""Where the web build's run drifts from the native one: plays the same bot run (seed, 60 frames a
second on the virtual clock) natively and in headless chromium with --hash-trace, finds the first
frame whose state hash differs, then plays both again with that frame's changes traced and prints
the first change that differs (the object, the kind of change and the values, as bits).

    hash_diff.py SITE_DIR NATIVE_GUNNER [--seed N] [--seconds S] [--frame F]

--frame skips the search and traces that frame. Exits 0 when every frame's hash (or, with
--frame, every change of that frame) is the same, 1 when they differ (after printing where),
2 when a run failed.
"""
import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402
import cdp  # noqa: E402


def native_trace(gunner, assets, seed, seconds, frames):
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([gunner, "--headless", "--data-dir", data, "--assets", assets, "--bot", "--seed", str(seed),
                              "--fps", "60", "--seconds", str(seconds), "--width", "390", "--height", "844",
                              "--hash-trace", frames],
                             capture_output=True, text=True, timeout=900)
    if run.returncode != 0:
        raise RuntimeError(f"the native run failed ({run.returncode}): {run.stderr[-400:]}")
    return [line for line in run.stderr.splitlines() if line.startswith(("hash ", "change "))]


def web_trace(browser, server, seed, seconds, frames):
    page = browser_test.open_page(browser, dict(width=390, height=844, deviceScaleFactor=1, mobile=True))
    browser_test.fresh_storage(page, server)
    browser_test.navigate(page, server.url(f"?bot=1&seed={seed}&fps=60&seconds={seconds}&hashTrace={frames}"))
    page.wait_for(f"gunnerSummary().gameSeconds >= {seconds}", 900, 0.5)
    count = page.evaluate("window.gunnerHashTrace.length")
    lines, chunk = [], 20000
    for start in range(0, count, chunk):
        lines += page.evaluate(f"window.gunnerHashTrace.slice({start}, {start + chunk}).join('\\n')").split("\n")
    page.close()
    if lines and lines[-1] == "truncated":
        print("  the page's trace was cut at its cap: ask for fewer frames of changes", flush=True)
    return lines


def hashes(lines):
    return {int(f[1]): (f[2], f[3]) for f in (line.split() for line in lines if line.startswith("hash "))}


def first_difference(native, web):
    for frame in sorted(set(native) & set(web)):
        if native[frame] != web[frame]:
            return frame
    return None


def changes_of(lines):
    return [line for line in lines if line.startswith("change ")]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("gunner")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--frame", type=int)
    parser.add_argument("--context", type=int, default=3, help="lines shown around the first differing change")
    args = parser.parse_args()
    assets = os.path.join(os.path.dirname(os.path.abspath(args.site)), "pack", "assets")
    server = browser_test.Server(args.site)
    browser = cdp.Browser()
    try:
        frame = args.frame
        if frame is None:
            native = hashes(native_trace(args.gunner, assets, args.seed, args.seconds, "0:0"))
            web = hashes(web_trace(browser, server, args.seed, args.seconds, "0:0"))
            frame = first_difference(native, web)
            compared = len(set(native) & set(web))
            if frame is None:
                print(f"seed {args.seed}: the same state hash in all {compared} frames "
                      f"(last {web[max(web)][0] if web else '-'})")
                return 0
            print(f"seed {args.seed}: the first frame that differs is {frame} of {compared}"
                  f" (native {native[frame][0]} changes {native[frame][1]}, web {web[frame][0]} changes {web[frame][1]})")
            if native[frame][1] == web[frame][1]:
                print("  the scene changes are the same: the player record differs")
        seconds = min(args.seconds, frame / 60 + 0.5)
        native = changes_of(native_trace(args.gunner, assets, args.seed, seconds, f"{frame}:{frame}"))
        web = changes_of(web_trace(browser, server, args.seed, seconds, f"{frame}:{frame}"))
        for i, (a, b) in enumerate(zip(native, web)):
            if a != b:
                print(f"frame {frame}: change {i + 1} of {len(native)} (native) / {len(web)} (web) differs")
                for j in range(max(0, i - args.context), min(len(native), len(web), i + args.context + 1)):
                    mark = "*" if native[j] != web[j] else " "
                    print(f" {mark} native {native[j]}\n {mark} web    {web[j]}")
                return 1
        print(f"frame {frame}: the first {min(len(native), len(web))} changes are the same"
              f" ({len(native)} native, {len(web)} web)")
        return 0 if len(native) == len(web) else 1
    except (RuntimeError, TimeoutError) as failure:
        print("FAILED:", failure)
        return 2
    finally:
        browser.close()
        server.stop()


if __name__ == "__main__":
    sys.exit(main())
