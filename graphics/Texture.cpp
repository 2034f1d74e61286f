/*
 * Keeps each GPU texture as a GLTexture record in a handle table inside CGLTexture and hands
 * callers a numeric id, with 0 meaning failure. init must run first: it stores the device and
 * builds a kNullSize x kNullSize placeholder that is stored as the table's null entry. Creation
 * goes through make, which builds the record and uploads it with an optional mip chain, and then
 * insert, which checks validity and adds it to the table. Writes go through writable, Intersect
 * and write, and write flushes pending 2D draws that sample the texture before updating it. The
 * public Texture and DynamicTexture wrappers reach the component through the engine and fall back
 * to zeros when it is absent.
 */
#include "graphics/Texture.hpp"

#include <algorithm>
#include <vector>

#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "graphics/Sprite.hpp"
#include "vxl/Log.hpp"

namespace vxl {
namespace {

// Colour and side length of the placeholder texture that init creates; in this file only init
// reads them.
constexpr Color kNullColor(255, 255, 0, 255);
constexpr std::int32_t kNullSize = 16;

// Only A8 maps to the device's A8 format; every other TextureFormat is uploaded as RGBA8.
platform::PixelFormat GpuFormat(TextureFormat format) {
  return format == TextureFormat::A8 ? platform::PixelFormat::A8 : platform::PixelFormat::RGBA8;
}

// The part of `rect` that lies on a width x height texture; a negative size is empty.
Rect Intersect(const Rect& rect, std::int32_t width, std::int32_t height) {
  if (rect.w <= 0 || rect.h <= 0) return {};
  // Edges are computed in 64 bits so x + w cannot overflow. Example: rect (-4, 2, 10, 10) on an 8
  // x 8 texture gives left 0, top 2, right 6 and bottom 8, so the result is (0, 2, 6, 6); a rect
  // wholly off the texture yields an empty Rect.
  const std::int64_t left = std::max<std::int64_t>(rect.x, 0);
  const std::int64_t top = std::max<std::int64_t>(rect.y, 0);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{rect.x} + rect.w, width);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{rect.y} + rect.h, height);
  if (right <= left || bottom <= top) return {};
  return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
          static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
}

// The engine's texture component; it can be null, so the wrappers below test it before calling
// through it.
IVoxilTexture* Component() { return VoxilEngine::GetTexture(); }

}  // namespace

// Frees the device texture only when both the device and the handle are set, so a record whose
// creation failed is destroyed without a device call.
GLTexture::~GLTexture() {
  if (gpu && texture) gpu->destroyTexture(texture);
}

// Halves both sides per level and stops as soon as either side reaches 1. Example: 8 x 4 goes 8x4,
// 4x2, 2x1 for 3 levels; 1 x 8 and 8 x 1 both give 1 level, because the width test or the loop
// condition ends it at once.
std::int32_t MipLevelCount(std::int32_t width, std::int32_t height) {
  if (width < 2) return 1;
  std::int32_t levels = 1;
  while (height > 1) {
    width = std::max(width / 2, 1);
    height = std::max(height / 2, 1);
    ++levels;
    if (width <= 1) break;
  }
  return levels;
}

// Must run before any creation, since make returns nullptr while m_gpu is unset. The placeholder
// is immutable and has no mips, and it is stored through setNull rather than given an id.
bool CGLTexture::init(platform::Gpu& gpu) {
  m_gpu = &gpu;
  const Image yellow(kNullSize, kNullSize, kNullColor);
  std::shared_ptr<GLTexture> null = make(&yellow, kNullSize, kNullSize, TextureFormat::RGBA8, false, false);
  if (!null) {
    Log(LogLevel::Fail, "CD3D11Texture: Null Texture の作成に失敗しました。");
    return false;
  }
  m_table.setNull(std::move(null));
  return true;
}

