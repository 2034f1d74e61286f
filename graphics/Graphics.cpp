/*
 * Implements the OpenGL graphics device behind IVoxilGraphics. init creates the GPU wrapper, picks
 * a sample count and builds the rasterizer objects. It then initialises the shader, texture,
 * sprite, mesh, renderer and scene managers in that order, stopping at the first failure. A frame
 * runs beginFrame (clear to the "Main" colour), any mid-frame flush2D calls, compose (replaying
 * the sprite recording), then present, which reads back a requested capture or screenshot before
 * the swap. Mode changes and resizes run their window calls through UiCalls, then resize the GPU
 * targets. Blend, depth, stencil, sampler and layout states go to the sprite renderer's
 * BatchRenderer; only rasterizer presets are cached here.
 */
#include "graphics/Graphics.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "core/Config.hpp"
#include "core/OptionalComponents.hpp"
#include "core/VoxilEngine.hpp"
#include "graphics/Shader.hpp"
#include "graphics/Sprite.hpp"
#include "graphics/Texture.hpp"
#include "gui/GUI.hpp"
#include "platform/UiCalls.hpp"
#include "platform/Video.hpp"
#include "vxl/Graphics.hpp"
#include "vxl/Log.hpp"

namespace vxl {
namespace {

// Refresh rates count as 60 Hz within this distance (exclusive).
constexpr double kRefreshTolerance = 2.0;
// Samples wanted on a hardware device; a software rasteriser gets one.
constexpr std::int32_t kWantedSamples = 4;

using StageClock = std::chrono::steady_clock;

// Elapsed time on the monotonic clock as fractional seconds; callers only use it when stage timing
// is on.
double SecondsSince(StageClock::time_point start) {
  return std::chrono::duration<double>(StageClock::now() - start).count();
}

// A display that does not tell its rate is taken to run at 60 Hz.
double RefreshOf(const platform::DisplayMode& mode) { return mode.refreshHz > 0 ? mode.refreshHz : 60.0; }

}  // namespace

CGLGraphics::CGLGraphics() = default;

CGLGraphics::~CGLGraphics() = default;

// The config enum "D3D11.eDriverType" asks for a software device only when it reads "WARP";
// without a config a hardware device is asked for. A failed GPU init returns false so that init
// shows its message box. A software device is still accepted, with a warning logged unless it is
// the null device.
bool CGLGraphics::createDevice(platform::Video& video, const WindowState& state) {
  IVoxilConfig* config = VoxilEngine::GetConfig();
  const bool softwareWanted = config && config->getEnum("D3D11.eDriverType", "Hardware") == "WARP";
  if (softwareWanted) Log(LogLevel::Info, "D3D_DRIVER_TYPE_WARP デバイスの作成を試みます。");
  Log(LogLevel::Info, "デフォルトのグラフィックスアダプターのグラフィックスデバイスを作成します。");
  m_gpu = platform::CreateGpu(video);
  if (!m_gpu->init(video, state.clientSize.x, state.clientSize.y, softwareWanted)) return false;
  if (!m_gpu->software()) {
    Log(LogLevel::Info, "OpenGL driver type: Hardware ( " + m_gpu->description() + " )");
    return true;
  }
  Log(LogLevel::Info, "OpenGL driver type: Software ( " + m_gpu->description() + " )");
  // Told in the log only: a box that waits for a click would stop an unattended run.
  if (!m_gpu->isNull())
    Log(LogLevel::Warning,
        "GPU が OpenGL 3.3 に対応していないため、ソフトウェアラスタライザーでグラフィックスを処理します。"
        "アプリケーションの動作が遅くなる場合があります。");
  return true;
}

// Clamps the wanted count to the device's maximum, never below 1. A hardware device wanting 4 with
// maxSamples 2 gets 2, and a maxSamples of 0 still gives 1.
void CGLGraphics::chooseMultisampling() {
  const std::int32_t wanted = m_gpu->software() ? 1 : kWantedSamples;
  m_samples = std::max(1, std::min(wanted, m_gpu->maxSamples()));
  // Keeps sampleCount() equal to what the device really draws with.
  if (!m_gpu->setSampleCount(m_samples)) m_samples = 1;  // the device fell back to its own buffers
  Log(LogLevel::Info, "マルチサンプリング: " + std::to_string(m_samples) + " サンプル" +
                          (m_gpu->software() ? " (ソフトウェアラスタライザー)" : ""));
}

// Builds one rasterizer object per preset value 1..4, stored at that index; slot 0 stays empty and
// setRasterizerState never selects it.
bool CGLGraphics::createStateCaches() {
  static constexpr platform::RasterizerState kPresets[5] = {
      {}, {false, false}, {false, true}, {true, false}, {true, true}};
  for (int preset = 1; preset <= 4; ++preset) {
    m_rasterizers[preset] = m_gpu->createRasterizerState(kPresets[preset]);
    if (!m_rasterizers[preset]) return false;
  }
  // Forgetting the cached preset makes the Solid bind below reach the device even if m_rasterizer
  // already said Solid.
  m_rasterizer.reset();
  setRasterizerState(RasterizerPreset::Solid);
  return true;
}

// Needs the "Sprite" vertex program, so it must run after the shader manager's init, as init does.
bool CGLGraphics::createInputLayouts() {
  // Each layout belongs to a vertex program; only the 2D one exists on this platform.
  if (VoxilEngine::GetShader()->getVertexShaderBytecode("Sprite").empty()) return false;
  // Byte offsets into SpriteVertex: position at 0, texcoord at 8, colour at 16, with
  // sizeof(SpriteVertex) as the stride.
  const std::vector<platform::VertexElement> sprite = {
      {0, 2, false, 0},   // POSITION
      {1, 2, false, 8},   // TEXCOORD
      {2, 4, true, 16},   // COLOR
  };
  const platform::LayoutHandle layout = m_gpu->createInputLayout(sprite, sizeof(SpriteVertex));
  if (!layout) return false;
  m_inputLayouts["Sprite"] = layout;
  return true;
}

// The window handle and windowed flag are not used; the window comes from platform::GetVideo().
// Each manager is handed *m_gpu, so the device is created first. A failure returns false and
// leaves the parts already initialised as they are.
bool CGLGraphics::init(NativeWindow, const WindowState& state, bool) {
  platform::Video& video = platform::GetVideo();
  if (!createDevice(video, state)) {
    platform::ShowMessageBox("コンピューターが OpenGL 3.3 に対応していません", "初期化エラー");
    return false;
  }
  m_targetSize = state.clientSize;
  m_displayModes = video.displayModes();  // start-up runs on the UI thread
  chooseMultisampling();
  // A "Main" colour set before init is kept; otherwise this default is stored. Either way it is
  // copied to m_mainClearColor, which beginFrame reads.
  if (!m_clearColors.contains("Main")) m_clearColors["Main"] = ColorF(Color(11, 22, 33, 255));
  m_mainClearColor = m_clearColors["Main"];
  if (!createStateCaches()) return false;

  if (!VoxilEngine::GetShader()->init(*m_gpu)) {
    Log(LogLevel::Fail, "シェーダマネージャーの初期化に失敗しました。");
    return false;
  }
  if (!createInputLayouts()) return false;
  if (!VoxilEngine::GetTexture()->init(*m_gpu)) {
    Log(LogLevel::Fail, "テクスチャマネージャーの初期化に失敗しました。");
    return false;
  }
  if (!VoxilEngine::GetSprite()->init(*m_gpu)) {
    Log(LogLevel::Fail, "スプライトマネージャーの初期化に失敗しました。");
    return false;
  }
  if (!VoxilEngine::GetMesh()->init()) {
    Log(LogLevel::Fail, "メッシュマネージャーの初期化に失敗しました。");
    return false;
  }
  if (!VoxilEngine::GetRenderer()->init()) {
    Log(LogLevel::Fail, "レンダラーマネージャーの初期化に失敗しました。");
    return false;
  }
  if (!VoxilEngine::GetScene()->init(state.clientSize.x, state.clientSize.y)) {
    Log(LogLevel::Fail, "シーンマネージャーの初期化に失敗しました。");
    return false;
  }
  return true;
}

// Keeps modes strictly within 2 Hz of 60, a mode with no rate counting as 60. So 59.94 Hz is kept
// and 58 Hz is dropped, since |58 - 60| = 2 is not below 2.
std::vector<Point> CGLGraphics::getFullscreenResolutions() const {
  std::vector<Point> sizes;
  for (const platform::DisplayMode& mode : m_displayModes) {
    if (std::abs(RefreshOf(mode) - 60.0) >= kRefreshTolerance) continue;
    const Point size(mode.width, mode.height);
    // A size is skipped only when it repeats the last size kept, so equal sizes are merged only
    // where the mode list has them next to each other.
    if (sizes.empty() || !(sizes.back() == size)) sizes.push_back(size);
  }
  return sizes;
}

// Only sizes from the start-up mode list are accepted; any other size returns false without
// touching the window. With 1920x1080 at 59 and 61 Hz, both are 1 Hz off, so the first listed is
// used.
bool CGLGraphics::changeScreenMode(bool fullscreen, std::int32_t width, std::int32_t height) {
  // The mode of that size nearest to 60 Hz; the first of equals wins.
  const platform::DisplayMode* chosen = nullptr;
  for (const platform::DisplayMode& mode : m_displayModes) {
    if (mode.width != width || mode.height != height) continue;
    if (!chosen || std::abs(60.0 - RefreshOf(mode)) < std::abs(60.0 - RefreshOf(*chosen))) chosen = &mode;
  }
  if (!chosen) return false;
  bool switched = false;
  // The lambda captures this copy by reference, not a pointer into m_displayModes.
  const platform::DisplayMode mode = *chosen;
  platform::UiCalls::Call([&] { switched = platform::GetVideo().setFullscreen(fullscreen, mode); });
  if (!switched) {
    // The targets are only rebuilt once the switch has happened: the old ones still draw.
    Log(LogLevel::Fail, "D3D11SwapChain::changeScreenMode : failed : SDL_SetWindowFullscreen()");
    return false;
  }
  // If the targets cannot be rebuilt at the new size, one sample is requested instead, and the
  // mode change still reports success.
  if (!m_gpu->resize(width, height)) {
    m_samples = 1;
    m_gpu->setSampleCount(1);
  }
  m_targetSize = {width, height};
  Log(LogLevel::Info, "解像度を " + std::to_string(width) + "x" + std::to_string(height) +
                          (fullscreen ? "(Fullscreen)" : "(Windowed)") + " に変更しました。");
  return true;
}

// An unchanged size returns true before the size check, and a size such as 0x600 is refused with
// false. A failed multisampled target falls back to one sample and still counts as success.
bool CGLGraphics::resize(std::int32_t width, std::int32_t height) {
  if (m_targetSize == Point(width, height)) return true;
  if (width <= 0 || height <= 0) {
    Log(LogLevel::Fail, "D3D11SwapChain::resizeWindow : failed : invalid size");
    return false;
  }
  // The window's drawable follows its client area; only the size has to be carried over when
  // the window itself is not that size yet.
  platform::UiCalls::Call([&] {
    platform::Video& video = platform::GetVideo();
    const platform::WindowFacts facts = video.snapshot();
    // Setting the size only when it differs means a resize that came from the window itself does
    // not set it again.
    if (facts.clientWidth != width || facts.clientHeight != height) video.setClientSize(width, height);
  });
  if (!m_gpu->resize(width, height)) {
    // No multisampled target of the new size: draw into the window's own buffers instead.
    Log(LogLevel::Fail, "D3D11SwapChain::resizeWindow : failed : multisampled target");
    m_samples = 1;
    m_gpu->setSampleCount(1);
  }
  m_targetSize = {width, height};
  return true;
}

// False before the device exists.
bool CGLGraphics::attachThread() { return m_gpu && m_gpu->attachThisThread(); }

void CGLGraphics::detachThread() {
  if (m_gpu) m_gpu->detachThisThread();
}

// Any name is stored, but only "Main" is used by the frame's clear.
void CGLGraphics::setClearColor(const std::string& name, const ColorF& color) {
  m_clearColors[name] = color;
  if (name == "Main") m_mainClearColor = color;
}

// Does nothing before a device exists. Setting m_frameBegun lets flush2D render into this frame.
void CGLGraphics::beginFrame() {
  if (!m_gpu) return;
  // With timing off, start is a default time point that is never read.
  const auto start = m_timeStages ? StageClock::now() : StageClock::time_point();
  const ColorF& c = m_mainClearColor;
  m_gpu->clear(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a));
  m_frameBegun = true;
  if (m_timeStages) m_stageTimes.clear = SecondsSince(start);
}

