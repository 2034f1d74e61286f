#include "core/Handle.hpp"

#include <cstdio>

#include "core/Profiler.hpp"
#include "core/VoxilEngine.hpp"
#include "vxl/Log.hpp"

namespace vxl::detail {
namespace {
// Resources are made and let go on the main thread only.
int gUncountedScopes = 0;
}  // namespace

UncountedResources::UncountedResources() { ++gUncountedScopes; }
UncountedResources::~UncountedResources() { --gUncountedScopes; }

// Resources made or let go while no engine runs (in tests, or by static objects) are not
// counted: there is no frame to count them in.
void CountResourceCreated() {
  if (gUncountedScopes > 0) return;
  if (IVoxilProfiler* profiler = VoxilEngine::GetProfiler()) profiler->countCreated();
}

bool EngineRunsFor(const char* kind) {
  if (VoxilEngine::Instance()) return true;
  std::fprintf(stderr,
               "Voxil: a %s was made while the engine is not running, so it is the null %s; "
               "resources are made inside Main (or code it calls), not at namespace scope or in static objects.\n",
               kind, kind);
  std::fflush(stderr);
  return false;
}

void CountResourceReleased() {
  if (gUncountedScopes > 0) return;
  if (IVoxilProfiler* profiler = VoxilEngine::GetProfiler()) profiler->countReleased();
}

void LogTableFull(std::u16string_view name) {
  Log(LogLevel::Fail, String(name) + u" これ以上のデータを確保できません。");
}

}  // namespace vxl::detail