// Builds the record and uploads it in one createTexture call; usage follows dynamic, with Default
// rewritable and Immutable not. With an image, pixels holds one pointer per level, each level the
// previous one halved; without an image, pixels stays empty. Returns nullptr on failure and sets
// valid only on success.
std::shared_ptr<GLTexture> CGLTexture::make(const Image* image, std::int32_t width, std::int32_t height,
                                            TextureFormat format, bool mipmapped, bool dynamic) {
  if (!m_gpu) return nullptr;
  auto record = std::make_shared<GLTexture>();
  record->gpu = m_gpu;
  record->width = width;
  record->height = height;
  record->format = format;
  record->usage = dynamic ? TextureUsage::Default : TextureUsage::Immutable;
  record->dynamic = dynamic;
  record->mipmapped = mipmapped;
  record->levels = mipmapped ? MipLevelCount(width, height) : 1;
  std::vector<Image> chain;
  std::vector<const void*> pixels;
  if (image) {
    pixels.push_back(image->data());
    const Image* previous = image;
    // Reserving every level up front keeps chain from reallocating during the loop, so previous
    // and the pointers already in pixels stay valid; the loop makes levels - 1 pushes, which never
    // exceeds this capacity.
    chain.reserve(static_cast<std::size_t>(record->levels));
    for (std::int32_t level = 1; level < record->levels; ++level) {
      chain.push_back(previous->halved());
      previous = &chain.back();
      pixels.push_back(previous->data());
    }
  }
  record->texture = m_gpu->createTexture(width, height, GpuFormat(format), record->levels, pixels);
  if (!record->texture) {
    Log(LogLevel::Fail, mipmapped ? "fail: mipped CreateTexture2D" : "fail: CreateTexture2D");
    return nullptr;
  }
  record->valid = true;
  return record;
}

// Rejects a null or invalid record with id 0, the value every create method returns on failure;
// otherwise returns the id the table's add gives.
std::uint32_t CGLTexture::insert(std::shared_ptr<GLTexture> texture) {
  if (!texture || !texture->valid) {
    Log(LogLevel::Fail, "CD3D11Texture: Texture の作成に失敗しました。");
    return 0;
  }
  return m_table.add(std::move(texture));
}

// Static texture with Immutable usage, so writable refuses it later; an empty image is refused
// before any device work.
std::uint32_t CGLTexture::createFromImage(const Image& image, bool mipmapped) {
  if (image.isEmpty()) {
    Log(LogLevel::Fail, "CD3D11Texture: 空の Image から Texture を作成することはできません。");
    return 0;
  }
  return insert(make(&image, image.width(), image.height(), TextureFormat::RGBA8, mipmapped, false));
}

// Same upload as createFromImage, but with Default usage and no mip chain, so fill and fillRegion
// accept it.
std::uint32_t CGLTexture::createDynamicFromImage(const Image& image) {
  if (image.isEmpty()) {
    Log(LogLevel::Fail, "CD3D11Texture: 空の Image から Texture を作成することはできません。");
    return 0;
  }
  return insert(make(&image, image.width(), image.height(), TextureFormat::RGBA8, false, true));
}

// A size outside 1..kMaxSize returns 0 without logging; formats other than RGBA8 and A8 are
// refused with a log. No pixels are passed to make.
std::uint32_t CGLTexture::createDynamic(std::int32_t width, std::int32_t height, TextureFormat format) {
  if (width < 1 || width > kMaxSize || height < 1 || height > kMaxSize) return 0;
  if (format != TextureFormat::RGBA8 && format != TextureFormat::A8) {
    Log(LogLevel::Fail, "CD3D11Texture: Texture の作成に失敗しました。");
    return 0;
  }
  return insert(make(nullptr, width, height, format, false, true));
}

std::uint32_t CGLTexture::createGrown(std::uint32_t id, std::int32_t width, std::int32_t height) {
  // Id 0 and ids missing from entries are screened before get, so only a stored texture is grown.
  const auto old = id == 0 || !m_table.entries.contains(id) ? nullptr : m_table.get(id);
  if (!old || !old->dynamic || width < old->width || height < old->height || width > kMaxSize || height > kMaxSize)
    return 0;
  // The old record stays in the table under its own id and the caller receives a second id for the
  // grown copy, which has Default usage, one level and no mips.
  auto grown = std::make_shared<GLTexture>();
  grown->gpu = m_gpu;
  grown->width = width;
  grown->height = height;
  grown->format = old->format;
  grown->usage = TextureUsage::Default;
  grown->dynamic = true;
  grown->texture = m_gpu->createGrownTexture(old->texture, width, height);
  if (!grown->texture) {
    Log(LogLevel::Fail, "fail: CreateTexture2D");
    return 0;
  }
  grown->valid = true;
  return insert(std::move(grown));
}