// Does nothing, draw included, without a sprite manager. The game's states are pushed before and
// popped after, so whatever draw sets does not outlive it. The transform is scale 1 with no
// translation.
void DrawWithEngineStates(const std::function<void()>& draw) {
  IVoxilSprite* sprite = VoxilEngine::GetSprite();
  if (!sprite) return;
  sprite->pushState();
  sprite->setTransform({1, 1}, {0, 0});
  sprite->setBlendState(BlendState{});
  sprite->setSamplerState(0, SamplerState::Of(Filter::Linear, Address::Wrap));
  sprite->setStencilState(StencilState{});
  sprite->setStencilValue(0);
  draw();
  sprite->popState();
}

void CGLGraphics::drawGUI() {
  DrawWithEngineStates([] { VoxilEngine::GetGUI()->draw(); });
}

// Draws the recording so far into the frame, mid-frame (before a texture it samples changes).
// Before the first frame is begun there is nothing to draw into: what was recorded then waits
// for that frame.
bool CGLGraphics::flush2D() { return !m_frameBegun || VoxilEngine::GetSprite()->render(m_targetSize); }

// Empties pixel texture slots 0 and 1 before the sprite replay, which renders at m_targetSize.
bool CGLGraphics::compose() {
  // No 3D work on this platform: the 2D frame goes straight into "Main".
  const auto start = m_timeStages ? StageClock::now() : StageClock::time_point();
  m_gpu->bindTexture(platform::ShaderStage::Pixel, 0, {});
  m_gpu->bindTexture(platform::ShaderStage::Pixel, 1, {});
  const bool ok = VoxilEngine::GetSprite()->render(m_targetSize);
  if (m_timeStages) m_stageTimes.compose = SecondsSince(start);
  return ok;
}

