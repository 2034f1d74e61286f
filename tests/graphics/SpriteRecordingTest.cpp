// What the 2D renderer records: commands and the states they carry, merging, batches, and the
// shapes it refuses. Pure logic: the recorder knows neither the engine nor a device.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "graphics/SpriteRecorder.hpp"
#include "graphics/Tessellation.hpp"

namespace vxl {
namespace {

using C = SpriteCommand;

// What every frame starts with: the current state recorded again (here the defaults).
const std::vector<C> kFramePrefix = {
    {C::NextBatch, 0},          {C::Transform, 0, SpriteTransform{}}, {C::Pipeline, 0},
    {C::Blend, 0, BlendState{}}, {C::Sampler, 0, SamplerState{}},     {C::Sampler, 1, SamplerState{}},
    {C::Stencil, 0, StencilState{}}, {C::StencilValue, 0},
};

// Checks that the recording opens with the frame prefix and returns only the commands after it, so
// each test states just what its own calls added.
std::vector<C> AfterPrefix(const SpriteRecorder& s) {
  const auto& all = s.commands();
  EXPECT_GE(all.size(), kFramePrefix.size());
  EXPECT_TRUE(std::equal(kFramePrefix.begin(), kFramePrefix.end(), all.begin()));
  return {all.begin() + static_cast<std::ptrdiff_t>(kFramePrefix.size()), all.end()};
}

const Float4 kRect{10, 10, 20, 20};
const Color kRed(255, 0, 0);

// Two plain rectangles under unchanged state share one Pipeline 1 command and one Draw covering
// both. Each rectangle adds 4 vertices and 6 indices, giving 8 and 12.
TEST(SpriteRecording, ConsecutiveRectsMergeIntoOneDraw) {
  SpriteRecorder s;
  s.drawRect(kRect, kRed);
  s.drawRect(kRect, kRed);
  EXPECT_EQ(AfterPrefix(s), (std::vector<C>{{C::Pipeline, 1}, {C::Draw, 12}}));
  EXPECT_EQ(s.openVertexCount(), 8u);
  EXPECT_EQ(s.openIndexCount(), 12u);
  // The second rectangle's indices count from its own first vertex.
  EXPECT_EQ(std::vector<std::uint16_t>(s.openIndices() + 6, s.openIndices() + 12),
            (std::vector<std::uint16_t>{4, 5, 6, 6, 5, 7}));
}

// Each switch between untextured and textured drawing records a Pipeline command, and the texture
// comes before its pipeline. Every Draw covers one rectangle's 6 indices.
TEST(SpriteRecording, ATexturedRectSwitchesPipelinesBothWays) {
  SpriteRecorder s;
  s.drawRect(kRect, kRed);
  s.drawTexturedRect(Texture(), kRect, {0, 0, 1, 1}, kRed);
  s.drawRect(kRect, kRed);
  EXPECT_EQ(AfterPrefix(s), (std::vector<C>{{C::Pipeline, 1}, {C::Draw, 6}, {C::Texture, 0, Texture()},
                                            {C::Pipeline, 2}, {C::Draw, 6}, {C::Pipeline, 1}, {C::Draw, 6}}));
}

// 4096 rectangles of 4 vertices each fill a batch with 16384 vertices. The 4097th therefore closes
// it and starts batch 1. No Pipeline is recorded again because the state has not changed.
TEST(SpriteRecording, AFullBatchClosesBeforeTheShapeThatDoesNotFit) {
  SpriteRecorder s;
  for (int i = 0; i < 4097; ++i) s.drawRect(kRect, kRed);
  // The NextBatch command names the batch it starts: the frame's second.
  EXPECT_EQ(AfterPrefix(s), (std::vector<C>{{C::Pipeline, 1}, {C::Draw, 4096 * 6}, {C::NextBatch, 1},
                                            {C::Draw, 6}}));
  EXPECT_EQ(s.closedBatchCount(), 1u);
  EXPECT_EQ(s.openVertexCount(), 4u);
}

// A state is recorded only when it differs from the current one. Stencil value 0 equals the value
// already recorded in the prefix, so it adds nothing.
TEST(SpriteRecording, RedundantStateIsRecordedOnce) {
  SpriteRecorder s;
  BlendState additive;
  additive.dest = Blend::One;
  s.setBlendState(additive);
  s.setBlendState(additive);
  s.setBlendState(BlendState{});  // back to the default: a change again
  s.setStencilValue(0);           // unchanged
  s.setStencilValue(3);
  EXPECT_EQ(AfterPrefix(s),
            (std::vector<C>{{C::Blend, 0, additive}, {C::Blend, 0, BlendState{}}, {C::StencilValue, 3}}));
}

// With stencil shaders on, plain and textured drawing select pipelines 3 and 4 instead of 1 and 2.
TEST(SpriteRecording, TheStencilModePicksTheStencilPipelines) {
  SpriteRecorder s;
  StencilState marking;
  marking.stencilEnable = true;
  marking.useStencilShaders = true;
  s.setStencilState(marking);
  s.drawRect(kRect, kRed);
  s.drawTexturedRect(Texture(), kRect, {0, 0, 1, 1}, kRed);
  EXPECT_EQ(AfterPrefix(s), (std::vector<C>{{C::Stencil, 0, marking}, {C::Pipeline, 3}, {C::Draw, 6},
                                            {C::Texture, 0, Texture()}, {C::Pipeline, 4}, {C::Draw, 6}}));
}

// The GUI's states must not stay in force for the game's drawing of the next frame.
TEST(SpriteRecording, PopStateRecordsTheRestoredStates) {
  // popState both restores the saved values and records them as commands: blend back to game, and
  // sampler 0 back to the default.
  SpriteRecorder s;
  BlendState game;
  game.dest = Blend::One;
  s.setBlendState(game);
  s.pushState();
  s.setBlendState(BlendState{});
  s.setSamplerState(0, SamplerState::Of(Filter::Point, Address::Clamp));
  s.popState();
  EXPECT_EQ(s.blendState(), game);
  EXPECT_EQ(s.samplerState(0), SamplerState{});
  const SamplerState point = SamplerState::Of(Filter::Point, Address::Clamp);
  EXPECT_EQ(AfterPrefix(s), (std::vector<C>{{C::Blend, 0, game}, {C::Blend, 0, BlendState{}}, {C::Sampler, 0, point},
                                            {C::Blend, 0, game}, {C::Sampler, 0, SamplerState{}}}));
}

// ---- Shapes the batch cannot hold, and meshes ----

TEST(SpriteRecording, OversizedOrBrokenMeshesDrawNothing) {
  // A mesh's vertex count and its index list; all three cases are invalid meshes.
  struct Case {
    const char* name;
    std::size_t vertices;
    std::vector<std::uint16_t> indices;
  };
  const std::vector<Case> cases = {
      {"no indices", 3, {}},
      {"an index past its vertices", 3, {0, 1, 3}},
      {"indices that are not whole triangles", 3, {0, 1, 2, 0}},
  };
  // A fresh recorder per case, so a case that wrongly recorded something cannot hide behind an
  // earlier one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteRecorder s;
    const std::vector<SpriteVertex> vertices(c.vertices);
    s.drawMesh(nullptr, vertices, c.indices, std::nullopt, std::nullopt);
    EXPECT_EQ(AfterPrefix(s), std::vector<C>{});
    EXPECT_EQ(s.openVertexCount(), 0u);
  }
}

// The offset (5,6) moves vertex 1 from (10,0) to (15,6), and it lands at index 4+1 = 5. The given
// colour replaces the vertex colours, and indices 0,1,2 become 4,5,6. The mesh shares the
// rectangle's pipeline, so one Draw covers 6+3 = 9 indices.
TEST(SpriteRecording, AMeshTakesItsOffsetAndColour) {
  SpriteRecorder s;
  s.drawRect(kRect, kRed);  // the mesh's indices must be moved past these 4 vertices
  std::vector<SpriteVertex> vertices(3);
  vertices[1].position = {10, 0};
  vertices[2].position = {0, 10};
  const std::vector<std::uint16_t> indices = {0, 1, 2};
  s.drawMesh(nullptr, vertices, indices, Float2(5, 6), Color(1, 2, 3, 4));
  EXPECT_EQ(s.openVertices()[5].position, Float2(15, 6));
  EXPECT_EQ(s.openVertices()[6].color, Color(1, 2, 3, 4));
  EXPECT_EQ(std::vector<std::uint16_t>(s.openIndices() + 6, s.openIndices() + 9),
            (std::vector<std::uint16_t>{4, 5, 6}));
  EXPECT_EQ(AfterPrefix(s), (std::vector<C>{{C::Pipeline, 1}, {C::Draw, 9}}));
}

// The triangles a frame's recording draws, each as the three vertices' x coordinates.
std::vector<float> DrawnTriangles(SpriteRecorder& s) {
  // Finishes the frame, then walks its commands. NextBatch selects the batch and restarts the
  // index position at 0, and each Draw reads its count of indices from there. The result is the x
  // of every drawn vertex in drawing order, across all batches.
  std::vector<float> xs;
  const SpriteFrame frame = s.finishFrame();
  std::size_t batch = 0;
  std::uint32_t start = 0;
  for (const C& c : frame.commands) {
    if (c.kind == C::NextBatch) {
      batch = c.value;
      start = 0;
    } else if (c.kind == C::Draw) {
      const BatchQueue::Batch* b = frame.batches.at(batch);
      for (std::uint32_t k = start; k < start + c.value; ++k) xs.push_back(b->vertices[b->indices[k]].position.x);
      start += c.value;
    }
  }
  return xs;
}

// Shapes larger than a batch are drawn in pieces, a batch each, triangle for triangle as asked.
TEST(SpriteRecording, MeshesAndLineStringsLargerThanABatchDrawInPieces) {
  {
    // 8000 quads (32000 vertices), each vertex's x its number, indexed back to front.
    std::vector<SpriteVertex> vertices(32000);
    // Each vertex's x is its own number, so the drawn x values must equal the index list itself.
    for (std::size_t k = 0; k < vertices.size(); ++k) vertices[k].position = {static_cast<float>(k), 0};
    std::vector<std::uint16_t> indices;
    // The first triangles use the last vertices, so a piece has to carry the vertices its own
    // triangles name rather than a run from the array's start.
    for (int q = 7999; q >= 0; --q)
      for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<std::uint16_t>(4 * q + k));
    SpriteRecorder s;
    s.drawMesh(nullptr, vertices, indices, std::nullopt, std::nullopt);
    std::vector<float> expected;
    for (std::uint16_t i : indices) expected.push_back(static_cast<float>(i));
    EXPECT_EQ(DrawnTriangles(s), expected);
    EXPECT_GE(s.closedBatchCount(), 2u);
  }
  {
    // A closed zigzag of 9000 points: 18000 vertices and more.
    std::vector<Vec2> points;
    // Points alternate between y 0 and y 1, so every point is a corner.
    for (int i = 0; i < 9000; ++i) points.push_back({i * 1.0, (i % 2) * 1.0});
    std::vector<Vec2> scratch, path;
    // The same path, tessellated into one unsplit buffer with 2 vertices and 6 indices per path
    // point, serves as the reference the split drawing must match triangle for triangle.
    tess::LineStringPath(points.data(), points.size(), true, scratch, path);
    std::vector<SpriteVertex> whole(2 * path.size());
    std::vector<std::uint16_t> wholeIndices(6 * path.size());
    tess::WriteLineString(whole.data(), wholeIndices.data(), 0, path, {}, 1, kRed, true);
    SpriteRecorder s;
    s.drawLineString(points.data(), points.size(), std::nullopt, 1, kRed, true);
    std::vector<float> expected;
    for (std::uint16_t i : wholeIndices) expected.push_back(whole[i].position.x);
    EXPECT_EQ(DrawnTriangles(s), expected);
    EXPECT_GE(s.closedBatchCount(), 2u);
  }
}