// size, hasMipmaps and format read whatever record get returns and fall back to a zero size, false
// and RGBA8 when it gives none.
Point CGLTexture::size(std::uint32_t id) const {
  const auto t = m_table.get(id);
  return t ? Point(t->width, t->height) : Point();
}

bool CGLTexture::hasMipmaps(std::uint32_t id) const {
  const auto t = m_table.get(id);
  return t && t->mipmapped;
}

TextureFormat CGLTexture::format(std::uint32_t id) const {
  const auto t = m_table.get(id);
  return t ? t->format : TextureFormat::RGBA8;
}

// Accepts only Default usage with RGBA8 pixels, so dynamic A8 textures are written through MapFont
// instead; `image` only chooses which log message names the caller.
GLTexture* CGLTexture::writable(std::uint32_t id, bool image) {
  const auto t = m_table.get(id);
  if (!t) return nullptr;
  if (t->usage != TextureUsage::Default) {
    Log(LogLevel::Fail, image ? "failed: CD3D11Texture::fill(Image) Texture usage が D3D11_USAGE_DEFAULT ではありません。"
                              : "failed: CD3D11Texture::fill(Color) Texture usage が D3D11_USAGE_DEFAULT ではありません。");
    return nullptr;
  }
  if (t->format != TextureFormat::RGBA8) {
    Log(LogLevel::Fail, image ? "failed: CD3D11Texture::fill(Image) Texture format が DXGI_FORMAT_R8G8B8A8_UNORM ではありません。"
                              : "failed: CD3D11Texture::fill(Color) Texture format が DXGI_FORMAT_R8G8B8A8_UNORM ではありません。");
    return nullptr;
  }
  return t.get();
}

bool CGLTexture::write(std::uint32_t id, GLTexture& texture, const Rect& rect, const Color* pixels,
                       std::int32_t rowPixels) {
  if (rect.w <= 0 || rect.h <= 0) return true;  // nothing of it lies on the texture
  // Draws recorded before this write show the pixels the texture had when they were made: they
  // are drawn first.
  if (const SpriteRecorder* recorder = SpriteRecording(); recorder && recorder->samples(id))
    if (IVoxilGraphics* graphics = VoxilEngine::GetGraphics()) graphics->flush2D();
  // rowPixels is the source stride in pixels, which lets a sub-rectangle of a wider image be sent
  // without copying it out.
  return m_gpu->updateTexture(texture.texture, rect.x, rect.y, rect.w, rect.h, pixels, rowPixels);
}

// The image must match the texture exactly, and the whole texture is then written through
// fillRegion, which repeats the checks; wait is passed on and ignored there.
bool CGLTexture::fill(std::uint32_t id, const Image& image, bool wait) {
  GLTexture* t = writable(id, true);
  if (!t) return false;
  if (image.width() != t->width || image.height() != t->height) {
    Log(LogLevel::Fail, "failed: CD3D11Texture::fill(Image) Image のサイズは Texture のサイズと同じにする必要があります。");
    return false;
  }
  return fillRegion(id, image, wait, Rect(0, 0, t->width, t->height));
}

bool CGLTexture::fill(std::uint32_t id, Color color, bool wait) {
  GLTexture* t = writable(id, false);
  if (!t) return false;
  return fillRegion(id, color, wait, Rect(0, 0, t->width, t->height));
}

