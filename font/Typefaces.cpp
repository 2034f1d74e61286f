// The font component's registry: the built-in typefaces and registered files, fonts made and
// let go, and the glyph cache each font fills.
#include <algorithm>

#include "core/Handle.hpp"
#include "font/Font.hpp"
#include "font/FontAtlas.hpp"
#include "vxl/FileSystem.hpp"
#include "vxl/Format.hpp"
#include "vxl/Log.hpp"

namespace vxl {
namespace {

// A face name and the file path that registers it; the path is also the key in m_registered.
struct BuiltInTypeface {
  const char16_t* faceName;
  const char16_t* path;
};

// The eight built-in typefaces. Debian ships M+ 1p's successor, M PLUS 1, as OpenType files: the
// build copies its weights under these names (engine/CMakeLists.txt), heavy being ExtraBold.
constexpr BuiltInTypeface kTypefaces[8] = {
    {u"UmePlus P Gothic", u"engine/fonts/umeplus-p-gothic.ttf"},
    {u"M+ 1p thin", u"engine/fonts/mplus/mplus-1p-thin.otf"},
    {u"M+ 1p light", u"engine/fonts/mplus/mplus-1p-light.otf"},
    {u"M+ 1p regular", u"engine/fonts/mplus/mplus-1p-regular.otf"},
    {u"M+ 1p medium", u"engine/fonts/mplus/mplus-1p-medium.otf"},
    {u"M+ 1p bold", u"engine/fonts/mplus/mplus-1p-bold.otf"},
    {u"M+ 1p heavy", u"engine/fonts/mplus/mplus-1p-heavy.otf"},
    {u"M+ 1p black", u"engine/fonts/mplus/mplus-1p-black.otf"},
};
// Meiryo, the face of the null font and the print console, is a Windows face: typeface 0 is the
// Japanese face that stands in for it.
constexpr const char16_t* kMeiryo = u"Meiryo";

// Case is ignored only for ASCII A to Z; every other unit must match exactly, and the lengths must
// be equal.
bool SameFaceName(std::u16string_view a, std::u16string_view b) {
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) {
           return lower(x) == lower(y);
         });
}

// Meiryo is checked first and maps to typeface 0; a name matching no entry gives -1.
int BuiltInIndex(std::u16string_view faceName) {
  if (SameFaceName(faceName, kMeiryo)) return 0;
  for (int i = 0; i < 8; ++i)
    if (SameFaceName(faceName, kTypefaces[i].faceName)) return i;
  return -1;
}

}  // namespace

// Every FontData owns an atlas from the start, even one never made valid, so the destructor can
// always retire it.
FontData::FontData() : atlas(std::make_shared<FontAtlas>()) {}
// Layouts kept from this font may outlive it: they see the atlas retired and are not drawn.
FontData::~FontData() { atlas->retire(); }

CFont::CFont() = default;

// Fonts are released before the library's private files are removed; the library may be null when
// init failed to make it.
CFont::~CFont() {
  forgetLastFont();
  m_fonts.clear();
  if (m_library) m_library->removePrivateFiles();
}

// Typeface files are only noted here and registered on first use; a library that fails to
// initialise is dropped, and openFace then returns nothing, so the null font (Meiryo at 24) fails
// and init returns false.
bool CFont::init() {
  for (int i = 0; i < 8; ++i) m_typefaces[i] = {kTypefaces[i].path, false};
  if (!FileSystem::Exists(u"engine/fonts/umeplus-p-gothic.ttf")) Log(LogLevel::Info, "標準フォントを使用しません。");
  if (!FileSystem::Exists(u"engine/fonts/mplus")) Log(LogLevel::Info, "M+ フォントを使用しません。");
  m_library = platform::CreateFontLibrary();
  if (!m_library->init()) m_library.reset();
  std::shared_ptr<FontData> null = makeFontData(kMeiryo, 24);
  if (!null->valid) {
    Log(LogLevel::Fail, "CFont: Null Font の作成に失敗しました。");
    return false;
  }
  forgetLastFont();
  m_fonts.setNull(std::move(null));
  return true;
}

// The file is registered silently on the first request, and the typeface is marked registered even
// when that fails, so a missing file is tried once only.
String CFont::typefaceName(std::int32_t index) {
  if (index < 0 || index >= 8) {
    Log(LogLevel::Fail, "CFont: 書体の番号は 0 以上 7 以下にしてください。");
    return u"";
  }
  Typeface& typeface = m_typefaces[index];
  if (!typeface.registered) {
    registerFontFile(typeface.path, true);
    typeface.registered = true;
  }
  return kTypefaces[index].faceName;
}

