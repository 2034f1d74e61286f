#pragma once
// Keyboard and mouse state per frame (slot 20).
#include <cstdint>
#include <memory>

#include "vxl/Geometry.hpp"

namespace vxl {

class IVoxilInput {
 public:
  virtual ~IVoxilInput() = default;
  virtual bool init(void* window) = 0;
  virtual void update() = 0;  // the keyboard and mouse snapshot of the next frame
  virtual bool isDown(std::uint8_t code) const = 0;   // this frame
  virtual bool wasDown(std::uint8_t code) const = 0;  // the previous frame
  virtual Point mousePos() const = 0;
  virtual Point previousMousePos() const = 0;
};

class CInput final : public IVoxilInput {
 public:
  bool init(void*) override { return true; }
  void update() override {}
  bool isDown(std::uint8_t) const override { return false; }
  bool wasDown(std::uint8_t) const override { return false; }
  Point mousePos() const override { return {}; }
  Point previousMousePos() const override { return {}; }
};

std::unique_ptr<IVoxilInput> CreateInput();

}  // namespace vxl
