/*
 * Holds the exit-event bits in one atomic word that any thread can set and the frame update reads
 * and clears. Once the exit-requested bit is in, reports are refused and Check never clears the
 * word.
 */
#include "core/ExitEvents.hpp"

#include <atomic>

#include "vxl/System.hpp"

namespace vxl::ExitEvents {
namespace {

std::atomic<std::int32_t> gWord{0};

}  // namespace

void Reset() { gWord.store(0); }

void Report(std::int32_t bits) {
  std::int32_t word = gWord.load();
  // Test and set in one step, so no report slips in after System::Exit().
  while (!(word & ExitEvent::ExitRequested) && !gWord.compare_exchange_weak(word, word | bits)) {
  }
}

void RequestExit() { gWord.fetch_or(ExitEvent::ExitRequested); }

Decision Check(std::int32_t mask) {
  Decision decision;
  decision.read = gWord.load();
  decision.ending = decision.read & (mask | ExitEvent::ExitRequested);
  // Only the bits seen in the read are removed: if 0x4 was read while 0x2 arrives, the word is
  // left as 0x2 for the next Check.
  if (!decision.ending) gWord.fetch_and(~decision.read);
  return decision;
}

const char* Describe(std::int32_t ending) {
  struct Text {
    std::int32_t bit;
    const char* text;
  };
  static constexpr Text kTexts[] = {
      {ExitEvent::CloseButton, "System::Update() : ExitEvent CloseButton"},
      {ExitEvent::EscapeKey, "System::Update() : ExitEvent EscapeKey"},
      {ExitEvent::LeftClick, "System::Update() : ExitEvent LeftClick"},
      {ExitEvent::RightClick, "System::Update() : ExitEvent RightClick"},
      {ExitEvent::Unfocus, "System::Update() : ExitEvent Unfocus"},
      {ExitEvent::AnyKey, "System::Update() : ExitEvent AnyKey"},
      {ExitEvent::ExitRequested, "System::Update() : ExitEvent System::Exit() called"},
  };
  for (const Text& t : kTexts)
    if (ending & t.bit) return t.text;
  return "";
}

}  // namespace vxl::ExitEvents
