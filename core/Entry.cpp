// The process entry: start-up, the two threads, and shutdown.
#include <clocale>
#include <locale>
#include <stdexcept>
#include <memory>

#include "core/Logger.hpp"
#include "core/Notifier.hpp"
#include "core/System.hpp"
#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "platform/Thread.hpp"
#include "platform/UiCalls.hpp"
#include "platform/Video.hpp"
#include "vxl/Log.hpp"
#include "vxl/System.hpp"
#include "window/WindowProc.hpp"

namespace vxl {
namespace {

constexpr int kEndOfDisplayPasses = 16;
constexpr const char* kStartupCaption = "Voxil 初期化エラー";
constexpr const char* kRule = "<hr width=\"76%\">";

// Japanese text conventions, with "C" number formatting so that files read and write numbers
// the same everywhere.
void InstallLocale() {
  for (const char* name : {"ja_JP.UTF-8", "ja_JP.utf8", "C.UTF-8"}) {
    try {
      std::locale::global(std::locale(std::locale(name), std::locale::classic(), std::locale::numeric));
      std::setlocale(LC_ALL, name);
      std::setlocale(LC_NUMERIC, "C");
      return;
    } catch (const std::runtime_error&) {
    }
  }
}

void WriteRaw(const char* html) {
  if (IVoxilLogger* logger = VoxilEngine::GetLogger()) logger->writeRaw(Utf8ToString(html));
}

// Takes at most one window event and hands it to the window procedure. False when it took the
// quit request.
bool TakeOneWindowEvent() {
  platform::Event event;
  switch (platform::GetVideo().pumpOne(event)) {
    case platform::PumpResult::Quit:
      return false;
    case platform::PumpResult::Event:
      WindowProcedure(event);
      return true;
    case platform::PumpResult::Empty:
      return true;
  }
  return true;
}

void MainThread(void (*mainFunction)()) {
  IVoxilGraphics* graphics = VoxilEngine::GetGraphics();
  graphics->attachThread();
  Log(LogLevel::Info, "メインスレッドを開始しました");
  WriteRaw(kRule);
  mainFunction();
  graphics->detachThread();
}

int FailStartup(std::unique_ptr<VoxilEngine>& engine, const char* logText) {
  Log(LogLevel::Error, logText);
  platform::ShowMessageBox("エンジンの初期化に失敗しました。詳細は生成されたログファイルを確認してください。",
                           kStartupCaption);
  engine.reset();
  return -1;
}

// Serves the window until the main thread has ended (or the quit request arrives).
void RunUiLoop(const platform::Thread& mainThread) {
  for (;;) {
    ServeRequestBox();
    platform::UiCalls::Serve();
    const bool running = mainThread.running();
    if (!TakeOneWindowEvent() || !running) break;
    platform::UiCalls::WaitForWork(1);
  }
  platform::UiCalls::StopServing();
}

void EndDisplay() {
  VoxilEngine::GetSystem()->closeWindows();
  Log(LogLevel::Info, "ウィンドウメッセージの終了を待機中です。");
  for (int pass = 0; pass < kEndOfDisplayPasses; ++pass) {
    if (!TakeOneWindowEvent()) break;
    Log(LogLevel::Info, ".");
  }
  Log(LogLevel::Info, "ウィンドウ表示を終了しました。");
}

}  // namespace

int RunEngine(void (*mainFunction)()) {
  InstallLocale();
  platform::UiCalls::BindToThisThread();
  platform::SelectVideo();

  auto engine = std::make_unique<VoxilEngine>();
  VoxilEngine::GetLogger()->init();
  if (!VoxilEngine::GetSystem()->init())
    return FailStartup(engine, "エンジンの初期化に失敗したため、アプリケーションを終了します。");

  // The GPU context moves to the main thread for the run and comes back for shutdown.
  IVoxilGraphics* graphics = VoxilEngine::GetGraphics();
  graphics->detachThread();
  platform::Thread mainThread;
  if (!mainThread.start([mainFunction] { MainThread(mainFunction); })) {
    graphics->attachThread();
    return FailStartup(engine, "メインスレッドの作成に失敗したため、アプリケーションを終了します。");
  }

  RunUiLoop(mainThread);
  WriteRaw(kRule);
  Log(LogLevel::Info, "メインスレッドを終了しました");

  mainThread.join();  // it has returned already; this only releases it
  graphics->attachThread();
  EndDisplay();
  engine.reset();
  platform::ReleaseVideo();
  return 0;
}

}  // namespace vxl