// With no path an empty string is stored; the frame is still read at present(), but nothing is
// saved.
void CGLGraphics::requestScreenshot(std::optional<String> path) {
  m_screenshotRequested = true;
  m_screenshotPath = path.value_or(String());
}

// A failed or empty read leaves an opaque black image of at least 1x1 and returns false.
bool CGLGraphics::captureScreen() {
  platform::FrameImage frame;
  if (!m_gpu->readFrame(frame) || frame.width <= 0 || frame.height <= 0) {
    Log(LogLevel::Fail, "D3D11SwapChain::captureScreen() : glReadPixels() Failed");
    m_screenImage.resize(std::max(frame.width, 1), std::max(frame.height, 1), Color(0, 0, 0, 255));
    return false;
  }
  m_screenImage.resize(frame.width, frame.height);
  // Copies the RGBA bytes as they are into the image. Alpha is then forced to 255, so a saved
  // screenshot is opaque whatever the back buffer's alpha was.
  std::memcpy(m_screenImage.data(), frame.rgba.data(), frame.rgba.size());
  for (Color& c : m_screenImage) c.a = 255;
  return true;
}

bool CGLGraphics::present() {
  // What the swap shows is read before it: after it the back buffer's contents are undefined.
  if (m_captureRequested) {
    m_captureRequested = false;
    m_hasCapture = m_gpu->readFrame(m_capture);
  }
  // A failed capture leaves a black image: saving it would pass it off as the frame.
  bool screenshot = m_screenshotRequested;
  if (screenshot) {
    m_screenshotRequested = false;
    screenshot = captureScreen();
  }
  const auto start = m_timeStages ? StageClock::now() : StageClock::time_point();
  const bool presented = m_gpu->present();
  // Cleared even when the swap fails, so flush2D stops rendering until the next beginFrame.
  m_frameBegun = false;
  if (m_timeStages) m_stageTimes.present = SecondsSince(start);
  if (!presented) {
    Log(LogLevel::Error, "D3D11SwapChain::present() : SDL_GL_SwapWindow() Failed");
    return false;
  }
  // Saved only after a successful swap, and only when a path was given.
  if (screenshot && !m_screenImage.isEmpty() && !m_screenshotPath.empty()) m_screenImage.save(m_screenshotPath);
  return true;
}

