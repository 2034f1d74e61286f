/*
 * Queues dropped file paths under a mutex, but only while accepting is on, and stamps each path
 * with the steady clock in milliseconds. take() hands the whole queue over at once. The DragDrop
 * functions go through the engine's instance and return false or an empty list when there is none.
 */
#include <chrono>
#include <utility>

#include "core/VoxilEngine.hpp"
#include "desktop/DesktopComponents.hpp"
#include "vxl/DragDrop.hpp"
#include "vxl/Log.hpp"

namespace vxl {

void CDragdrop::drop(const String& path, const Point& pos) {
  // The clock is read before the lock, so time spent waiting for the lock is not counted in the
  // stamp.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::lock_guard lock(m_mutex);
  if (!m_accepting) return;
  m_dropped.push_back({path, pos, std::chrono::duration_cast<std::chrono::milliseconds>(now).count()});
}

void CDragdrop::accept(bool accept) {
  std::lock_guard lock(m_mutex);
  m_accepting = accept;
  // Turning acceptance off also throws away paths that were queued and not yet taken.
  if (!accept) m_dropped.clear();
}

bool CDragdrop::hasNew() const {
  std::lock_guard lock(m_mutex);
  return !m_dropped.empty();
}

std::vector<DroppedFilePath> CDragdrop::take() {
  std::lock_guard lock(m_mutex);
  // std::exchange moves the queue out and leaves an empty one, so each drop is returned exactly
  // once.
  return std::exchange(m_dropped, {});
}

std::unique_ptr<IVoxilDragdrop> CreateDragdrop() { return std::make_unique<CDragdrop>(); }

namespace DragDrop {

void AcceptFilePaths(bool accept) {
  if (IVoxilDragdrop* dragdrop = VoxilEngine::GetDragdrop()) dragdrop->accept(accept);
}

bool HasNewFilePaths() {
  IVoxilDragdrop* dragdrop = VoxilEngine::GetDragdrop();
  return dragdrop && dragdrop->hasNew();
}

std::vector<DroppedFilePath> GetDroppedFilePaths() {
  IVoxilDragdrop* dragdrop = VoxilEngine::GetDragdrop();
  return dragdrop ? dragdrop->take() : std::vector<DroppedFilePath>{};
}

}  // namespace DragDrop
}  // namespace vxl
