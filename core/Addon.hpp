#pragma once
// The add-on component (slot 36): the game's add-ons in the order of registration, stepped by
// the frame update. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "vxl/Addon.hpp"

namespace vxl {

class IVoxilAddon {
 public:
  virtual ~IVoxilAddon() = default;
  virtual bool update() = 0;  // steps every add-on; false ends the run (never, here)
  virtual void draw() = 0;    // into the frame being finished
  virtual bool add(const String& name, std::unique_ptr<IAddon> addon) = 0;
  virtual bool remove(const String& name) = 0;
  virtual IAddon* find(const String& name) = 0;
};

class CAddon final : public IVoxilAddon {
 public:
  ~CAddon() override;
  bool update() override;
  void draw() override;
  bool add(const String& name, std::unique_ptr<IAddon> addon) override;
  bool remove(const String& name) override;
  IAddon* find(const String& name) override;

 private:
  struct Entry {
    String name;
    std::unique_ptr<IAddon> addon;
    bool removed = false;  // waits for the end of the step that removed it
  };
  enum class Step : std::uint8_t { Update, Draw };
  void step(Step which);
  void sweep();

  std::vector<Entry> m_addons;
  int m_stepping = 0;  // a step runs: removals wait for its end
};

std::unique_ptr<IVoxilAddon> CreateAddon();

}  // namespace vxl