// Moves the frame out and resets m_capture, so a second call returns false until another
// captureNextFrame and present.
bool CGLGraphics::takeCapturedFrame(platform::FrameImage& out) {
  if (!m_hasCapture) return false;
  out = std::move(m_capture);
  m_capture = {};
  m_hasCapture = false;
  return true;
}

std::string CGLGraphics::deviceDescription() const { return m_gpu ? m_gpu->description() : std::string(); }

void CGLGraphics::setPresentPacing(bool paced) {
  // The device takes the opposite flag: paced true means unpaced false.
  if (m_gpu) m_gpu->setUnpaced(!paced);
}

void CGLGraphics::setTargetFPS(std::int32_t framesPerSecond) {
  m_targetFPS = framesPerSecond;
  // The rate and vsync are always sent together, so each setter passes the other's current value.
  if (m_gpu) m_gpu->setFrameRate(m_targetFPS, m_vsync);
}

void CGLGraphics::setVSync(bool on) {
  m_vsync = on;
  if (m_gpu) m_gpu->setFrameRate(m_targetFPS, m_vsync);
}

// ---- Device states: the 2D renderer's binder holds what is bound ----

namespace {
// Null without a sprite manager; each setter below then does nothing.
BatchRenderer* Binder() {
  CGLSprite* sprite = EngineSprite();
  return sprite ? &sprite->renderer() : nullptr;
}
}  // namespace