// Unlike the Color overload, the image must still be texture-sized, and only its clipped rectangle
// is sent. Example: with an 8-wide image and rect (2, 3, 4, 2), the source starts at pixel 3 * 8 +
// 2 = 26 with a stride of 8.
bool CGLTexture::fillRegion(std::uint32_t id, const Image& image, bool, const Rect& rect) {
  GLTexture* t = writable(id, true);
  if (!t) return false;
  if (image.width() != t->width || image.height() != t->height) {
    Log(LogLevel::Fail, "failed: CD3D11Texture::fill(Image) Image のサイズは Texture のサイズと同じにする必要があります。");
    return false;
  }
  const Rect r = Intersect(rect, t->width, t->height);
  // A rect lying wholly off the texture counts as success with nothing written.
  if (r.w <= 0) return true;
  return write(id, *t, r, image.data() + static_cast<std::size_t>(r.y) * image.width() + r.x, image.width());
}

bool CGLTexture::fillRegion(std::uint32_t id, Color color, bool, const Rect& rect) {
  GLTexture* t = writable(id, false);
  if (!t) return false;
  const Rect r = Intersect(rect, t->width, t->height);
  if (r.w <= 0) return true;
  // One solid block the size of the clipped rect, sent with stride r.w.
  const std::vector<Color> pixels(static_cast<std::size_t>(r.w) * r.h, color);
  return write(id, *t, r, pixels.data(), r.w);
}

// Writes glyph coverage as alpha into an A8 texture with Default usage; any other format or usage
// returns false with a log.
bool CGLTexture::MapFont(std::uint32_t id, const Rect& region, const std::uint8_t* coverage,
                         std::int32_t padding) {
  const auto t = m_table.get(id);
  if (!t) return false;
  if (t->usage != TextureUsage::Default) {
    Log(LogLevel::Fail, "failed: CD3D11Texture::MapFont() Texture usage が Dyanmic ではありません。");
    return false;
  }
  if (t->format != TextureFormat::A8) {
    Log(LogLevel::Fail, "failed: CD3D11Texture::MapFont() Texture format が DXGI_FORMAT_A8_UNORM ではありません。");
    return false;
  }
  if (region.w <= 0 || region.h <= 0) return true;
  // A region reaching off the atlas would write outside it: refused whole.
  if (!coverage || padding < 0 || region.x < 0 || region.y < 0 ||
      std::int64_t{region.x} + region.w > t->width || std::int64_t{region.y} + region.h > t->height)
    return false;
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(region.w) * region.h);
  // Each source row is region.w + padding bytes long, while the output rows are packed at
  // region.w.
  const std::size_t sourceRow = static_cast<std::size_t>(region.w) + static_cast<std::size_t>(padding);
  for (std::int32_t i = 0; i < region.h; ++i) {
    for (std::int32_t j = 0; j < region.w; ++j) {
      // Levels above 16 are clamped, then scaled by 255 / 16 with integer division: 16 gives 255,
      // 8 gives 127 and 0 gives 0.
      const std::uint32_t level = std::min<std::uint32_t>(coverage[i * sourceRow + j], 16);
      alpha[static_cast<std::size_t>(i) * region.w + j] = static_cast<std::uint8_t>(level * 255 / 16);
    }
  }
  return m_gpu->updateTexture(t->texture, region.x, region.y, region.w, region.h, alpha.data(), region.w);
}

void CGLTexture::bindPixelStage(std::int32_t slot, std::uint32_t id) {
  const auto t = m_table.get(id);
  // Binding does nothing when get gives no record or when init has not yet set m_gpu.
  if (t && m_gpu) m_gpu->bindTexture(platform::ShaderStage::Pixel, slot, t->texture);
}

void CGLTexture::bindVertexStage(std::int32_t slot, std::uint32_t id) {
  const auto t = m_table.get(id);
  if (t && m_gpu) m_gpu->bindTexture(platform::ShaderStage::Vertex, slot, t->texture);
}

platform::TextureHandle CGLTexture::deviceTexture(std::uint32_t id) const {
  const auto t = m_table.get(id);
  return t ? t->texture : platform::TextureHandle{};
}

// The engine's factory; the result still needs init before it can create textures.
std::unique_ptr<IVoxilTexture> CreateTexture() { return std::make_unique<CGLTexture>(); }

