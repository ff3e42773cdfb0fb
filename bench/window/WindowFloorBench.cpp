// What the window's renderer can fill at a size with no game at all: the floor under the
// window's frame time. Opens a window of W x H as the game does (OpenGL 3.3 core, depth 24,
// double-buffered, no vsync) and, for each case, draws frames for SECONDS: only a clear of colour
// and depth; a clear and one opaque quad over the whole window (a ground); that plus one blended
// quad over the whole window (a screen overlay). The work of a frame is the draw and the swap,
// finished (glFinish), as the game's "workMs" counts its render. Prints per case the work's
// median and 99th percentile in milliseconds as one JSON line.
//
//   bench_window_floor [W H [SECONDS [paced]]]       defaults: 1080 2340 5, back to back
//
// Back to back, each frame follows the last at once, with the caches and the renderer's threads
// warm. `paced` starts a frame every 1/60 s and sleeps in between, as the game does: the frame
// then starts cold, as the game's frames do.
//
// Under Mesa's software renderer, LP_NUM_THREADS and the process's cores set what it can use, e.g.
//   LP_NUM_THREADS=2 taskset -c 12,13 xvfb-run -a -s "-screen 0 1200x2400x24" bench_window_floor

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

GLuint Compile(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
  return values[index];
}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 1080;
  const int height = argc > 2 ? std::atoi(argv[2]) : 2340;
  const double seconds = argc > 3 ? std::atof(argv[3]) : 5;
  const bool paced = argc > 4 && std::strcmp(argv[4], "paced") == 0;
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || !(seconds > 0 && seconds <= 600) ||
      (argc > 4 && !paced)) {
    std::fprintf(stderr, "bench_window_floor: W and H in 1..16384, SECONDS in (0, 600], then nothing or \"paced\"\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_window_floor: no display (%s)\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bench_window_floor: no OpenGL 3.3 core window (%s)\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);

  const GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER,
                                  "#version 330 core\nlayout(location = 0) in vec2 p; uniform float z;\n"
                                  "void main() { gl_Position = vec4(p, z, 1.0); }\n"));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER,
                                  "#version 330 core\nuniform vec4 color; out vec4 o;\nvoid main() { o = color; }\n"));
  glLinkProgram(program);
  glUseProgram(program);
  GLuint vao = 0, buffer = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  const GLint colorAt = glGetUniformLocation(program, "color");
  const GLint zAt = glGetUniformLocation(program, "z");

  int drawableWidth = 0, drawableHeight = 0;
  SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
  std::printf("{\"size\":[%d,%d],\"paced\":%s", drawableWidth, drawableHeight, paced ? "true" : "false");
  const char* names[] = {"clear", "clear + ground", "clear + ground + overlay"};
  for (int quads = 0; quads < 3; ++quads) {
    std::vector<double> work;
    work.reserve(static_cast<size_t>(seconds * 1000));
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
      }
      if (paced) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
      }
      const auto begin = std::chrono::steady_clock::now();
      glViewport(0, 0, drawableWidth, drawableHeight);
      glClearColor(0.1f, 0.1f, 0.15f, 1);
      glEnable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      if (quads >= 1) {
        glUniform4f(colorAt, 0.3f, 0.5f, 0.3f, 1);
        glUniform1f(zAt, 0.5f);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
      }
      if (quads >= 2) {
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUniform4f(colorAt, 0, 0, 0, 0.4f);
        glUniform1f(zAt, 0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
      }
      SDL_GL_SwapWindow(window);
      glFinish();
      work.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    // The first frames warm the renderer up; they are left out.
    if (work.size() > 10) work.erase(work.begin(), work.begin() + 10);
    std::printf(",\"%s\":{\"frames\":%zu,\"workMs\":{\"median\":%.2f,\"p99\":%.2f}}", names[quads], work.size(),
                Percentile(work, 0.5), Percentile(work, 0.99));
  }
  std::printf("}\n");
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
