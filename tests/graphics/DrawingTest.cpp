// The 2D renderer drawing for real: the engine in a window on the GL driver, shapes drawn
// through the public calls, the presented frame read back. Interiors are tested, not edges:
// edge coverage depends on the rasteriser's tie rule.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "graphics/Sprite.hpp"
#include "graphics/Texture.hpp"
#include "support/EngineHarness.hpp"
#include "support/Pixels.hpp"
#include "support/RunFolder.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/Graphics.hpp"
#include "vxl/Graphics2D.hpp"
#include "vxl/Image.hpp"
#include "vxl/System.hpp"
#include "vxl/Texture.hpp"

namespace vxl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Color kClear(11, 22, 33, 255);
const Color kRed(255, 0, 0);

struct Frame {
  platform::FrameImage image;
  Color at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
  }
};

using test::Near;

IVoxilSprite& Sprite() { return *VoxilEngine::GetSprite(); }

// Runs the engine, records `draw` in one frame and returns that frame as presented. `setup`
// runs first in the same frame (textures, states).
Frame DrawAndCapture(const std::function<void()>& draw) {
  test::RunFolder folder;
  Frame frame;
  bool captured = false;
  std::string device;
  bool nullDevice = true;
  const int code = test::RunEngineWith([&] {
    IVoxilGraphics* graphics = VoxilEngine::GetGraphics();
    device = graphics->deviceDescription();
    nullDevice = graphics->isNullDevice();
    System::Update();  // the first update only shows the window
    draw();
    graphics->captureNextFrame();
    System::Update();
    captured = graphics->takeCapturedFrame(frame.image);
  });
  EXPECT_EQ(code, 0);
  // Every figure below is meaningless on the window-less device.
  EXPECT_FALSE(nullDevice);
  EXPECT_NE(device.find("OpenGL"), std::string::npos) << device;
  EXPECT_TRUE(captured);
  if (!captured) frame.image = {640, 480, std::vector<std::uint8_t>(640 * 480 * 4, 0)};
  return frame;
}

TEST(Drawing, AFilledRectangleCoversExactlyItsPixels) {
  const Frame f = DrawAndCapture([] { Rect(100, 50, 40, 30).draw(kRed); });
  int wrong = 0;
  for (int y = 0; y < f.image.height; ++y)
    for (int x = 0; x < f.image.width; ++x) {
      const bool inside = x >= 100 && x < 140 && y >= 50 && y < 80;
      wrong += !Near(f.at(x, y), inside ? kRed : kClear, 0);
    }
  EXPECT_EQ(wrong, 0);
}

struct ShapeCase {
  const char* name;
  std::function<void()> draw;
  std::vector<Point> inside;
  std::vector<Point> outside;
};

const Float2 kCentre{320, 240};

