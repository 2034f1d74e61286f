#pragma once
// The engine object: owns the 37 components for the whole run. Components reach each other
// only through the static getters, which are valid once every component exists.
#include <memory>

#include "core/ComponentList.hpp"

namespace vxl {

#define VXL_FORWARD_DECLARE(Name, Interface) class Interface;
VXL_COMPONENTS(VXL_FORWARD_DECLARE)
#undef VXL_FORWARD_DECLARE

class VoxilEngine {
 public:
  // Runs the 37 factories in slot order. If one throws, the components made so far are
  // destroyed in reverse order and the exception goes on.
  VoxilEngine();
  ~VoxilEngine();  // reverse slot order, the logger last
  VoxilEngine(const VoxilEngine&) = delete;
  VoxilEngine& operator=(const VoxilEngine&) = delete;

  static VoxilEngine* Instance() { return s_instance; }

#define VXL_GETTER(Name, Interface) \
  static Interface* Get##Name() { return s_instance ? s_instance->m_##Name.get() : nullptr; }
  VXL_COMPONENTS(VXL_GETTER)
#undef VXL_GETTER

 private:
  // Declared first so that it is destroyed last: clears the process-wide pointer only after
  // every component's destructor has run.
  struct InstanceReset {
    ~InstanceReset() { s_instance = nullptr; }
  } m_instanceReset;

  inline static VoxilEngine* s_instance = nullptr;

#define VXL_MEMBER(Name, Interface) std::unique_ptr<Interface> m_##Name;
  VXL_COMPONENTS(VXL_MEMBER)
#undef VXL_MEMBER
};

}  // namespace vxl
