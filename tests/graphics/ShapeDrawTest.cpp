/*
 * Checks how shape::Draw and shape::DrawFrame turn the game's rectangles, frames, circles and
 * quads into renderer calls. RecordingSprite implements the sprite interface and logs each
 * rectangle, frame, circle, ring and quad call as one text line. Numbers in that line lose
 * trailing zeros, and colours are written as their packed word. Each test draws into a fresh
 * recorder and compares the whole log, in call order, with expected strings. The last test uses no
 * recorder and checks only that drawing returns the shape it was called on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/ShapeDraw.hpp"

namespace vxl {
namespace {

// Records what each shape hands to the renderer, as a line of text per call.
class RecordingSprite final : public IVoxilSprite {
 public:
  // One entry per logged call, in call order; the tests compare the whole vector, so both an extra
  // call and a missing call fail.
  std::vector<std::string> calls;

  // What the shapes do not use records nothing.
  bool init(platform::Gpu&) override { return true; }
  bool hasQueuedDraws() const override { return false; }
  bool render(Point) override { return true; }
  void setTransform(const Vec2&, const Vec2&) override {}
  SpriteTransform getTransform() const override { return {}; }
  void setBlendState(const BlendState&) override {}
  BlendState getBlendState() const override { return {}; }
  void setSamplerState(std::uint32_t, const SamplerState&) override {}
  SamplerState getSamplerState(std::uint32_t) const override { return {}; }
  void setStencilState(const StencilState&) override {}
  StencilState getStencilState() const override { return {}; }
  void setStencilValue(std::uint8_t) override {}
  std::uint8_t getStencilValue() const override { return 0; }
  void pushState() override {}
  void popState() override {}
  void drawTriangle(const Vec2&, const Vec2&, const Vec2&, Color, Color, Color) override {}
  void drawCirclePie(const Float2&, float, float, float, Color) override {}
  void drawCircleArc(const Float2&, float, float, float, float, Color) override {}
  void drawEllipse(const Float2&, float, float, Color) override {}
  void drawEllipseFrame(const Float2&, float, float, float, Color) override {}
  void drawLine(const Float2&, const Float2&, float, Color, Color) override {}
  void drawQuad(const Float2&, const Float2&, const Float2&, const Float2&, Color, Color, Color, Color) override {}
  void drawLineString(const Vec2*, std::size_t, std::optional<Float2>, float, Color, bool) override {}
  void drawTexturedRect(const Texture&, const Float4&, const Float4&, Color) override {}
  void drawTexturedQuad(const Texture&, const Float2&, const Float2&, const Float2&, const Float2&, const Float4&,
                        Color) override {}
  void drawMesh(const Texture*, std::span<const SpriteVertex>, std::span<const std::uint16_t>,
                std::optional<Float2>, std::optional<Color>) override {}
  void drawRect(const Float4& r, Color tl, Color tr, Color br, Color bl) override {
    calls.push_back("rect4 " + Str(r) + " " + Str(tl) + Str(tr) + Str(br) + Str(bl));
  }
  void drawRect(const Float4& r, Color c) override { calls.push_back("rect " + Str(r) + " " + Str(c)); }
  void drawRectFrame(const Float4& r, float t, Color c) override {
    calls.push_back("frame " + Str(r) + " t" + Num(t) + " " + Str(c));
  }
  void drawCircle(const Float2& p, float r, Color c) override {
    calls.push_back("circle " + Str(p) + " r" + Num(r) + " " + Str(c));
  }
  void drawCircleFrame(const Float2& p, float inner, float t, Color c) override {
    calls.push_back("ring " + Str(p) + " r" + Num(inner) + " t" + Num(t) + " " + Str(c));
  }
  void drawQuad(const Float2& a, const Float2& b, const Float2& c, const Float2& d, Color col) override {
    calls.push_back("quad " + Str(a) + Str(b) + Str(c) + Str(d) + " " + Str(col));
  }

 private:
  // std::to_string writes six decimals, so 2.5f becomes "2.500000", then "2.5" once the zeros are
  // erased. 40 becomes "40.", and the dangling point is then dropped to give "40".
  static std::string Num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
  static std::string Str(const Float4& r) {
    return "(" + Num(r.left) + "," + Num(r.top) + "," + Num(r.right) + "," + Num(r.bottom) + ")";
  }
  static std::string Str(const Float2& p) { return "(" + Num(p.x) + "," + Num(p.y) + ")"; }
  // The colour is logged as its packed word in decimal after '#', so a frame with alpha 0 and red
  // 1 shows as "#1".
  static std::string Str(Color c) { return "#" + std::to_string(c.toWord()); }
};

const Color kRed(255, 0, 0);  // word 4278190335
const Color kBlack(0, 0, 0);  // word 4278190080

// Rect(x, y, w, h) arrives as edges: Rect(10, 20, 30, 40) gives right 10+30 = 40 and bottom 20+40
// = 60. The four-colour overload keeps its argument order, which the words 1 to 4 make visible.
TEST(ShapeDraw, RectanglesAreHandedOverAsEdges) {
  RecordingSprite s;
  shape::Draw(s, Rect(10, 20, 30, 40), kRed);
  shape::Draw(s, RectF(0.5, 1.5, 2, 3), kRed);
  shape::Draw(s, RectF(0, 0, 1, 1), Color(1, 0, 0, 0), Color(2, 0, 0, 0), Color(3, 0, 0, 0),
              Color(4, 0, 0, 0));
  EXPECT_EQ(s.calls, (std::vector<std::string>{
                         "rect (10,20,40,60) #4278190335",
                         "rect (0.5,1.5,2.5,4.5) #4278190335",
                         "rect4 (0,0,1,1) #1#2#3#4",
                     }));
}

// A frame is handed over as its inner edge plus its total thickness. With inner 2 and outer 3 the
// rectangle (10,20,40,60) shrinks by 2 on each side to (12,22,38,58), and t is 2+3 = 5. The ring
// works the same way: radius 10 minus inner 2 gives r8, and 2+1.5 gives t3.5.
TEST(ShapeDraw, FramesRunFromInnerInsideToOuterOutside) {
  RecordingSprite s;
  shape::DrawFrame(s, Rect(10, 20, 30, 40), 1, 0, kBlack);     // the game's block outline
  shape::DrawFrame(s, RectF(10, 20, 30, 40), 2, 3, kBlack);
  shape::DrawFrame(s, Circle(5, 6, 10), 2, 1.5, kRed);
  EXPECT_EQ(s.calls, (std::vector<std::string>{
                         "frame (11,21,39,59) t1 #4278190080",
                         "frame (12,22,38,58) t5 #4278190080",
                         "ring (5,6) r8 t3.5 #4278190335",
                     }));
}

// The circle keeps its fractional centre and radius, and the quad's corners reach the renderer in
// the order given, including the negative x.
TEST(ShapeDraw, CirclesAndQuadsKeepTheirOrder) {
  RecordingSprite s;
  shape::Draw(s, Circle(1.25, 2.5, 3), kRed);
  shape::Draw(s, Quad({0, 0}, {4, 1}, {5, 5}, {-1, 4}), kRed);
  EXPECT_EQ(s.calls, (std::vector<std::string>{
                         "circle (1.25,2.5) r3 #4278190335",
                         "quad (0,0)(4,1)(5,5)(-1,4) #4278190335",
                     }));
}

// With no engine running, draw and drawFrame return a reference to the same object; comparing
// addresses proves that no copy is chained.
TEST(ShapeDraw, WithoutAnEngineDrawingDoesNothingAndChains) {
  const Rect r(1, 2, 3, 4);
  EXPECT_EQ(&r.draw(kRed).drawFrame(1, 0, kBlack), &r);
}

}  // namespace
}  // namespace vxl