std::vector<ShapeCase> ShapeCases() {
  return {
      {"RectFrame", [] { Rect(100, 100, 100, 80).drawFrame(2, 2, kRed); },
       {{100, 140}, {199, 140}, {150, 100}, {150, 179}}, {{150, 140}, {94, 140}, {206, 140}, {150, 94}}},
      {"SmallCircle", [] { Circle(200, 200, 20).draw(kRed); },
       {{200, 200}, {212, 200}, {200, 188}, {190, 210}}, {{224, 200}, {200, 176}, {218, 218}}},
      {"LargeCircle", [] { Circle(320, 240, 100).draw(kRed); },
       {{320, 240}, {410, 240}, {320, 150}, {260, 300}}, {{425, 240}, {320, 130}, {400, 320}}},
      {"Ring", [] { Sprite().drawCircleFrame(kCentre, 50, 10, kRed); },
       {{375, 240}, {265, 240}, {320, 185}, {320, 295}}, {{320, 240}, {360, 240}, {390, 240}}},
      {"PieOfTheTopRightQuarter", [] { Sprite().drawCirclePie(kCentre, 100, 0, kPi / 2, kRed); },
       {{360, 200}, {330, 160}, {400, 230}}, {{280, 200}, {360, 280}, {280, 280}, {430, 240}}},
      {"ArcOfTheRightHalf", [] { Sprite().drawCircleArc(kCentre, 80, 0, kPi, 10, kRed); },
       {{405, 240}, {380, 180}, {380, 300}}, {{235, 240}, {320, 240}, {420, 240}}},
      {"Ellipse", [] { Sprite().drawEllipse(kCentre, 120, 40, kRed); },
       {{320, 240}, {430, 240}, {320, 205}}, {{320, 185}, {450, 240}, {420, 275}}},
      {"Line", [] { Sprite().drawLine({100, 100}, {300, 100}, 6, kRed, kRed); },
       {{110, 100}, {200, 101}, {290, 99}}, {{200, 108}, {200, 92}, {310, 100}}},
      {"ClosedLineString",
       [] {
         const Vec2 square[] = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
         Sprite().drawLineString(square, 4, std::nullopt, 6, kRed, true);
       },
       {{200, 100}, {300, 200}, {200, 300}, {100, 200}, {101, 101}}, {{200, 200}, {200, 110}, {90, 200}}},
      // The same shapes through the calls a game makes. Thicknesses are centred on the outline.
      {"PublicLine", [] { Line(100, 100, 300, 100).draw(6, kRed); },
       {{110, 100}, {200, 102}, {290, 98}}, {{200, 104}, {200, 95}, {305, 100}, {94, 100}}},
      {"TriangleClockwise", [] { Triangle{{100, 100}, {300, 100}, {100, 300}}.draw(kRed); },
       {{120, 120}, {280, 105}, {105, 280}, {190, 190}}, {{215, 215}, {95, 150}, {150, 95}}},
      {"TriangleAnticlockwise", [] { Triangle{{100, 100}, {100, 300}, {300, 100}}.draw(kRed); },
       {{120, 120}, {280, 105}, {105, 280}, {190, 190}}, {{215, 215}, {95, 150}, {150, 95}}},
      {"TriangleFrame", [] { Triangle{{100, 100}, {300, 100}, {100, 300}}.drawFrame(6, kRed); },
       {{200, 100}, {200, 102}, {100, 200}, {97, 200}, {200, 200}, {150, 250}},
       {{150, 150}, {120, 120}, {200, 106}, {106, 200}, {205, 205}, {200, 93}}},
      {"PublicEllipse", [] { Ellipse{320, 240, 120, 40}.draw(kRed); },
       {{320, 240}, {430, 240}, {210, 240}, {320, 205}, {320, 275}}, {{320, 185}, {450, 240}, {420, 275}}},
      {"EllipseFrame", [] { Ellipse{320, 240, 120, 60}.drawFrame(10, kRed); },
       {{440, 240}, {200, 240}, {320, 180}, {320, 300}, {443, 240}, {320, 177}},
       {{320, 240}, {430, 240}, {448, 240}, {320, 170}, {320, 190}}},
      {"EllipseFrameWiderThanTheRadiusFillsIt", [] { Ellipse{320, 240, 100, 20}.drawFrame(60, kRed); },
       {{320, 240}, {320, 265}, {320, 285}, {420, 240}, {445, 240}}, {{320, 295}, {455, 240}}},
      {"PublicPie", [] { Circle(320, 240, 100).drawPie(0, kPi / 2, kRed); },
       {{360, 200}, {330, 160}, {400, 230}}, {{280, 200}, {360, 280}, {280, 280}, {430, 240}}},
      {"PieAnticlockwise", [] { Circle(320, 240, 100).drawPie(0, -kPi / 2, kRed); },
       {{280, 200}, {310, 160}, {240, 230}}, {{360, 200}, {360, 280}, {280, 280}, {210, 240}}},
      {"PublicArc", [] { Circle(320, 240, 80).drawArc(0, kPi, 10, kRed); },
       {{400, 240}, {377, 183}, {377, 297}, {396, 240}, {402, 240}},
       {{240, 240}, {320, 240}, {410, 240}, {390, 240}}},
      {"PublicOpenLineString", [] { LineString{{{100, 100}, {300, 100}, {300, 300}}}.draw(6, kRed); },
       {{200, 100}, {300, 200}, {298, 150}}, {{200, 200}, {150, 150}, {100, 200}, {200, 300}}},
      {"PublicClosedLineString", [] { LineString{{{100, 100}, {300, 100}, {300, 300}}}.draw(6, kRed, true); },
       {{200, 100}, {300, 200}, {200, 200}, {150, 150}}, {{250, 150}, {100, 200}, {200, 300}}},
  };
}