// ---- The public classes ----

void TextureTag::Release(std::uint32_t id) {
  // With no component the release is skipped.
  if (IVoxilTexture* component = Component()) component->release(id);
}

namespace {
std::uint32_t CreateFrom(const Image& image, bool mipmapped) {
  IVoxilTexture* component = Component();
  // Returns 0 when there is no component, the same id a failed creation gives.
  return component ? component->createFromImage(image, mipmapped) : 0;
}
}  // namespace

// Both constructors pass the resulting id, 0 on failure, to the Created constructor. If loading
// the path leaves the image empty, createFromImage refuses it and the id is 0.
Texture::Texture(const Image& image, bool mipmapped) : Texture(Created{CreateFrom(image, mipmapped)}) {}

Texture::Texture(const String& path, bool mipmapped)
    : Texture(Created{CreateFrom(Image::load(path), mipmapped)}) {}

std::int32_t Texture::width() const { return Component() ? Component()->size(id()).x : 0; }
std::int32_t Texture::height() const { return Component() ? Component()->size(id()).y : 0; }
TextureFormat Texture::format() const { return Component() ? Component()->format(id()) : TextureFormat::RGBA8; }
bool Texture::hasMipmaps() const { return Component() && Component()->hasMipmaps(id()); }

// UVs are the pixel rectangle divided by the texture size. Example: on a 256 x 128 texture, (64,
// 32, 32, 16) gives uv (0.25, 0.25, 0.375, 0.375) and size (32, 16).
TextureRegion Texture::operator()(double x, double y, double w, double h) const {
  const double W = width();
  const double H = height();
  TextureRegion region;
  region.texture = *this;
  region.uv = {static_cast<float>(x / W), static_cast<float>(y / H), static_cast<float>((x + w) / W),
               static_cast<float>((y + h) / H)};
  region.size = {w, h};
  return region;
}

TextureRegion Texture::operator()(double w, double h) const { return (*this)(0.0, 0.0, w, h); }

DynamicTexture::DynamicTexture(std::int32_t width, std::int32_t height, TextureFormat format)
    : Texture(Created{Component() ? Component()->createDynamic(width, height, format) : 0}) {}

bool DynamicTexture::fill(const Image& image) {
  // A null texture is first replaced by a new RGBA8 dynamic texture sized to the image, so the
  // first fill sets the size; if that creation fails, the fill returns false.
  if (isNull()) *this = DynamicTexture(image.width(), image.height(), TextureFormat::RGBA8);
  if (isNull()) return false;
  return Component()->fill(id(), image, true);
}

bool DynamicTexture::fill(Color color) {
  // The null texture is the shared placeholder: never written, whatever the caller holds.
  if (isNull() || !Component()) return false;
  return Component()->fill(id(), color, true);
}

bool DynamicTexture::fillRegion(const Rect& region, Color color) {
  if (isNull() || !Component()) return false;
  return Component()->fillRegion(id(), color, true, region);
}

bool DynamicTexture::fillRegion(const Image& image, const Rect& region) {
  if (isNull() || !Component()) return false;
  return Component()->fillRegion(id(), image, true, region);
}

// ---- Drawing textured shapes ----

RectF TextureRegion::draw(double x, double y, Color c) const {
  // Draws only when a sprite component exists, but returns the screen rect either way.
  if (IVoxilSprite* sprite = VoxilEngine::GetSprite())
    sprite->drawTexturedRect(texture,
                             {static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + size.x),
                              static_cast<float>(y + size.y)},
                             uv, c);
  return {x, y, size.x, size.y};
}

const TexturedQuad& TexturedQuad::draw(Color c) const {
  // The quad's corners are narrowed from double to float for the sprite component.
  auto f = [](const Vec2& p) { return Float2(static_cast<float>(p.x), static_cast<float>(p.y)); };
  if (IVoxilSprite* sprite = VoxilEngine::GetSprite())
    sprite->drawTexturedQuad(texture, f(quad.p0), f(quad.p1), f(quad.p2), f(quad.p3), uv, c);
  return *this;
}

}  // namespace vxl
