#include "core/System.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/Decoders.hpp"
#include "audio/FFT.hpp"
#include "audio/Sound.hpp"
#include "audio/Wave.hpp"
#include "core/Config.hpp"
#include "core/ExitEvents.hpp"
#include "core/Notifier.hpp"
#include "core/OptionalComponents.hpp"
#include "core/Profiler.hpp"
#include "core/Splash.hpp"
#include "core/VoxilEngine.hpp"
#include "desktop/DesktopComponents.hpp"
#include "font/Font.hpp"
#include "graphics/Graphics.hpp"
#include "graphics/Screen.hpp"
#include "gui/GUI.hpp"
#include "input/Input.hpp"
#include "network/InternetComponent.hpp"
#include "platform/GpuWarmUp.hpp"
#include "platform/UiCalls.hpp"
#include "platform/Video.hpp"
#include "vxl/DateTime.hpp"
#include "vxl/Log.hpp"
#include "vxl/Profiler.hpp"
#include "vxl/System.hpp"
#include "vxl/Window.hpp"
#include "window/MainWindow.hpp"

namespace vxl {
namespace {

constexpr std::int32_t kEngineVersion = 20140501;
constexpr const char* kEngineFolder = "engine";
constexpr const char* kVersionFile = "engine/VoxilVersion";
constexpr const char* kErrorCaption = "Voxil エラー";

// Local date and time as "yyyy/M/d HH:mm:ss".
String LocalTimeText() { return DateTime::Now().format(u"yyyy/M/d HH:mm:ss"); }

// The text is logged, with `detail` on the next line when there is one, before the box waits.
void FailWithBox(const char* text, const std::string& detail = {}) {
  Log(LogLevel::Error, text);
  if (!detail.empty()) Log(LogLevel::Error, detail);
  platform::ShowMessageBox(text, kErrorCaption);
}

void SplashAlpha(int alpha) { VoxilEngine::GetSplash()->setAlpha(0, alpha); }

// The display has gone: the run ends, whatever the exit-event mask lets through, as nothing
// can be shown any more. Nothing may be drawn either: the GL driver would ask the dead server
// for the window's size and make its buffers from whatever came back (at times so large that
// one clear took seconds).
bool DisplayGone() {
  if (platform::GetVideo().displayStillThere()) return false;
  // The loss reaches the game as the window's close request.
  Log(LogLevel::Info, ExitEvents::Describe(ExitEvent::CloseButton));
  return true;
}

}  // namespace

CSystem::CSystem() { ExitEvents::Reset(); }

CSystem::~CSystem() {
  Log(LogLevel::Info, "エンジンを終了しました。");
  Log(LogLevel::Info, LocalTimeText());
}

bool CSystem::checkEngineFolder() {
  std::error_code error;
  if (!std::filesystem::is_directory(kEngineFolder, error)) {
    // Which folder was looked for tells a user who started the program from elsewhere why.
    FailWithBox("engine フォルダがありません。",
                std::filesystem::absolute(kEngineFolder, error).lexically_normal().string());
    return false;
  }
  if (!std::filesystem::exists(kVersionFile, error)) {
    FailWithBox("Voxil Version Validation ファイルがありません。");
    return false;
  }
  unsigned char bytes[4] = {};
  std::ifstream file(kVersionFile, std::ios::binary);
  const bool read = file && file.read(reinterpret_cast<char*>(bytes), 4) && file.gcount() == 4;
  if (!read) {
    // A version that cannot be read is not the right one; say why in the log.
    Log(LogLevel::Error, "engine/VoxilVersion を 4 バイト読み込めませんでした。");
    FailWithBox("engine フォルダのバージョンが異なります。");
    return false;
  }
  const std::uint32_t version = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                (static_cast<std::uint32_t>(bytes[3]) << 24);
  if (static_cast<std::int32_t>(version) != kEngineVersion) {
    FailWithBox("engine フォルダのバージョンが異なります。");
    return false;
  }
  return true;
}

bool CSystem::init() {
  Log(LogLevel::Info, "アプリケーションを開始します。");
  Log(LogLevel::Info, LocalTimeText());
  Log(LogLevel::Info, "エンジンを初期化します。");
  Log(LogLevel::Info, "Voxil Engine version May 2014 v2");

  if (!checkEngineFolder()) return false;
  // Per-thread platform services (COM on the engine's home platform) need no set-up here.

  if (!VoxilEngine::GetConfig()->init()) return false;

  const bool splashWanted = VoxilEngine::GetConfig()->getBool("Window.bDisplaySplash", true);
  m_saveScreenshots = VoxilEngine::GetConfig()->getBool("Window.bSaveScreenshot", false);
  const bool splashShown = splashWanted && VoxilEngine::GetSplash()->init();

  IVoxilWindow* window = VoxilEngine::GetWindow();
  if (!window->init()) {
    Log(LogLevel::Error, "ウィンドウの初期化でエラーが発生しました。");
    return false;
  }

  SplashAlpha(40);
  // Without a splash window there is nothing to look at until the window shows.
  if (!splashShown) window->show();

  SplashAlpha(70);
  if (!VoxilEngine::GetGDIPlus()->init()) {
    Log(LogLevel::Error, "GDI+ の初期化でエラーが発生しました。");
    return false;
  }
  SplashAlpha(100);
  if (!VoxilEngine::GetWave()->init()) {
    Log(LogLevel::Error, "波形編集の初期化でエラーが発生しました。");
    Log(LogLevel::Error, "PC を再起動すれば解決する可能性があります。");
    return false;
  }
  if (!VoxilEngine::GetMP3()->init()) {
    Log(LogLevel::Error, "MP3 デコーダの初期化でエラーが発生しました。");
    Log(LogLevel::Error, "PC を再起動すれば解決する可能性があります。");
    return false;
  }
  SplashAlpha(130);
  if (!VoxilEngine::GetMF()->init())
    Log(LogLevel::Warning,
        "Media Foundation に対応していないため AAC / WMA オーディオファイルを読み込めません。");
  SplashAlpha(160);
  VoxilEngine::GetFFT()->init();

  SplashAlpha(190);
  const NativeWindow handle = window->getHandle();
  VoxilEngine::GetClipboard()->init(handle);
  VoxilEngine::GetDragdrop()->init(handle);
  VoxilEngine::GetDialog()->init(handle);
  VoxilEngine::GetProfiler()->init();

  SplashAlpha(220);
  VoxilEngine::GetInput()->init(handle);

  if (!VoxilEngine::GetSound()->init()) return false;

  SplashAlpha(255);
  const WindowState& state = *window->getState();
  platform::AwaitGpuWarmUp();
  const bool graphicsReady = VoxilEngine::GetGraphics()->init(handle, state, !state.fullscreen.load());
  if (!graphicsReady) return false;

  if (!VoxilEngine::GetFont()->init()) return false;
  if (!VoxilEngine::GetScreen()->init()) return false;
  if (!VoxilEngine::GetGUI()->init()) return false;
  VoxilEngine::GetAsset()->init();

  m_state = Initialised;
  Log(LogLevel::Info, "エンジンの初期化が完了しました。");
  return true;
}

void CSystem::exit() { ExitEvents::RequestExit(); }

void CSystem::reportExitEvent(std::int32_t bits) { ExitEvents::Report(bits); }

void CSystem::closeWindows() {
  VoxilEngine::GetSplash()->close(true);
  VoxilEngine::GetWindow()->destroyWindow();  // logs its own failure
}

bool CSystem::firstUpdate(bool keyWaitMode) {
  IVoxilWindow* window = VoxilEngine::GetWindow();
  // The splash goes before the first frame shows, over a full screen too (the frame must not
  // come up under it), and the window it stood in for comes up in both modes.
  RequestAndWait(Request::CloseSplash);
  window->show();
  m_state = keyWaitMode ? KeyWaiting : Updating;
  if (keyWaitMode) VoxilEngine::GetGraphics()->beginFrame();
  return true;
}

bool CSystem::presentFrame(bool keyWaitMode) {
  // The UI thread sleeps until something happens. While a pad is open it takes a look once a
  // frame anyway, while this one is composed and paced, as SDL reads pads only when it pumps;
  // the cursor is asked for by this thread.
  if (platform::GetVideo().wantsLookEachFrame()) platform::UiCalls::Wake();
  IVoxilGraphics* graphics = VoxilEngine::GetGraphics();
  // The GUI takes this frame's input first, then records its drawing like any other caller.
  // The add-ons draw over the game's frame, under the GUI and the printed text.
  VoxilEngine::GetAddon()->draw();
  VoxilEngine::GetGUI()->step(GUIInput::Current());
  graphics->drawGUI();
  VoxilEngine::GetScreen()->draw(!keyWaitMode);
  if (!graphics->compose()) return false;
  VoxilEngine::GetProfiler()->afterCompose();
  platform::GetVideo().requestCursor();  // answered while this frame is presented and paced
  if (!graphics->present()) return false;
  // The GL warm-up's context keeps the driver's shader compiler up until the first frame has
  // compiled the engine's programs: let go earlier, the compiler would be ended and started again.
  platform::ReleaseGpuWarmUp();
  return true;
}

bool CSystem::update(bool keyWaitMode) {
  if ((m_state == Updating && keyWaitMode) || (m_state == KeyWaiting && !keyWaitMode)) {
    Log(LogLevel::Error, "WaitKey() と System::Update() は同時に使えません。");
    return false;
  }
  if (DisplayGone()) return false;
  if (m_state == Initialised) {
    firstUpdate(keyWaitMode);
  } else if (!presentFrame(keyWaitMode)) {
    return false;
  }

  IVoxilWindow* window = VoxilEngine::GetWindow();
  if (window->getState()->fullscreen.load()) window->confineCursor(true);

  VoxilEngine::GetProfiler()->tick();
  measureFrameTime();
  ++m_frameCount;

  const ExitEvents::Decision decision = ExitEvents::Check(m_exitEventMask);
  m_lastExitEvents = decision.read;
  if (decision.ending) {
    Log(LogLevel::Info, ExitEvents::Describe(decision.ending));
    return false;
  }

  VoxilEngine::GetInternet()->update();
  VoxilEngine::GetAsset()->update();
  if (!window->update()) return false;
  if (!VoxilEngine::GetProfiler()->checkAssetChurn()) return false;
  if (DisplayGone()) return false;  // lost while this frame was presented
  if (!keyWaitMode) VoxilEngine::GetGraphics()->beginFrame();
  if (!VoxilEngine::GetAddon()->update()) return false;
  VoxilEngine::GetKinect()->update();
  VoxilEngine::GetInput()->update();
  if (m_saveScreenshots && Key(KeyCode::Snapshot).clicked()) VoxilEngine::GetScreen()->saveScreenshot(std::nullopt);
  return true;
}

// Taken when the frame has been presented, so that a frame's time includes its wait for the
// display, as the player sees it.
void CSystem::measureFrameTime() {
  const auto now = std::chrono::steady_clock::now();
  if (m_lastUpdate) m_deltaTime = std::chrono::duration<double>(now - *m_lastUpdate).count();
  m_lastUpdate = now;
}

std::unique_ptr<IVoxilSystem> CreateSystem() { return std::make_unique<CSystem>(); }

namespace System {

bool Update() { return VoxilEngine::GetSystem()->update(false); }
void Exit() { VoxilEngine::GetSystem()->exit(); }
void SetExitEventMask(std::int32_t mask) { VoxilEngine::GetSystem()->setExitEventMask(mask); }
std::int32_t LastExitEvents() { return VoxilEngine::GetSystem()->lastExitEvents(); }
std::int32_t FrameCount() { return VoxilEngine::GetSystem()->frameCount(); }
void SetTargetFPS(std::int32_t fps) {
  if (IVoxilGraphics* graphics = VoxilEngine::GetGraphics()) graphics->setTargetFPS(fps < 0 ? -1 : std::min(fps, 1000));
}
std::int32_t TargetFPS() {
  const IVoxilGraphics* graphics = VoxilEngine::GetGraphics();
  return graphics ? graphics->targetFPS() : -1;
}
double DeltaTime() {
  const IVoxilSystem* system = VoxilEngine::GetSystem();
  return system ? system->deltaTime() : 0.0;
}

}  // namespace System
}  // namespace vxl
