#include "core/Addon.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "core/VoxilEngine.hpp"
#include "vxl/Log.hpp"

namespace vxl {
namespace {

void LogRemoved(const String& name, const char* where, const std::string& what) {
  Log(LogLevel::Fail, u"Addon: \"" + name + u"\" の " + Utf8ToString(where) + u" で例外が発生したため取り除きました (" +
                          Utf8ToString(what) + u")。");
}

// Runs one call of an add-on; false when it threw, which is logged.
template <class Call>
bool Guarded(const String& name, const char* where, Call&& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    LogRemoved(name, where, e.what());
  } catch (...) {
    LogRemoved(name, where, "unknown");
  }
  return false;
}

}  // namespace

// Add-ons go in the reverse of their registration: a later one may use an earlier one.
CAddon::~CAddon() {
  while (!m_addons.empty()) m_addons.pop_back();
}

bool CAddon::add(const String& name, std::unique_ptr<IAddon> addon) {
  if (!addon) {
    Log(LogLevel::Fail, u"Addon::Register() : \"" + name + u"\" に渡されたアドオンが空です。");
    return false;
  }
  if (find(name)) {
    Log(LogLevel::Fail, u"Addon::Register() : \"" + name + u"\" は登録済みです。");
    return false;
  }
  bool ready = false;
  if (!Guarded(name, "init", [&] { ready = addon->init(); })) return false;
  if (!ready) {
    Log(LogLevel::Fail, u"Addon::Register() : \"" + name + u"\" の init が失敗しました。");
    return false;
  }
  // Added during a step, it is stepped from the next frame on (the steps go by index).
  m_addons.push_back({name, std::move(addon), false});
  return true;
}

bool CAddon::remove(const String& name) {
  const auto it = std::find_if(m_addons.begin(), m_addons.end(),
                               [&](const Entry& e) { return !e.removed && e.name == name; });
  if (it == m_addons.end()) return false;
  it->removed = true;
  if (m_stepping == 0) sweep();
  return true;
}

IAddon* CAddon::find(const String& name) {
  for (const Entry& e : m_addons)
    if (!e.removed && e.name == name) return e.addon.get();
  return nullptr;
}

void CAddon::step(Step which) {
  ++m_stepping;
  const std::size_t count = m_addons.size();
  for (std::size_t i = 0; i < count; ++i) {
    // By index and looked up again each time: an add-on may register others while it steps.
    if (m_addons[i].removed) continue;
    IAddon* addon = m_addons[i].addon.get();
    bool keep = true;
    const bool ran = which == Step::Update ? Guarded(m_addons[i].name, "update", [&] { keep = addon->update(); })
                                           : Guarded(m_addons[i].name, "draw", [&] { addon->draw(); });
    if (!ran || !keep) m_addons[i].removed = true;
  }
  --m_stepping;
  if (m_stepping == 0) sweep();
}

void CAddon::sweep() {
  // Destroyed outside the vector: a destructor that registers or removes others finds it whole.
  std::vector<std::unique_ptr<IAddon>> gone;
  for (Entry& e : m_addons)
    if (e.removed) gone.push_back(std::move(e.addon));
  std::erase_if(m_addons, [](const Entry& e) { return e.removed; });
  while (!gone.empty()) gone.pop_back();
}

bool CAddon::update() {
  step(Step::Update);
  return true;
}

void CAddon::draw() { step(Step::Draw); }

std::unique_ptr<IVoxilAddon> CreateAddon() { return std::make_unique<CAddon>(); }

namespace Addon {
namespace {
IVoxilAddon* Component(const char* call) {
  IVoxilAddon* addons = VoxilEngine::GetAddon();
  if (!addons) Log(LogLevel::Fail, std::string("Addon::") + call + "() : エンジンの実行中 (Main の中) でのみ使えます。");
  return addons;
}
}  // namespace

bool Register(const String& name, std::unique_ptr<IAddon> addon) {
  IVoxilAddon* addons = Component("Register");
  return addons && addons->add(name, std::move(addon));
}

bool Remove(const String& name) {
  IVoxilAddon* addons = Component("Remove");
  return addons && addons->remove(name);
}

IAddon* GetAddon(const String& name) {
  IVoxilAddon* addons = VoxilEngine::GetAddon();
  return addons ? addons->find(name) : nullptr;
}

}  // namespace Addon
}  // namespace vxl
