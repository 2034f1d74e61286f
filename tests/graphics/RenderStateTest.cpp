// The public 2D render states drawing for real: blend presets, samplers, stencil, the transform
// and meshes, through Graphics2D in a window on the GL driver, the presented frame read back.
// Points are read inside shapes, away from edges.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "support/EngineHarness.hpp"
#include "support/Pixels.hpp"
#include "support/RunFolder.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/Graphics2D.hpp"
#include "vxl/Image.hpp"
#include "vxl/System.hpp"
#include "vxl/Texture.hpp"

namespace vxl {
namespace {

const Color kClear(11, 22, 33, 255);

struct Frame {
  platform::FrameImage image;
  Color at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], 255};
  }
};

using test::Near;

// Runs the engine: `before` in one frame (states set there must hold into the next), `draw` in
// the next, which is returned as presented.
Frame Capture(const std::function<void()>& before, const std::function<void()>& draw) {
  test::RunFolder folder;
  Frame frame;
  bool captured = false;
  bool nullDevice = true;
  const int code = test::RunEngineWith([&] {
    IVoxilGraphics* graphics = VoxilEngine::GetGraphics();
    nullDevice = graphics->isNullDevice();
    System::Update();  // the first update only shows the window
    before();
    System::Update();
    draw();
    graphics->captureNextFrame();
    System::Update();
    captured = graphics->takeCapturedFrame(frame.image);
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(nullDevice);
  EXPECT_TRUE(captured);
  if (!captured) frame.image = {640, 480, std::vector<std::uint8_t>(640 * 480 * 4, 0)};
  return frame;
}

void Fill(double x, double y, double w, double h, Color c) { Rect(x, y, w, h).draw(c); }

TEST(RenderStates, BlendPresetsCombineWithTheTarget) {
  const Color background(100, 100, 100);
  const Color drawn(200, 50, 0, 255);
  struct Case {
    const char* name;
    BlendState state;
    std::uint8_t alpha;
    Color expected;
  };
  const std::array<Case, 6> cases = {{
      {"default, opaque", BlendState::Default(), 255, Color(200, 50, 0)},
      {"default, half", BlendState::Default(), 128, Color(150, 75, 50)},
      {"additive", BlendState::Additive(), 255, Color(255, 150, 100)},
      {"subtractive", BlendState::Subtractive(), 255, Color(0, 50, 100)},
      {"multiplicative", BlendState::Multiplicative(), 255, Color(78, 20, 0)},
      {"opaque ignores alpha", BlendState::Opaque(), 128, Color(200, 50, 0)},
  }};
  const Frame f = Capture([] {}, [&] {
    Fill(0, 0, 640, 100, background);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      Graphics2D::SetBlendState(cases[i].state);
      Fill(10 + 100.0 * i, 20, 60, 60, Color(drawn.r, drawn.g, drawn.b, cases[i].alpha));
    }
    // Two colours added where they overlap.
    Graphics2D::SetBlendState(BlendState::Additive());
    Fill(100, 200, 100, 100, Color(200, 0, 0));
    Fill(150, 200, 100, 100, Color(0, 0, 200));
    EXPECT_EQ(Graphics2D::GetBlendState(), BlendState::Additive());
    Graphics2D::SetBlendState(BlendState::Default());
  });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_TRUE(Near(f.at(40 + 100 * static_cast<int>(i), 50), cases[i].expected));
  }
  EXPECT_TRUE(Near(f.at(125, 250), Color(211, 22, 33)));  // red over the clear colour
  EXPECT_TRUE(Near(f.at(175, 250), Color(211, 22, 233)));
  EXPECT_TRUE(Near(f.at(225, 250), Color(11, 22, 233)));
}

// A 2 x 2 texture magnified 100 times: nearest sampling keeps each texel a flat square up to
// the middle, linear sampling blends the four towards it.
TEST(RenderStates, NearestAndLinearSampling) {
  Image image(2, 2);
  image.at(0, 0) = Color(255, 0, 0);
  image.at(1, 0) = Color(0, 255, 0);
  image.at(0, 1) = Color(0, 0, 255);
  image.at(1, 1) = Color(255, 255, 255);
  SamplerState duringFirstFrame;
  const Frame f = Capture([&] { Graphics2D::SetSamplerState(SamplerState::Nearest()); },
                          [&] {
                            duringFirstFrame = Graphics2D::GetSamplerState();
                            const Texture texture(image);
                            const TextureRegion magnified{texture, {0, 0, 1, 1}, {200, 200}};
                            magnified.draw(50, 50);  // nearest, as set a frame before
                            Graphics2D::SetSamplerState(SamplerState::Linear());
                            magnified.draw(350, 50);
                          });
  EXPECT_EQ(duringFirstFrame, SamplerState::Nearest());
  // Just above and left of the middle: texel (0, 0) only when nearest.
  EXPECT_TRUE(Near(f.at(145, 145), Color(255, 0, 0)));
  EXPECT_TRUE(Near(f.at(155, 155), Color(255, 255, 255)));
  const Color blended = f.at(445, 145);
  EXPECT_GT(blended.g, 60);
  EXPECT_GT(blended.b, 60);
  EXPECT_LT(blended.r, 230);
  // At a texel's centre linear sampling shows the texel itself.
  EXPECT_TRUE(Near(f.at(399, 99), Color(255, 0, 0), 6));
}

