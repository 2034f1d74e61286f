#pragma once
// Fonts: the glyph cache and text drawing (slot 29).
#include <memory>

namespace vxl {

class IVoxilFont {
 public:
  virtual ~IVoxilFont() = default;
  virtual bool init() = 0;
};

class CFont final : public IVoxilFont {
 public:
  bool init() override { return true; }
};

std::unique_ptr<IVoxilFont> CreateFont();

}  // namespace vxl
