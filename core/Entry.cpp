// The process entry: start-up, the two threads, and shutdown.
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <locale>
#include <memory>
#include <stdexcept>

#include "core/Logger.hpp"
#include "core/Notifier.hpp"
#include "core/System.hpp"
#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "platform/GpuWarmUp.hpp"
#include "platform/Thread.hpp"
#include "platform/UiCalls.hpp"
#include "platform/Video.hpp"
#include "vxl/Log.hpp"
#include "vxl/System.hpp"
#include "window/WindowProc.hpp"

namespace vxl {
namespace {

constexpr int kEndOfDisplayPasses = 16;
// After a signal or a lost display, the run has this long to end by itself. Ending the normal
// way takes a few tenths of a second, more on a busy machine; a display lost in the middle of
// a frame can keep the GL driver busy for seconds with a window size it never got. Only a run
// that is really stuck is ended from outside, without its log.
constexpr int kStopGraceMs = 5000;
// The UI thread's longest sleep with a display connection to wait on; without one (before the
// window exists) it looks again after this short while.
constexpr int kIdleWaitMs = 100;
constexpr int kPollingWaitMs = 1;
constexpr const char* kStartupCaption = "Voxil 初期化エラー";
constexpr const char* kRule = "<hr width=\"76%\">";

std::atomic<bool> gRunning{false};

// A game may end the process itself, with exit() from Main. The engine's threads still run then
// (the UI thread on the display connection, the sound device's), and the objects with static
// storage cannot be destroyed under them: the process ends at once with the game's code, its
// output and the log written out. Runs before those objects' destructors (registered after them).
void EndTheRunningProcess(int status, void*) {
  if (!gRunning.exchange(false)) return;  // not during a run: the usual exit
  Log(LogLevel::Info, "exit() が呼ばれたため、プロセスを終了します。");
  if (IVoxilLogger* logger = VoxilEngine::GetLogger()) logger->flush();
  std::fflush(nullptr);
  _exit(status);
}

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

// Takes at most one window event and hands it to the window procedure.
platform::PumpResult TakeOneWindowEvent() {
  platform::Event event;
  const platform::PumpResult result = platform::GetVideo().pumpOne(event);
  if (result == platform::PumpResult::Event) WindowProcedure(event);
  return result;
}

// A signal or a lost display reaches the game as the window's close request.
void TakeStopRequest() {
  const platform::StopRequest request = platform::TakeStopRequest();
  if (request == platform::StopRequest::Nothing) return;
  if (request == platform::StopRequest::DisplayLost)
    Log(LogLevel::Error, "ディスプレイとの接続が切れました。アプリケーションを終了します。");
  else
    Log(LogLevel::Info, "終了シグナルを受け取りました。");
  platform::Event close;
  close.kind = platform::EventKind::Close;
  WindowProcedure(close);
}

void MainThread(void (*mainFunction)()) {
  IVoxilGraphics* graphics = VoxilEngine::GetGraphics();
  graphics->attachThread();
  Log(LogLevel::Info, "メインスレッドを開始しました");
  WriteRaw(kRule);
  mainFunction();
  graphics->detachThread();
}

// Everything the start-up took is given back, so that the process can run the engine again.
int FailStartup(std::unique_ptr<VoxilEngine>& engine, const char* logText) {
  platform::StopGpuWarmUp();
  Log(LogLevel::Error, logText);
  platform::ShowMessageBox("エンジンの初期化に失敗しました。詳細は生成されたログファイルを確認してください。",
                           kStartupCaption);
  platform::UiCalls::StopServing();
  engine.reset();
  platform::ReleaseVideo();  // and the window with it
  platform::StopWatchingStopRequests();
  return -1;
}

// Serves the window until the main thread has ended (or the quit request arrives). Waiting
// events are handed over back to back; when there is nothing to do the loop sleeps until the
// display connection has something to read or it is woken: by a call or a request for it, a
// stop signal, the main thread's end, or each presented frame while a pad is open (SDL reads
// pads only when it pumps).
void RunUiLoop(const platform::Thread& mainThread) {
  platform::Video& video = platform::GetVideo();
  for (;;) {
    ServeRequestBox();
    platform::UiCalls::Serve();
    TakeStopRequest();
    const bool running = mainThread.running();
    const platform::PumpResult pumped = TakeOneWindowEvent();
    if (pumped == platform::PumpResult::Quit || !running) break;
    if (pumped != platform::PumpResult::Empty || video.eventsWaiting()) continue;
    const int descriptor = video.eventDescriptor();
    platform::UiCalls::WaitForWork(descriptor >= 0 ? kIdleWaitMs : kPollingWaitMs, descriptor);
  }
  platform::UiCalls::StopServing();
}

void EndDisplay() {
  VoxilEngine::GetSystem()->closeWindows();
  Log(LogLevel::Info, "ウィンドウメッセージの終了を待機中です。");
  for (int pass = 0; pass < kEndOfDisplayPasses; ++pass) {
    if (TakeOneWindowEvent() == platform::PumpResult::Quit) break;
    Log(LogLevel::Info, ".");
  }
  Log(LogLevel::Info, "ウィンドウ表示を終了しました。");
}

}  // namespace

int RunEngine(void (*mainFunction)()) {
  static const int exitHandler [[maybe_unused]] = on_exit(EndTheRunningProcess, nullptr);
  struct Run {
    Run() { gRunning = true; }
    ~Run() { gRunning = false; }
  } run;
  InstallLocale();
  platform::UiCalls::BindToThisThread();
  // Without a display the window cannot be created and the start-up fails on it, with the
  // window's message: there is no invisible run.
  platform::StartGpuWarmUp();
  const bool videoReady = platform::SelectVideo();
  platform::WatchStopRequests(kStopGraceMs);

  auto engine = std::make_unique<VoxilEngine>();
  VoxilEngine::GetLogger()->init();
  if (videoReady)
    Log(LogLevel::Info, "Video driver: " + platform::GetVideo().driver());
  else
    Log(LogLevel::Error, "Video driver: none (no display could be opened)");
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
  platform::StopGpuWarmUp();
  graphics->attachThread();
  EndDisplay();
  engine.reset();
  platform::ReleaseVideo();
  platform::StopWatchingStopRequests();
  return 0;
}

}  // namespace vxl