TEST(RenderStates, TheTransformScalesThenMovesAndHoldsAcrossFrames) {
  Transform2D seen;
  const Frame f = Capture([] { Graphics2D::SetTransform({2, 3}, {100, 50}); },
                          [&] {
                            seen = Graphics2D::GetTransform();
                            Fill(10, 10, 20, 20, Color(255, 0, 0));  // to (120, 80) - (160, 140)
                            Graphics2D::SetTransform({1, 1}, {0, 0});
                            Fill(400, 400, 20, 20, Color(0, 255, 0));
                          });
  EXPECT_EQ(seen, (Transform2D{{2, 3}, {100, 50}}));
  EXPECT_TRUE(Near(f.at(140, 110), Color(255, 0, 0)));
  EXPECT_TRUE(Near(f.at(125, 135), Color(255, 0, 0)));
  EXPECT_TRUE(Near(f.at(20, 20), kClear, 0));   // where it would be untransformed
  EXPECT_TRUE(Near(f.at(165, 110), kClear, 0));
  EXPECT_TRUE(Near(f.at(410, 410), Color(0, 255, 0)));
}

// A mark drawn into the stencil with Replace lets only its own area through an Equal test.
TEST(RenderStates, TheStencilMasksLaterDrawing) {
  const Frame f = Capture([] {}, [] {
    StencilState mark;
    mark.stencilEnable = true;
    mark.func = Comparison::Always;
    mark.passOp = StencilOp::Replace;
    Graphics2D::SetStencilState(mark);
    Graphics2D::SetStencilValue(7);
    Fill(100, 100, 100, 100, Color(0, 0, 255));
    StencilState test;
    test.stencilEnable = true;
    test.func = Comparison::Equal;
    Graphics2D::SetStencilState(test);
    Fill(50, 50, 300, 100, Color(0, 255, 0));
    EXPECT_EQ(Graphics2D::GetStencilValue(), 7);
    Graphics2D::SetStencilState(StencilState{});
    Graphics2D::SetStencilValue(0);
  });
  EXPECT_TRUE(Near(f.at(150, 125), Color(0, 255, 0)));  // marked: drawn over
  EXPECT_TRUE(Near(f.at(150, 175), Color(0, 0, 255)));  // marked, outside the second rectangle
  EXPECT_TRUE(Near(f.at(75, 75), kClear, 0));           // not marked: masked out
  EXPECT_TRUE(Near(f.at(300, 125), kClear, 0));
}

// Each frame starts with a cleared stencil: a mark left by the frame before masks nothing.
TEST(RenderStates, TheStencilStartsEachFrameCleared) {
  const Frame f = Capture(
      [] {
        StencilState mark;
        mark.stencilEnable = true;
        mark.passOp = StencilOp::Replace;
        Graphics2D::SetStencilState(mark);
        Graphics2D::SetStencilValue(7);
        Fill(100, 100, 100, 100, Color(0, 0, 255));
        Graphics2D::SetStencilState(StencilState{});
      },
      [] {
        StencilState test;
        test.stencilEnable = true;
        test.func = Comparison::Equal;
        Graphics2D::SetStencilState(test);
        Graphics2D::SetStencilValue(0);
        Fill(50, 50, 300, 200, Color(0, 255, 0));
        Graphics2D::SetStencilState(StencilState{});
      });
  EXPECT_TRUE(Near(f.at(150, 150), Color(0, 255, 0)));
  EXPECT_TRUE(Near(f.at(75, 75), Color(0, 255, 0)));
}

TEST(RenderStates, MeshesDrawTheCallersTriangles) {
  const Frame f = Capture([] {}, [] {
    // A square of two triangles, its corners coloured alike, and a textured one.
    std::vector<Vertex2D> square(4);
    square[0].position = {100, 100};
    square[1].position = {200, 100};
    square[2].position = {100, 200};
    square[3].position = {200, 200};
    for (Vertex2D& v : square) v.color = Color(255, 0, 255);
    const std::vector<std::uint16_t> indices = {0, 1, 2, 2, 1, 3};
    Graphics2D::DrawMesh(square, indices);
    const Texture green(Image(4, 4, Color(0, 255, 0)));
    for (Vertex2D& v : square) {
      v.position.x += 200;
      v.texcoord = {v.position.x > 350 ? 1.0f : 0.0f, v.position.y > 150 ? 1.0f : 0.0f};
      v.color = Color(255, 255, 255);
    }
    Graphics2D::DrawMesh(green, square, indices);
  });
  EXPECT_TRUE(Near(f.at(150, 150), Color(255, 0, 255)));
  EXPECT_TRUE(Near(f.at(350, 150), Color(0, 255, 0)));
  EXPECT_TRUE(Near(f.at(250, 150), kClear, 0));
}

}  // namespace
}  // namespace vxl