// A path already registered is only warned about and still counts as success.
bool CFont::registerFontFile(const String& path, bool silent) {
  if (m_registered.contains(path)) {
    Log(LogLevel::Warning, u"フォント \"" + path + u"\" はすでにシステムに登録されています。");
    return true;
  }
  if (m_library && m_library->addPrivateFile(StringToUtf8(path))) {
    m_registered.insert(path);
    return true;
  }
  if (!silent) Log(LogLevel::Fail, u"システムに登録しようとしたフォント \"" + path + u"\" が見つかりませんでした。");
  return false;
}

// Zero is the id of a failed create.
std::uint32_t CFont::create(const String& faceName, std::int32_t size) {
  if (faceName.empty()) {
    Log(LogLevel::Fail, "CFont: 空の フォント名です。");
    return 0;
  }
  std::shared_ptr<FontData> data = makeFontData(faceName, size);
  if (!data->valid) {
    Log(LogLevel::Fail, "CFont: Font の作成に失敗しました。");
    return 0;
  }
  forgetLastFont();
  return m_fonts.add(std::move(data));
}

// Always returns a FontData; valid is set only when every step succeeded. Names of 32 or more
// UTF-16 units and sizes outside 1..128 are refused.
std::shared_ptr<FontData> CFont::makeFontData(const String& faceName, std::int32_t size) {
  auto data = std::make_shared<FontData>();
  if (faceName.size() >= 32) {
    Log(LogLevel::Fail, "フォントの名前が長すぎるため、Font の作成に失敗しました。");
    return data;
  }
  if (size < 1 || size > 128) {
    Log(LogLevel::Fail, "Font のサイズは 1 以上 128 以下にしてください。");
    return data;
  }
  // The face is opened at twice the size: size 24 opens a cell 48 high.
  data->face = openFace(faceName, 2 * size);
  if (!data->face) return data;
  data->metrics = data->face->metrics();
  data->faceName = faceName;
  data->size = static_cast<std::uint32_t>(size);
  data->cache.atlasHeight = AtlasHeightForSize(size);
  MeasuredGlyphs glyphs(*data);
  // A lone space has no ink, so its width is its advance less its xOffset: an advance of 10 with
  // no offset gives tab stops 80 apart.
  data->tabWidth = 8 * LayOutText(u" ", {data->metrics.height, 0}, glyphs, nullptr).w;
  data->valid = true;
  return data;
}

// A built-in name is opened from its registered file; when that file is not registered or will not
// open, the name is opened through the library instead.
std::unique_ptr<platform::FontFace> CFont::openFace(const String& faceName, std::int32_t cellHeight) {
  if (!m_library) return nullptr;
  if (const int index = BuiltInIndex(faceName); index >= 0) {
    typefaceName(index);
    const String& path = m_typefaces[index].path;
    if (m_registered.contains(path))
      if (auto face = m_library->openFile(StringToUtf8(path), cellHeight)) return face;
  }
  return m_library->open(StringToUtf8(faceName), cellHeight);
}

String CFont::faceName(std::uint32_t id) const {
  const auto font = get(id);
  return font ? font->faceName : String();
}

std::int32_t CFont::size(std::uint32_t id) const {
  const auto font = get(id);
  return font ? static_cast<std::int32_t>(font->size) : 0;
}

std::int32_t CFont::height(std::uint32_t id) const {
  const auto font = get(id);
  return font ? font->metrics.height : 0;
}

// A change in freshStarts across the call means the largest atlas was cleared, which is logged
// once.
bool CFont::cacheGlyphs(FontData& font, std::u16string_view text) {
  GlyphSource source{*font.face, font.metrics, m_scratch};
  const std::uint32_t freshStarts = font.cache.freshStarts;
  const bool cached = CacheGlyphs(font.cache, source, text, *font.atlas);
  if (font.cache.freshStarts != freshStarts)
    LogOnce(LogLevel::Warning, Format(u"Font \"", font.faceName, u"\" ", font.size,
                                      u": the glyph atlas is full at its largest size and starts afresh; texts with "
                                      u"many distinct characters are rasterised again."));
  return cached;
}

std::unique_ptr<IVoxilFont> CreateFont() { return std::make_unique<CFont>(); }

}  // namespace vxl