TEST(SpriteRecording, ALineStringPastWhat16BitIndicesNameIsRefused) {
  SpriteRecorder s;
  std::vector<Vec2> points;
  // 40000 points need 80000 vertices, more than 16-bit indices can name even when split, so the
  // recorder draws nothing at all.
  for (int i = 0; i < 40000; ++i) points.push_back({i * 1.0, 0});  // 80000 vertices
  s.drawLineString(points.data(), points.size(), std::nullopt, 1, kRed, false);
  EXPECT_EQ(AfterPrefix(s), std::vector<C>{});
  EXPECT_EQ(s.openVertexCount(), 0u);
}

// ---- Tessellation ----

TEST(Tessellation, SegmentCounts) {
  // The segment count grows with the radius and stops at 255 (radius 2000). Fans, and pies of a
  // quarter turn, have their own counts, and a tiny pie still gets 3.
  EXPECT_EQ(tess::CircleQuality(1), 4);
  EXPECT_EQ(tess::CircleQuality(6), 7);
  EXPECT_EQ(tess::CircleQuality(8), 11);
  EXPECT_EQ(tess::CircleQuality(100), 40);
  EXPECT_EQ(tess::CircleQuality(1000), 243);
  EXPECT_EQ(tess::CircleQuality(2000), 255);
  EXPECT_EQ(tess::FanSegments(32.5f), 25);
  EXPECT_EQ(tess::PieSegments(100, std::numbers::pi_v<float> / 2), 20);
  EXPECT_EQ(tess::PieSegments(1, 0.1f), 3);
}

