/*
 * Loads the start-up picture, converts it to premultiplied BGRA and shows it centred on the
 * display in a platform splash window at a chosen opacity. `m_shown` gates both setAlpha and
 * close: it is set only once the window has been created, and close clears it before destroying
 * the window, so a second close or the destructor's close does nothing. A fade-out steps the
 * opacity down with short sleeps before the window goes.
 */
#include "core/Splash.hpp"

#include <filesystem>

#include "platform/Thread.hpp"
#include "platform/Video.hpp"
#include "vxl/Log.hpp"

namespace vxl {
namespace {

constexpr const char16_t* kSplashFile = u"engine/splash.png";
constexpr int kFirstAlpha = 20;

}  // namespace

// Each colour is scaled by alpha and truncated; for example r = 200 with a = 128 gives 200 * 128 /
// 255 = 100.39, stored as 100.
std::vector<std::uint8_t> PremultipliedBGRA(const Image& image) {
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(image.width()) * image.height() * 4);
  for (const Color& c : image) {
    const double a = c.a;
    out.push_back(static_cast<std::uint8_t>(c.b * a / 255.0));
    out.push_back(static_cast<std::uint8_t>(c.g * a / 255.0));
    out.push_back(static_cast<std::uint8_t>(c.r * a / 255.0));
    out.push_back(c.a);
  }
  return out;
}

CSplash::~CSplash() { close(true); }

bool CSplash::init() {
  std::error_code error;
  // A missing picture is not an error: init returns false without logging, and the error_code
  // overload keeps a filesystem failure from throwing.
  if (!std::filesystem::exists(std::filesystem::path(kSplashFile), error)) return false;
  const Image picture = Image::load(kSplashFile);
  if (picture.isEmpty()) {
    Log(LogLevel::Fail, "スプラッシュ画像のロードに失敗しました。");
    return false;
  }
  m_width = picture.width();
  m_height = picture.height();
  m_window = platform::CreateSplashWindow();
  // On failure the window is dropped and `m_shown` stays false, so the later calls do nothing.
  if (!m_window || !m_window->create(PremultipliedBGRA(picture).data(), m_width, m_height)) {
    m_window.reset();
    return false;
  }
  m_shown = true;
  // This must come after `m_shown` is set, or setAlpha would return at once.
  setAlpha(0, kFirstAlpha);
  return true;
}

void CSplash::setAlpha(int milliseconds, int alpha) {
  if (!m_shown) return;
  const platform::DisplayInfo screen = platform::GetVideo().display();
  // A picture larger than the display gets a negative offset.
  m_window->show((screen.width - m_width) / 2, (screen.height - m_height) / 2, alpha);
  m_window->pump();
  if (milliseconds > 0) platform::SleepMilliseconds(milliseconds);
}

void CSplash::close(bool immediate) {
  if (!m_shown) return;
  if (!immediate)
    for (int alpha = 250; alpha >= 10; alpha -= 10) setAlpha(8, alpha);
  m_shown = false;
  m_window->destroy();
  m_window.reset();
  if (!immediate) platform::SleepMilliseconds(50);
}

std::unique_ptr<IVoxilSplash> CreateSplash() { return std::make_unique<CSplash>(); }

}  // namespace vxl
