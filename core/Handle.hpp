#pragma once
// One resource component's table of resources by 32-bit id. Id 0 holds the component's null
// object, put there by its init; ids count up from 1 and are reused only after the counter has
// gone past 0xFFFFFFFF. Main thread only.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "vxl/Resource.hpp"
#include "vxl/String.hpp"

namespace vxl {

namespace detail {
void CountResourceReleased();                  // tells the profiler about one release
void LogTableFull(std::u16string_view name);   // "<name> これ以上のデータを確保できません。"

// While one lives, resources made and let go are the engine's own housekeeping (a glyph atlas
// it starts afresh by itself), not the game making and dropping assets: the churn check does
// not count them.
class UncountedResources {
 public:
  UncountedResources();
  ~UncountedResources();
  UncountedResources(const UncountedResources&) = delete;
  UncountedResources& operator=(const UncountedResources&) = delete;
};
}  // namespace detail

template <class Data>
class HandleTable {
 public:
  static constexpr std::size_t kMaxEntries = 0x0CCCCCCC;

  explicit HandleTable(String kindName) : name(std::move(kindName)) {}

  // Puts the null object under id 0.
  void setNull(std::shared_ptr<Data> data) { entries[0] = std::move(data); }

  // A new id for `data`, or 0 (logged) when the table is full after the ids have wrapped.
  std::uint32_t add(std::shared_ptr<Data> data) {
    if (++counter == 0) wrapped = true;
    if (wrapped) {
      if (entries.size() >= limit) {
        detail::LogTableFull(name);
        return 0;
      }
      while (counter == 0 || entries.contains(counter)) ++counter;
    }
    entries.emplace(counter, std::move(data));
    return counter;
  }

  // The entry for `id`; the null object when there is none.
  std::shared_ptr<Data> get(std::uint32_t id) const {
    const std::shared_ptr<Data>* entry = entryFor(id);
    return entry ? *entry : nullptr;
  }

  // The same without taking a reference (a count shared with other threads costs two atomic
  // operations): for a caller that is done with it before anything can release the entry.
  Data* find(std::uint32_t id) const {
    const std::shared_ptr<Data>* entry = entryFor(id);
    return entry ? entry->get() : nullptr;
  }

  // Drops the entry (never the null object) and counts one release. The data is let go after
  // the entry is gone, so that its destructor may use the table.
  void release(std::uint32_t id) {
    if (id == 0) return;
    auto node = entries.extract(id);
    if (node.empty()) return;
    detail::CountResourceReleased();
  }

  // Empties the table, null object included; for the component's destruction.
  void clear() { entries.clear(); }

  String name;                 // the kind: "Texture", "Sound", "Font", ...
  std::uint32_t counter = 0;   // the last id handed out
  bool wrapped = false;        // the counter has passed 0xFFFFFFFF
  std::size_t limit = kMaxEntries;
  std::unordered_map<std::uint32_t, std::shared_ptr<Data>> entries;

 private:
  const std::shared_ptr<Data>* entryFor(std::uint32_t id) const {
    auto it = entries.find(id);
    if (it == entries.end()) it = entries.find(0);
    return it == entries.end() ? nullptr : &it->second;
  }
};

}  // namespace vxl