// Expected open vertex and index counts after one draw call.
struct ShapeCase {
  const char* name;
  void (*draw)(SpriteRecorder&);
  std::uint32_t vertices;
  std::uint32_t indices;
  std::uint32_t kind;  // the pipeline it selects
};

// A fan of n segments has n+1 vertices and 3n indices: radius 32.5 gives 25 segments, 26 vertices
// and 75 indices. Radius exactly 32 becomes a textured square of 4 vertices on pipeline 2. The
// ellipse with radii 10 and -100 takes 100, giving quality 40: 41 vertices and 120 indices.
const ShapeCase kShapeCases[] = {
    {"CircleOfRadius32IsATexturedSquare", [](SpriteRecorder& s) { s.drawCircle({50, 50}, 32, kRed); }, 4, 6, 2},
    {"CircleOfRadius32_5IsAFanOf25", [](SpriteRecorder& s) { s.drawCircle({50, 50}, 32.5f, kRed); }, 26, 75, 1},
    {"ThinRingHas4Segments", [](SpriteRecorder& s) { s.drawCircleFrame({50, 50}, 0.5f, 0.5f, kRed); }, 8, 24, 1},
    {"PieOfAngle7IsClampedToAWholeCircle",
     [](SpriteRecorder& s) { s.drawCirclePie({50, 50}, 100, 0, 7, kRed); }, 41, 117, 1},
    {"ArcOfRadius100", [](SpriteRecorder& s) { s.drawCircleArc({50, 50}, 90, 0, 1, 10, kRed); }, 80, 234, 1},
    {"EllipseUsesTheLargerRadius", [](SpriteRecorder& s) { s.drawEllipse({50, 50}, 10, -100, kRed); }, 41, 120, 1},
    {"EllipseFrame", [](SpriteRecorder& s) { s.drawEllipseFrame({50, 50}, 90, 10, 10, kRed); }, 80, 240, 1},
    {"Line", [](SpriteRecorder& s) { s.drawLine({0, 0}, {10, 0}, 2, kRed, kRed); }, 4, 6, 1},
    {"RectFrame", [](SpriteRecorder& s) { s.drawRectFrame(kRect, 1, kRed); }, 8, 24, 1},
    {"Triangle", [](SpriteRecorder& s) { s.drawTriangle({0, 0}, {1, 0}, {0, 1}, kRed, kRed, kRed); }, 3, 3, 1},
    {"ClosedSquareLineString",
     [](SpriteRecorder& s) {
       // Closed: four segments of 2 triangles, 8 vertices and 24 indices.
       const Vec2 square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
       s.drawLineString(square, 4, std::nullopt, 2, kRed, true);
     },
     8, 24, 1},
    {"OpenSquareLineString",
     [](SpriteRecorder& s) {
       // Open: the closing segment is left out, so 18 indices.
       const Vec2 square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
       s.drawLineString(square, 4, std::nullopt, 2, kRed, false);
     },
     8, 18, 1},
};

