#include "platform/GpuWarmUp.hpp"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/Video.hpp"

namespace vxl::platform {
namespace {

// The GLX and GL entry points the warm-up uses, looked up by name so that nothing here goes
// through the engine's own GL dispatch.
struct Glx {
  decltype(&glXChooseFBConfig) chooseFBConfig = nullptr;
  decltype(&glXCreatePbuffer) createPbuffer = nullptr;
  decltype(&glXDestroyPbuffer) destroyPbuffer = nullptr;
  decltype(&glXCreateNewContext) createNewContext = nullptr;
  decltype(&glXDestroyContext) destroyContext = nullptr;
  decltype(&glXMakeContextCurrent) makeContextCurrent = nullptr;
  decltype(&glXGetProcAddressARB) getProcAddress = nullptr;

  bool load(void* library) {
    chooseFBConfig = reinterpret_cast<decltype(chooseFBConfig)>(dlsym(library, "glXChooseFBConfig"));
    createPbuffer = reinterpret_cast<decltype(createPbuffer)>(dlsym(library, "glXCreatePbuffer"));
    destroyPbuffer = reinterpret_cast<decltype(destroyPbuffer)>(dlsym(library, "glXDestroyPbuffer"));
    createNewContext = reinterpret_cast<decltype(createNewContext)>(dlsym(library, "glXCreateNewContext"));
    destroyContext = reinterpret_cast<decltype(destroyContext)>(dlsym(library, "glXDestroyContext"));
    makeContextCurrent = reinterpret_cast<decltype(makeContextCurrent)>(dlsym(library, "glXMakeContextCurrent"));
    getProcAddress = reinterpret_cast<decltype(getProcAddress)>(dlsym(library, "glXGetProcAddressARB"));
    return chooseFBConfig && createPbuffer && destroyPbuffer && createNewContext && destroyContext &&
           makeContextCurrent && getProcAddress;
  }
};

// The warm-up's thread loads the driver, says it is done, and then keeps its context and
// connection until the engine's first frame is presented; letting them go costs milliseconds
// (the driver's screen and threads end), which its own thread spends instead of the start-up.
struct WarmUp {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;      // the driver is loaded and its compiler started, or the warm-up gave up
  // The warm-up's context and connection may go. Written under the mutex (the thread waits on
  // it), read without it by the frame loop's asking again, which then costs nothing.
  std::atomic<bool> released{false};
  bool abandoned = false;  // the process is ending: they are left to it, the driver untouched
  std::atomic<bool> held{false};          // from the start until the thread has let go
  Glx glx;
  Display* display = nullptr;
  GLXPbuffer pbuffer = 0;
  GLXContext context = nullptr;

  // A process that ends without the engine's shutdown waits for the thread, which leaves the
  // driver alone: the driver's own objects may be destroyed by now, and the process gives the
  // connection back anyway.
  ~WarmUp() { stop(true); }

