#pragma once
// The shape every resource kind's public class shares (textures, fonts, sounds, ...): a small
// value holding a reference-counted handle to an id in its component's table. Copies share the
// handle; the last copy gives the id back. Id 0 is the kind's null object, which every failed
// creation yields and which still works.
//
// Resources are made inside Main (or code it calls), while the engine runs. One made before
// the engine starts (at namespace scope, in a static object) or after it has ended is the
// null object, and one line on standard error names its kind and says so.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace vxl {

struct FontTag;
struct SoundTag;
struct TextureTag;
struct GUITag;

namespace detail {
void CountResourceCreated();  ///< tells the profiler about one creation
/// False, after the line on standard error, when no engine runs to make a `kind`.
bool EngineRunsFor(const char* kind);

/// The name of a resource kind in that line.
template <class Tag>
constexpr const char* ResourceKind() {
  if constexpr (std::is_same_v<Tag, FontTag>) return "Font";
  else if constexpr (std::is_same_v<Tag, SoundTag>) return "Sound";
  else if constexpr (std::is_same_v<Tag, TextureTag>) return "Texture";
  else if constexpr (std::is_same_v<Tag, GUITag>) return "GUI";
  else return "resource";
}
}  // namespace detail

/// The id of one resource. `Tag::Release(id)` is the kind's release operation; its table
/// ignores id 0.
template <class Tag>
class VoxilHandle {
 public:
  explicit VoxilHandle(std::uint32_t id_) noexcept : id(id_) {}  ///< owns `id_` from now on
  ~VoxilHandle() { Tag::Release(id); }  ///< gives the id back to its table
  VoxilHandle(const VoxilHandle&) = delete;
  VoxilHandle& operator=(const VoxilHandle&) = delete;

  const std::uint32_t id;  ///< the row in the component's table; 0 is the null object
};

/// Base of a public resource class. `Tag` becomes the class's nested `Handle` type, e.g.
///   struct TextureTag { static void Release(std::uint32_t id); };
///   class Texture : public Resource<TextureTag> { ... };   // Texture::Handle is TextureTag
template <class Tag>
class Resource {
 public:
  using Handle = Tag;  ///< the kind's tag, which releases its ids

  /// The null object; nothing is reported to the profiler.
  Resource() : m_handle(std::make_shared<VoxilHandle<Tag>>(0)) {}
  virtual ~Resource() = default;  ///< the last copy gives the id back
  Resource(const Resource&) = default;             ///< shares the resource; nothing is duplicated
  Resource& operator=(const Resource&) = default;  ///< shares the other's resource, lets go of its own

  /// The resource's id in its table; 0 for the null object.
  std::uint32_t id() const { return m_handle->id; }
  /// Equal when both name the same id: copies are equal, two loads of one file are not.
  friend bool operator==(const Resource& a, const Resource& b) { return a.id() == b.id(); }

 protected:
  /// Wraps the id a component's create operation returned (0 when it failed) and counts one
  /// creation either way.
  explicit Resource(std::uint32_t createdId)
      : m_handle(std::make_shared<VoxilHandle<Tag>>(createdId)) {
    if (detail::EngineRunsFor(detail::ResourceKind<Tag>())) detail::CountResourceCreated();
  }

  std::shared_ptr<VoxilHandle<Tag>> m_handle;  ///< shared by every copy
};

}  // namespace vxl