class ShapeCounts : public testing::TestWithParam<ShapeCase> {};

// Besides the counts, the last command must be one Draw of all indices, and the expected pipeline
// must appear somewhere in the recording.
TEST_P(ShapeCounts, VerticesIndicesAndPipeline) {
  SpriteRecorder s;
  GetParam().draw(s);
  EXPECT_EQ(s.openVertexCount(), GetParam().vertices);
  EXPECT_EQ(s.openIndexCount(), GetParam().indices);
  const std::vector<C> recorded = AfterPrefix(s);
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(recorded.back(), (C{C::Draw, GetParam().indices}));
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), C{C::Pipeline, GetParam().kind}), recorded.end());
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeCounts, testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tessellation, LinesAreWrittenWhereTheyShouldBe) {
  SpriteRecorder s;
  // A line from (10,10) to (20,10) of thickness 2 with a red start and a blue end.
  s.drawLine({10, 10}, {20, 10}, 2, kRed, Color(0, 0, 255));
  const SpriteVertex* v = s.openVertices();
  // Vertices 0 and 1 sit at the start and 2 and 3 at the end; each pair lies 2 apart across the
  // line.
  EXPECT_EQ(v[0].position, Float2(9.5f, 9.5f));
  EXPECT_EQ(v[1].position, Float2(9.5f, 11.5f));
  EXPECT_EQ(v[2].position, Float2(19.5f, 9.5f));
  EXPECT_EQ(v[3].position, Float2(19.5f, 11.5f));
  // End vertices take the end colour.
  EXPECT_EQ(v[2].color, Color(0, 0, 255));
}