  void stop(bool abandon = false) {
    {
      std::lock_guard lock(mutex);
      released = true;
      abandoned = abandon;
    }
    changed.notify_all();
    if (thread.joinable()) thread.join();
  }
};
WarmUp gWarm;  // the results are the thread's until it says it is done

// Xlib's own answer to a broken connection is to end the process.
int ConnectionLost(Display*) {
  ReportDisplayLost();
  return 0;
}

template <class Function>
Function Proc(const char* name) {
  return reinterpret_cast<Function>(gWarm.glx.getProcAddress(reinterpret_cast<const GLubyte*>(name)));
}

// One program compiled, linked and drawn with: the first compilation starts the GLSL compiler
// and the first draw the code generator, once per process, whichever context asks first.
void CompileAndDraw() {
  using CreateShader = GLuint (*)(GLenum);
  using ShaderSource = void (*)(GLuint, GLsizei, const GLchar* const*, const GLint*);
  using ShaderOp = void (*)(GLuint);
  using CreateProgram = GLuint (*)();
  using Attach = void (*)(GLuint, GLuint);
  using DrawArrays = void (*)(GLenum, GLint, GLsizei);
  using Finish = void (*)();
  const auto createShader = Proc<CreateShader>("glCreateShader");
  const auto shaderSource = Proc<ShaderSource>("glShaderSource");
  const auto compileShader = Proc<ShaderOp>("glCompileShader");
  const auto createProgram = Proc<CreateProgram>("glCreateProgram");
  const auto attachShader = Proc<Attach>("glAttachShader");
  const auto linkProgram = Proc<ShaderOp>("glLinkProgram");
  const auto useProgram = Proc<ShaderOp>("glUseProgram");
  const auto drawArrays = Proc<DrawArrays>("glDrawArrays");
  const auto finish = Proc<Finish>("glFinish");
  if (!createShader || !shaderSource || !compileShader || !createProgram || !attachShader || !linkProgram ||
      !useProgram || !drawArrays || !finish)
    return;
  static const char* const kSources[2] = {
      "#version 330 core\nvoid main() { gl_Position = vec4(float(gl_VertexID & 1), float(gl_VertexID >> 1), 0.0, 1.0); }\n",
      "#version 330 core\nout vec4 color;\nvoid main() { color = vec4(1.0); }\n"};
  const GLuint program = createProgram();
  for (int stage = 0; stage < 2; ++stage) {
    const GLuint shader = createShader(stage == 0 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    shaderSource(shader, 1, &kSources[stage], nullptr);
    compileShader(shader);
    attachShader(program, shader);
  }
  linkProgram(program);
  useProgram(program);
  drawArrays(GL_TRIANGLES, 0, 3);
  finish();
}

// Asking for the screen's frame-buffer configurations makes GLX load the screen's driver; a
// context of its own on a tiny off-screen buffer then compiles and draws once. The library
// handle is kept, so that the driver stays loaded.
void LoadDriver() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  // A server that goes away meanwhile ends the run the engine's way, not Xlib's (exit).
  XSetIOErrorExitHandler(display, [](Display* lost, void*) { ConnectionLost(lost); }, nullptr);
  gWarm.display = display;
  void* library = dlopen("libGLX.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (!library || !gWarm.glx.load(library)) return;
  const int configAttributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
  int count = 0;
  GLXFBConfig* configs = gWarm.glx.chooseFBConfig(display, DefaultScreen(display), configAttributes, &count);
  if (!configs) return;
  if (count > 0) {
    const int size[] = {GLX_PBUFFER_WIDTH, 8, GLX_PBUFFER_HEIGHT, 8, None};
    gWarm.pbuffer = gWarm.glx.createPbuffer(display, configs[0], size);
    if (gWarm.pbuffer)
      gWarm.context = gWarm.glx.createNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
  }
  XFree(configs);
  if (!gWarm.context || !gWarm.glx.makeContextCurrent(display, gWarm.pbuffer, gWarm.pbuffer, gWarm.context)) return;
  CompileAndDraw();
  gWarm.glx.makeContextCurrent(display, None, None, nullptr);
}

void LetGo() {
  if (!gWarm.display) return;
  // A dead server's connection is only forgotten: closing it would write to it.
  if (!DisplayLost()) {
    if (gWarm.context) gWarm.glx.destroyContext(gWarm.display, gWarm.context);
    if (gWarm.pbuffer) gWarm.glx.destroyPbuffer(gWarm.display, gWarm.pbuffer);
    XCloseDisplay(gWarm.display);
  }
  gWarm.display = nullptr;
  gWarm.context = nullptr;
  gWarm.pbuffer = 0;
}

void WarmUpDriver() {
  LoadDriver();
  std::unique_lock lock(gWarm.mutex);
  gWarm.done = true;
  gWarm.changed.notify_all();
  gWarm.changed.wait(lock, [] { return gWarm.released.load(); });
  const bool abandoned = gWarm.abandoned;
  lock.unlock();
  if (!abandoned) LetGo();
  gWarm.held = false;
}

}  // namespace

void StartGpuWarmUp() {
  const char* display = std::getenv("DISPLAY");
  if (gWarm.thread.joinable() || !display || !*display) return;
  XSetIOErrorHandler(ConnectionLost);
  gWarm.done = false;
  gWarm.released = false;
  gWarm.abandoned = false;
  gWarm.held = true;
  try {
    gWarm.thread = std::thread(WarmUpDriver);
  } catch (...) {
    gWarm.held = false;
    // Without the thread the driver loads when the window is made, as it would anyway.
  }
}

void AwaitGpuWarmUp() {
  if (!gWarm.thread.joinable()) return;
  std::unique_lock lock(gWarm.mutex);
  gWarm.changed.wait(lock, [] { return gWarm.done; });
}

void ReleaseGpuWarmUp() {
  if (gWarm.released.load(std::memory_order_relaxed)) return;
  {
    std::lock_guard lock(gWarm.mutex);
    gWarm.released = true;
  }
  gWarm.changed.notify_all();
}

void StopGpuWarmUp() { gWarm.stop(); }

bool GpuWarmUpHeld() { return gWarm.held; }

}  // namespace vxl::platform
