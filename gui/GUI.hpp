#pragma once
// GUI windows and widgets (slot 34).
#include <memory>

namespace vxl {

class IVoxilGUI {
 public:
  virtual ~IVoxilGUI() = default;
  virtual bool init() = 0;
  virtual void draw() = 0;  // records the GUI windows' drawing
};

class CGUI final : public IVoxilGUI {
 public:
  bool init() override { return true; }
  void draw() override {}
};

std::unique_ptr<IVoxilGUI> CreateGUI();

}  // namespace vxl