void CGLGraphics::setBlendState(const BlendState& state) {
  if (BatchRenderer* binder = Binder()) binder->bindBlend(state);
}

void CGLGraphics::setDepthState(const DepthState& state) {
  if (BatchRenderer* binder = Binder()) binder->bindDepth(state);
}

void CGLGraphics::setStencilState(const StencilState& state) {
  if (BatchRenderer* binder = Binder()) binder->bindStencil(state);
}

void CGLGraphics::setStencilValue(std::uint8_t value) {
  if (BatchRenderer* binder = Binder()) binder->bindStencilValue(value);
}

void CGLGraphics::setVertexSamplerState(std::uint32_t slot, const SamplerState& state) {
  if (BatchRenderer* binder = Binder()) binder->bindSampler(platform::ShaderStage::Vertex, slot, state);
}

void CGLGraphics::setSamplerState(std::uint32_t slot, const SamplerState& state) {
  if (BatchRenderer* binder = Binder()) binder->bindSampler(platform::ShaderStage::Pixel, slot, state);
}

void CGLGraphics::setInputLayout(platform::LayoutHandle layout, platform::BufferHandle vertexBuffer,
                                 platform::BufferHandle indexBuffer) {
  if (BatchRenderer* binder = Binder()) binder->bindLayout(layout, vertexBuffer, indexBuffer);
}

void CGLGraphics::setRasterizerState(RasterizerPreset preset) {
  const auto index = static_cast<std::int32_t>(preset);
  // Values outside 1..4 and a repeat of the current preset bind nothing.
  if (index < 1 || index > 4 || preset == m_rasterizer) return;
  m_rasterizer = preset;
  m_gpu->bindRasterizerState(m_rasterizers[index]);
}

platform::LayoutHandle CGLGraphics::inputLayout(const std::string& name) const {
  auto it = m_inputLayouts.find(name);
  // An unknown name gives an empty handle.
  return it == m_inputLayouts.end() ? platform::LayoutHandle{} : it->second;
}

std::unique_ptr<IVoxilGraphics> CreateGraphics() { return std::make_unique<CGLGraphics>(); }

// ---- The game's calls ----

void Graphics::SetVSync(bool on) {
  // Does nothing before the engine has a graphics device.
  if (IVoxilGraphics* graphics = VoxilEngine::GetGraphics()) graphics->setVSync(on);
}

void Graphics::SetBackground(Color color) {
  // Stored under "Main", so the new colour is used from the next beginFrame.
  if (IVoxilGraphics* graphics = VoxilEngine::GetGraphics()) graphics->setClearColor("Main", ColorF(color));
}

}  // namespace vxl
