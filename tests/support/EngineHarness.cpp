#include "support/EngineHarness.hpp"

#include "vxl/System.hpp"

namespace vxl::test {
namespace {

std::function<void()> gBody;

void Trampoline() { gBody(); }

}  // namespace

int RunEngineWith(std::function<void()> body) {
  gBody = std::move(body);
  const int code = RunEngine(&Trampoline);
  gBody = nullptr;
  return code;
}

}  // namespace vxl::test
