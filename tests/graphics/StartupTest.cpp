// The graphics start-up with broken run-time files: the shader lists and programs and the
// circle picture. Each failure is logged with its own text and ends the start-up cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/VoxilEngine.hpp"
#include "graphics/Shader.hpp"
#include "graphics/Graphics.hpp"
#include "graphics/Sprite.hpp"
#include "support/EngineHarness.hpp"
#include "support/Files.hpp"
#include "support/Process.hpp"
#include "support/RunFolder.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/System.hpp"

namespace vxl {
namespace {

namespace fs = std::filesystem;

// Scans only the top level of the run folder and returns the bytes of the first entry whose path
// ends in "_log.html". With no such file it returns an empty string, so the later searches simply
// fail with npos instead of throwing.
std::string LogOf(const test::RunFolder& folder) {
  for (const auto& entry : fs::directory_iterator(folder.path()))
    if (entry.path().string().ends_with("_log.html")) return test::ReadBytes(entry.path());
  return {};
}

// The two configs differ only in bPreloadShader. PipelineResolution tells them apart by pointer,
// not by content, so the loop there must pass these very objects.
const char* kPreload = "[D3D11]\neDriverType = Hardware\nbPreloadShader = true\n";
const char* kLazy = "[D3D11]\neDriverType = Hardware\nbPreloadShader = false\n";

// Each case damages a fresh run folder through breakIt before the probe starts. Every text in
// logged is searched for on its own, so their order in the log is not checked, and log lines that
// are not listed are not checked either.
struct BrokenCase {
  const char* name;
  std::function<void(const test::RunFolder&)> breakIt;
  std::vector<std::string> logged;
};

std::vector<BrokenCase> BrokenCases() {
  return {
      {"MissingList", [](const test::RunFolder& f) { fs::remove(f.engine() / "shaders/gl/VS.VOXIL"); },
       {"シェーダマネージャーの初期化に失敗しました。"}},
      {"MissingPixelShaderFile", [](const test::RunFolder& f) { fs::remove(f.engine() / "shaders/gl/Font.ps"); },
       {"ピクセルシェーダファイル: engine/shaders/gl/Font.ps がありません。",
        "シェーダマネージャーの初期化に失敗しました。"}},
      {"EmptyVertexShaderFile",
       [](const test::RunFolder& f) { test::WriteBytes(f.engine() / "shaders/gl/Shape.vs", ""); },
       {"頂点シェーダファイル: engine/shaders/gl/Shape.vs はサイズが 0 です。"}},
      {"PreloadedShaderThatDoesNotCompile",
       [](const test::RunFolder& f) {
         // The preload config is written first so that the broken Sprite.ps is compiled during
         // start-up. Under the lazy config the same file fails only at first use, as LazyShaders
         // shows.
         test::WriteBytes(f.engine() / "config.ini", kPreload);
         test::WriteBytes(f.engine() / "shaders/gl/Sprite.ps", "#version 330 core\nthis is not GLSL\n");
       },
       {"ピクセルシェーダ: Sprite の作成に失敗しました。", "シェーダマネージャーの初期化に失敗しました。"}},
      {"MissingCircle", [](const test::RunFolder& f) { fs::remove(f.engine() / "assets/circle.png"); },
       {"円テクスチャが見つかりませんでした。", "スプライトマネージャーの初期化に失敗しました。"}},
  };
}

// BrokenFiles holds no state of its own; each run gets its case through GetParam.
class BrokenFiles : public testing::TestWithParam<BrokenCase> {};

// This is the baseline for the broken cases: an untouched folder and the same environment must
// give exit code 0 within 30 seconds. On failure the probe's error output is printed.
TEST(IntactFiles, TheProbeStartsDrawsAndEnds) {
  test::RunFolder folder;
  test::ChildProcess probe(VXL_GRAPHICS_PROBE, folder.path(), {{"VOXIL_MESSAGE_BOX", "stderr"}});
  EXPECT_EQ(probe.wait(std::chrono::seconds(30)), 0) << probe.errorOutput();
}

// A program of its own per case: a failed start-up ends the process, as in the game.
TEST_P(BrokenFiles, StartupFailsWithTheirTextAndExitCodeMinusOne) {
  test::RunFolder folder;
  GetParam().breakIt(folder);
  test::ChildProcess probe(VXL_GRAPHICS_PROBE, folder.path(), {{"VOXIL_MESSAGE_BOX", "stderr"}});
  // 255 is -1 seen as a single unsigned byte.
  EXPECT_EQ(probe.wait(std::chrono::seconds(30)), 255);  // -1
  EXPECT_NE(probe.errorOutput().find("[Voxil 初期化エラー] エンジンの初期化に失敗しました。"), std::string::npos);
  const std::string log = LogOf(folder);
  // On a miss the message shows the missing text followed by the whole log.
  for (const std::string& text : GetParam().logged) EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
}

// The case name becomes the test's suffix, so each name must stay a valid test-name identifier.
INSTANTIATE_TEST_SUITE_P(Graphics, BrokenFiles, testing::ValuesIn(BrokenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Preloaded, every pipeline has its program before the first frame; otherwise none is looked
// for until a draw needs it.
TEST(PipelineResolution, PreloadedAtStartUpOtherwiseAtFirstUse) {
  // Each config runs in its own fresh folder, so the config.ini of one pass never leaks into the
  // next.
  for (const char* config : {kPreload, kLazy}) {
    test::RunFolder folder;
    test::WriteBytes(folder.engine() / "config.ini", config);
    const bool preload = config == kPreload;
    const int code = test::RunEngineWith([&] {
      auto* shader = static_cast<CShaderGL*>(VoxilEngine::GetShader());
      // The loop starts at 1, so Pipeline value 0 is never checked. Every other pipeline must read
      // resolved exactly when preloading is on.
      for (std::uint32_t p = 1; p < kPipelineCount; ++p)
        EXPECT_EQ(shader->resolved(static_cast<Pipeline>(p)), preload) << p << (preload ? " preloaded" : " lazy");
      System::Update();  // shows the window; presents nothing
      Rect(100, 100, 20, 20).draw(Color(255, 0, 0));
      System::Update();
      // By now a Rect has been drawn and a frame has passed, so the Shape program exists in both
      // modes.
      EXPECT_TRUE(shader->resolved(Pipeline::Shape));
    });
    EXPECT_EQ(code, 0);
  }
}

// Created on first use, a program that does not compile is reported once and the rest draws.
TEST(LazyShaders, ABrokenProgramIsReportedAtItsFirstUseOnly) {
  test::RunFolder folder;
  test::WriteBytes(folder.engine() / "config.ini", kLazy);
  test::WriteBytes(folder.engine() / "shaders/gl/Sprite.ps", "#version 330 core\nthis is not GLSL\n");
  platform::FrameImage frame;
  const int code = test::RunEngineWith([&] {
    // An ASSERT inside the lambda leaves only the lambda. The engine run still ends and its code
    // is checked below.
    ASSERT_FALSE(VoxilEngine::GetGraphics()->isNullDevice());
    System::Update();
    // There are three frames, each using the broken sprite program and the shape program. A
    // capture is requested only on the last frame, so the captured image is the third frame.
    for (int i = 0; i < 3; ++i) {
      Circle(50, 50, 10).draw(Color(0, 255, 0));  // the sprite pipeline
      Rect(100, 100, 20, 20).draw(Color(255, 0, 0));
      if (i == 2) VoxilEngine::GetGraphics()->captureNextFrame();
      System::Update();
    }
    VoxilEngine::GetGraphics()->takeCapturedFrame(frame);
  });
  EXPECT_EQ(code, 0);
  const std::string log = LogOf(folder);
  const std::string text = "ピクセルシェーダ: Sprite の作成に失敗しました。";
  const std::size_t first = log.find(text);
  EXPECT_NE(first, std::string::npos) << log;
  // Searching again from one past the first hit proves that three frames of use produce a single
  // report.
  EXPECT_EQ(log.find(text, first + 1), std::string::npos);
  ASSERT_EQ(frame.width, 640);
  // Pixel (110, 110) lies inside Rect(100, 100, 20, 20). The image is row-major with 4 bytes per
  // pixel and 640 pixels per row, so its red byte is at (110 * 640 + 110) * 4 = 282040. Red 255
  // and green 0 mean the rect still drew while the sprite program was broken.
  const std::size_t red = (110 * 640 + 110) * 4;
  EXPECT_EQ(frame.rgba[red], 255);
  EXPECT_EQ(frame.rgba[red + 1], 0);
}

}  // namespace
}  // namespace vxl