// Degenerate input must neither poison the batch with NaN positions nor draw garbage.
TEST(Tessellation, DegenerateInputDrawsNothingOrStaysFinite) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  {
    SpriteRecorder s;
    // Each call below is refused outright, so the vertex count must stay 0.
    s.drawCircle({0, 0}, nan, kRed);
    s.drawCircle({inf, 0}, 50, kRed);
    s.drawCircleFrame({0, 0}, inf, 1, kRed);
    s.drawEllipse({0, 0}, nan, 2, kRed);
    s.drawLine({5, 5}, {5, 5}, 2, kRed, kRed);  // zero length
    s.drawCirclePie({0, 0}, 10, 0, 0, kRed);     // angle 0
    const Vec2 close[] = {{1, 1}, {1.05, 1}, {1.02, 1.03}};
    s.drawLineString(close, 3, std::nullopt, 2, kRed, false);  // all within 0.1 px
    const Vec2 bad[] = {{0, 0}, {nan, 1}};
    s.drawLineString(bad, 2, std::nullopt, 2, kRed, false);
    EXPECT_EQ(s.openVertexCount(), 0u);
  }
  {
    // An exact reversal, and a slow drift of points each closer than 0.1 to the previous one.
    SpriteRecorder s;
    // Out to x 10 and straight back, then 20 points climbing by 0.09 up to y = 1.8.
    std::vector<Vec2> path = {{0, 0}, {10, 0}, {0, 0}};
    for (int i = 1; i <= 20; ++i) path.push_back({0, i * 0.09});
    // Drawn with the offset (1,1); every written position must be finite.
    s.drawLineString(path.data(), path.size(), Float2(1, 1), 2, kRed, false);
    ASSERT_GT(s.openVertexCount(), 4u);
    for (std::uint32_t i = 0; i < s.openVertexCount(); ++i) {
      EXPECT_TRUE(std::isfinite(s.openVertices()[i].position.x)) << i;
      EXPECT_TRUE(std::isfinite(s.openVertices()[i].position.y)) << i;
    }
    // The drift reaches y = 1.8 through points kept every 0.18: more than the two ends.
    EXPECT_GT(s.openVertexCount(), 2u * 4);
  }
}

}  // namespace
}  // namespace vxl
