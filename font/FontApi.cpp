// The public font: fonts made by size and typeface or by face name, and files registered.
#include "core/VoxilEngine.hpp"
#include "font/Font.hpp"
#include "vxl/Font.hpp"
#include "vxl/Log.hpp"

namespace vxl {

namespace {
// The engine's font component, null when the engine is not running; every function below checks it
// and falls back to id 0, an empty name or zero.
IVoxilFont* Component() { return VoxilEngine::GetFont(); }

std::uint32_t CreateWithTypeface(std::int32_t size, std::int32_t typeface) {
  IVoxilFont* fonts = Component();
  // The component turns the typeface index into a face name, so both constructors end in the same
  // create().
  return fonts ? fonts->create(fonts->typefaceName(typeface), size) : 0;
}
}  // namespace

void FontTag::Release(std::uint32_t id) {
  // Without a component nothing is released.
  if (IVoxilFont* fonts = Component()) fonts->release(id);
}

Font::Font(std::int32_t size, std::int32_t typeface) : Resource(CreateWithTypeface(size, typeface)) {}

Font::Font(std::int32_t size, const String& faceName)
    : Resource(Component() ? Component()->create(faceName, size) : 0) {}

bool Font::Register(const String& path) {
  IVoxilFont* fonts = Component();
  if (!fonts) {
    Log(LogLevel::Fail, u"Font::Register(\"" + path + u"\"): the engine is not running; register fonts inside Main.");
    return false;
  }
  return fonts->registerFontFile(path, false);
}

DrawableText Font::operator()(const String& text) const { return DrawableText(*this, text); }
String Font::faceName() const { return Component() ? Component()->faceName(id()) : String(); }
std::int32_t Font::size() const { return Component() ? Component()->size(id()) : 0; }
std::int32_t Font::height() const { return Component() ? Component()->height(id()) : 0; }

}  // namespace vxl
