"""What headless chromium's software WebGL 2 (SwiftShader) can fill at the phone's size, with no
game at all: the floor under the web build's frame rate.

    webgl_floor.py [CPUS] [SECONDS]        defaults: 0,1 and 10

Opens a page of its own at 390 x 844 CSS pixels, pixel ratio 3 (a 1170 x 2532 canvas), pinned to
CPUS, and for each case draws every animation frame for SECONDS on the real clock: only a clear of
colour and depth; a clear and one opaque quad over the whole canvas (a ground); and that plus one
blended quad over the whole canvas (a screen overlay). Prints frames per second and the frame
time's median and 99th percentile per case as JSON.
"""
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser_test as bt  # noqa: E402
import cdp  # noqa: E402

PAGE = """<!doctype html><html><head><meta name="viewport" content="width=device-width,initial-scale=1">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{width:100vw;height:100vh;display:block}</style>
</head><body><canvas id="c"></canvas><script>
const canvas = document.getElementById('c');
canvas.width = Math.round(innerWidth * devicePixelRatio);
canvas.height = Math.round(innerHeight * devicePixelRatio);
const gl = canvas.getContext('webgl2', {antialias: false, depth: true, preserveDrawingBuffer: false});
function shader(type, src) { const s = gl.createShader(type); gl.shaderSource(s, src); gl.compileShader(s); return s; }
const program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER, `#version 300 es
in vec2 p; uniform float z; void main() { gl_Position = vec4(p, z, 1.0); }`));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER, `#version 300 es
precision mediump float; uniform vec4 color; out vec4 o; void main() { o = color; }`));
gl.linkProgram(program);
gl.useProgram(program);
const buffer = gl.createBuffer();
gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
const colorAt = gl.getUniformLocation(program, 'color'), zAt = gl.getUniformLocation(program, 'z');
window.floorRun = (quads, seconds) => new Promise(done => {
  const times = [];
  let last = 0, start = 0;
  function frame(now) {
    if (!start) start = now; else times.push(now - last);
    last = now;
    gl.viewport(0, 0, canvas.width, canvas.height);
    gl.clearColor(0.1, 0.1, 0.15, 1);
    gl.enable(gl.DEPTH_TEST);
    gl.disable(gl.BLEND);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    if (quads >= 1) { gl.uniform4f(colorAt, 0.3, 0.5, 0.3, 1); gl.uniform1f(zAt, 0.5); gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4); }
    if (quads >= 2) {
      gl.disable(gl.DEPTH_TEST); gl.enable(gl.BLEND); gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
      gl.uniform4f(colorAt, 0, 0, 0, 0.4); gl.uniform1f(zAt, 0); gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    }
    if (now - start < seconds * 1000) { requestAnimationFrame(frame); return; }
    times.sort((a, b) => a - b);
    const q = f => Math.round(times[Math.min(times.length - 1, Math.floor(f * times.length))] * 100) / 100;
    done({fps: Math.round(times.length / ((now - start) / 1000) * 10) / 10, frameMs: {median: q(0.5), p99: q(0.99)},
          canvas: [canvas.width, canvas.height]});
  }
  requestAnimationFrame(frame);
});
</script></body></html>"""


def main():
    cpus = sys.argv[1] if len(sys.argv) > 1 else "0,1"
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    site = tempfile.mkdtemp(prefix="webgl-floor-")
    with open(os.path.join(site, "index.html"), "w") as f:
        f.write(PAGE)
    server = bt.Server(site)
    browser = cdp.Browser(wrapper=["taskset", "-c", cpus])
    results = {}
    try:
        page = bt.open_page(browser)
        page.send("Page.navigate", url=server.url())
        page.wait_for("typeof window.floorRun === 'function'", 30)
        for quads, name in ((0, "clear"), (1, "clear + ground"), (2, "clear + ground + overlay")):
            results[name] = page.evaluate(f"floorRun({quads}, {seconds})")
    finally:
        browser.close()
        server.stop()
    print(json.dumps(results, indent=1))


if __name__ == "__main__":
    main()