class ShapeDrawing : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeDrawing, ColoursItsInteriorAndLeavesTheOutside) {
  const Frame f = DrawAndCapture(GetParam().draw);
  for (const Point& p : GetParam().inside) EXPECT_TRUE(Near(f.at(p.x, p.y), kRed)) << "inside " << p.x << "," << p.y;
  for (const Point& p : GetParam().outside)
    EXPECT_TRUE(Near(f.at(p.x, p.y), kClear, 0)) << "outside " << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeDrawing, testing::ValuesIn(ShapeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Drawing, ATextureIsSampledAndTinted) {
  const Frame f = DrawAndCapture([] {
    Image image(64, 64, Color(255, 255, 255));
    for (int y = 0; y < 64; ++y)
      for (int x = 32; x < 64; ++x) image.at(x, y) = Color(255, 0, 0);
    const Texture texture(image);
    texture(64, 64).draw(100, 100, Color(128, 255, 255));
  });
  EXPECT_TRUE(Near(f.at(110, 130), Color(128, 255, 255)));  // white, tinted
  EXPECT_TRUE(Near(f.at(155, 130), Color(128, 0, 0)));      // red, tinted
  EXPECT_TRUE(Near(f.at(170, 130), kClear, 0));
}

TEST(Drawing, AHalfTransparentRectangleBlendsOverAnother) {
  const Frame f = DrawAndCapture([] {
    Rect(100, 100, 100, 100).draw(kRed);
    Rect(150, 150, 100, 100).draw(Color(0, 0, 255, 128));
  });
  EXPECT_TRUE(Near(f.at(175, 175), Color(127, 0, 128)));  // over red
  EXPECT_TRUE(Near(f.at(225, 225), Color(5, 11, 144)));   // over the clear colour
  EXPECT_TRUE(Near(f.at(125, 125), kRed));
}

TEST(Drawing, LaterDrawingCoversEarlierDrawing) {
  const Frame f = DrawAndCapture([] {
    Rect(100, 100, 100, 100).draw(kRed);
    Circle(150, 150, 40).draw(Color(0, 255, 0));  // a textured square: another pipeline
    Rect(140, 140, 20, 20).draw(Color(0, 0, 255));
  });
  EXPECT_TRUE(Near(f.at(110, 110), kRed));
  EXPECT_TRUE(Near(f.at(150, 125), Color(0, 255, 0)));
  EXPECT_TRUE(Near(f.at(150, 150), Color(0, 0, 255)));
}

// A frame of several batches: each batch's draws come from its own geometry, and a state or
// texture set in a later batch applies there and only from there on.
TEST(Drawing, AFrameOfSeveralBatchesDrawsEachInItsPlace) {
  const Frame f = DrawAndCapture([] {
    for (int i = 0; i < 4096; ++i) Rect(100, 100, 40, 40).draw(kRed);  // fills the first batch
    Rect(200, 100, 40, 40).draw(Color(0, 255, 0));                       // the second one's first
    BlendState additive;
    additive.dest = Blend::One;
    Graphics2D::SetBlendState(additive);
    const Texture white(Image(8, 8, Color(255, 255, 255)));
    for (int i = 0; i < 4096; ++i) white(40, 40).draw(300, 100, Color(0, 0, 64));  // into the third
    Graphics2D::SetBlendState(BlendState{});
    Rect(400, 100, 40, 40).draw(Color(0, 0, 255));
  });
  EXPECT_TRUE(Near(f.at(120, 120), kRed));
  EXPECT_TRUE(Near(f.at(220, 120), Color(0, 255, 0)));
  EXPECT_TRUE(Near(f.at(320, 120), Color(11, 22, 255)));  // blue added up to full, over the clear colour
  EXPECT_TRUE(Near(f.at(420, 120), Color(0, 0, 255)));
  EXPECT_TRUE(Near(f.at(320, 200), kClear, 0));
}

TEST(Drawing, TheNullTextureIsYellow) {
  const Frame f = DrawAndCapture([] {
    const Texture failed(Image(), false);  // an empty image makes no texture
    EXPECT_TRUE(failed.isNull());
    failed(16, 16).draw(50, 50);
  });
  EXPECT_TRUE(Near(f.at(58, 58), Color(255, 255, 0)));
  EXPECT_TRUE(Near(f.at(70, 58), kClear, 0));
}

// Glyph coverage in an A8 texture draws in the text colour with coverage as alpha.
TEST(Drawing, FontTexturesDrawTheirCoverageInTheTintColour) {
  const Frame f = DrawAndCapture([] {
    const DynamicTexture atlas(32, 16, TextureFormat::A8);
    ASSERT_FALSE(atlas.isNull());
    std::vector<std::uint8_t> coverage(16 * 16, 16);
    ASSERT_TRUE(VoxilEngine::GetTexture()->MapFont(atlas.id(), Rect(0, 0, 16, 16), coverage.data(), 0));
    std::fill(coverage.begin(), coverage.end(), 8);
    ASSERT_TRUE(VoxilEngine::GetTexture()->MapFont(atlas.id(), Rect(16, 0, 16, 16), coverage.data(), 0));
    Sprite().setSamplerState(0, SamplerState::Of(Filter::Point, Address::Clamp));
    Sprite().drawTexturedRect(atlas, {100, 100, 420, 260}, {0, 0, 1, 1}, Color(0, 255, 0));
  });
  EXPECT_TRUE(Near(f.at(150, 180), Color(0, 255, 0)));
  // 8 of 16 is 127 of 255: about half green over the clear colour.
  EXPECT_TRUE(Near(f.at(350, 180), Color(5, 138, 16), 3));
}

TEST(Drawing, FillRegionWritesOnlyTheIntersection) {
  const Frame f = DrawAndCapture([] {
    DynamicTexture texture(16, 16);
    IVoxilTexture& textures = *VoxilEngine::GetTexture();
    ASSERT_TRUE(textures.fill(texture.id(), Color(0, 0, 255), true));
    ASSERT_TRUE(textures.fillRegion(texture.id(), Color(255, 0, 0), true, Rect(-4, -4, 12, 12)));
    ASSERT_TRUE(textures.fillRegion(texture.id(), Color(0, 255, 0), true, Rect(20, 0, 4, 4)));  // off it
    ASSERT_TRUE(textures.fillRegion(texture.id(), Color(0, 255, 0), true, Rect(12, 12, -2, 2)));  // empty
    Sprite().setSamplerState(0, SamplerState::Of(Filter::Point, Address::Clamp));
    Sprite().drawTexturedRect(texture, {0, 0, 160, 160}, {0, 0, 1, 1}, Color(255, 255, 255));
  });
  // Texel (x, y) covers pixels 10x..10x+9.
  EXPECT_TRUE(Near(f.at(5, 5), kRed));
  EXPECT_TRUE(Near(f.at(75, 75), kRed));    // texel 7: the last of the intersection
  EXPECT_TRUE(Near(f.at(85, 85), Color(0, 0, 255)));
  EXPECT_TRUE(Near(f.at(125, 125), Color(0, 0, 255)));
  EXPECT_TRUE(Near(f.at(85, 5), Color(0, 0, 255)));
}

// The replay binds textures after the game may have let go of them.
TEST(Drawing, ATextureReleasedBeforeTheReplayStillDraws) {
  std::size_t textureCount = 0;
  const Frame f = DrawAndCapture([&] {
    {
      const Texture green(Image(8, 8, Color(0, 255, 0)));
      green(8, 8).draw(200, 200);  // drawn at 8 x 8 ...
    }  // ... and its last copy is gone before the frame is composed
    textureCount = SpriteRecording()->queuedTextureCount();
  });
  EXPECT_EQ(textureCount, 1u);
  EXPECT_TRUE(Near(f.at(204, 204), Color(0, 255, 0)));
}

TEST(Drawing, CornerAndEndColoursBlendAcrossTheShape) {
  const Frame f = DrawAndCapture([] {
    Triangle{{100, 100}, {400, 100}, {100, 400}}.draw(kRed, Color(0, 255, 0), Color(0, 0, 255));
    Line(100, 450, 400, 450).draw(10, kRed, Color(0, 0, 255));
  });
  EXPECT_TRUE(Near(f.at(102, 102), kRed, 6));
  EXPECT_TRUE(Near(f.at(395, 102), Color(0, 255, 0), 6));
  EXPECT_TRUE(Near(f.at(102, 395), Color(0, 0, 255), 6));
  EXPECT_TRUE(Near(f.at(200, 200), Color(85, 85, 85), 3));  // the centroid: a third of each
  EXPECT_TRUE(Near(f.at(101, 450), kRed, 3));
  EXPECT_TRUE(Near(f.at(250, 450), Color(127, 0, 128), 3));
  EXPECT_TRUE(Near(f.at(398, 450), Color(0, 0, 255), 3));
}

TEST(Drawing, DrawCallsReturnTheShapeForChaining) {
  test::RunFolder folder;
  test::RunEngineWith([] {
    const Line line(0, 0, 1, 1);
    const Triangle triangle{{0, 0}, {1, 0}, {0, 1}};
    const Ellipse ellipse{5, 5, 2, 1};
    const Circle circle(5, 5, 2);
    const LineString path{{{0, 0}, {1, 1}}};
    EXPECT_EQ(&line.draw(1, kRed).draw(1, kRed, kRed), &line);
    EXPECT_EQ(&triangle.draw(kRed).draw(kRed, kRed, kRed).drawFrame(1, kRed), &triangle);
    EXPECT_EQ(&ellipse.draw(kRed).drawFrame(1, kRed), &ellipse);
    EXPECT_EQ(&circle.drawPie(0, 1, kRed).drawArc(0, 1, 1, kRed), &circle);
    EXPECT_EQ(&path.draw(1, kRed).draw(1, kRed, true), &path);
    System::Update();
  });
}

// Shapes that cannot be drawn (no points, nothing finite) are skipped without disturbing the rest.
TEST(Drawing, DegenerateShapesDrawNothingAndSpoilNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Frame f = DrawAndCapture([nan] {
    LineString{}.draw(5, kRed);
    LineString{{{50, 50}}}.draw(5, kRed, true);
    LineString{{{50, 50}, {50, 50}}}.draw(5, kRed);
    Line(60, 60, 60, 60).draw(5, kRed);
    Line(0, 0, nan, 10).draw(5, kRed);
    Ellipse{nan, 10, 5, 5}.draw(kRed);
    Ellipse{100, 100, 10, 10}.drawFrame(nan, kRed);
    Circle(100, 100, 10).drawArc(0, nan, 5, kRed);
    Circle(100, 100, 10).drawPie(0, 0, kRed);
    Triangle{{0, 0}, {nan, 0}, {0, 10}}.drawFrame(3, kRed);
    Triangle{{0, 0}, {nan, 0}, {0, 10}}.draw(kRed);
    Rect(200, 200, 10, 10).draw(Color(0, 255, 0));
  });
  int red = 0;
  for (int y = 0; y < f.image.height; ++y)
    for (int x = 0; x < f.image.width; ++x) red += Near(f.at(x, y), kRed, 60);
  EXPECT_EQ(red, 0);
  EXPECT_TRUE(Near(f.at(205, 205), Color(0, 255, 0)));
}

TEST(Drawing, TheBackgroundColourHoldsFromTheNextFrame) {
  test::RunFolder folder;
  platform::FrameImage same, next, later;
  const int code = test::RunEngineWith([&] {
    IVoxilGraphics* graphics = VoxilEngine::GetGraphics();
    System::Update();
    Graphics::SetBackground(Color(0, 128, 0));
    graphics->captureNextFrame();
    System::Update();  // this frame was cleared before the call
    graphics->takeCapturedFrame(same);
    graphics->captureNextFrame();
    System::Update();
    graphics->takeCapturedFrame(next);
    graphics->captureNextFrame();
    System::Update();
    graphics->takeCapturedFrame(later);
  });
  EXPECT_EQ(code, 0);
  for (const platform::FrameImage* image : {&same, &next, &later}) ASSERT_GT(image->width, 100);
  EXPECT_TRUE(Near(Frame{same}.at(50, 50), kClear, 0));
  EXPECT_TRUE(Near(Frame{next}.at(50, 50), Color(0, 128, 0), 0));
  EXPECT_TRUE(Near(Frame{later}.at(300, 400), Color(0, 128, 0), 0));
}

TEST(Drawing, ADynamicTextureIsFilledThroughItsOwnCalls) {
  bool results[8] = {};
  const Frame f = DrawAndCapture([&] {
    DynamicTexture texture(16, 16);
    Image image(16, 16, Color(0, 255, 0));
    results[0] = texture.fill(Color(0, 0, 255));
    results[1] = texture.fillRegion(Rect(-4, -4, 12, 12), kRed);
    results[2] = texture.fillRegion(image, Rect(12, 12, 100, 100));  // the bottom-right corner
    // Regions off the texture, empty or at the int32 limits write nothing and harm nothing.
    results[3] = texture.fillRegion(Rect(INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX), kRed) &&
                 texture.fillRegion(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), kRed) &&
                 texture.fillRegion(Rect(8, 8, -100, 5), kRed) && texture.fillRegion(Rect(20, 0, 4, 4), kRed);
    // What cannot be written says so: a wrong-sized image, the null texture, a coverage texture.
    results[4] = !texture.fillRegion(Image(8, 8, kRed), Rect(0, 0, 8, 8));
    DynamicTexture null;
    results[5] = !null.fill(kRed) && !null.fillRegion(Rect(0, 0, 1, 1), kRed) && null.isNull();
    DynamicTexture coverage(8, 8, TextureFormat::A8);
    results[6] = !coverage.isNull() && !coverage.fill(kRed) && !coverage.fillRegion(Rect(0, 0, 1, 1), kRed);
    results[7] = true;
    Sprite().setSamplerState(0, SamplerState::Of(Filter::Point, Address::Clamp));
    texture(16, 16).draw(0, 0);  // at 1:1 ...
    Sprite().drawTexturedRect(texture, {200, 0, 360, 160}, {0, 0, 1, 1}, Color(255, 255, 255));  // ... and x10
  });
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(results[i]) << i;
  // Texel (x, y) covers pixels 200 + 10x .. 200 + 10x + 9.
  EXPECT_TRUE(Near(f.at(205, 5), kRed));
  EXPECT_TRUE(Near(f.at(275, 75), kRed));  // texel 7: the last of the clamped region
  EXPECT_TRUE(Near(f.at(285, 85), Color(0, 0, 255)));
  EXPECT_TRUE(Near(f.at(355, 5), Color(0, 0, 255)));
  EXPECT_TRUE(Near(f.at(325, 125), Color(0, 255, 0)));  // texel 12, 12 from the image
  EXPECT_TRUE(Near(f.at(355, 155), Color(0, 255, 0)));
  EXPECT_TRUE(Near(f.at(315, 155), Color(0, 0, 255)));
  EXPECT_TRUE(Near(f.at(2, 2), kRed));
}

// A texture rewritten during a frame: what was drawn before shows the old pixels, what is drawn
// after the new ones.
TEST(Drawing, ADrawShowsTheTexturePixelsOfWhenItWasMade) {
  const Frame f = DrawAndCapture([&] {
    DynamicTexture texture(16, 16);
    texture.fill(kRed);
    texture(16, 16).draw(100, 100);
    Rect(150, 100, 16, 16).draw(Color(0, 255, 0));  // an unrelated draw in between
    texture.fill(Color(0, 0, 255));
    texture(16, 16).draw(200, 100);
    texture.fillRegion(Rect(0, 0, 8, 16), Color(255, 255, 255));
    texture(16, 16).draw(250, 100);
  });
  EXPECT_TRUE(Near(f.at(108, 108), kRed));
  EXPECT_TRUE(Near(f.at(158, 108), Color(0, 255, 0)));
  EXPECT_TRUE(Near(f.at(208, 108), Color(0, 0, 255)));
  EXPECT_TRUE(Near(f.at(252, 108), Color(255, 255, 255)));
  EXPECT_TRUE(Near(f.at(262, 108), Color(0, 0, 255)));
}

}  // namespace
}  // namespace vxl
