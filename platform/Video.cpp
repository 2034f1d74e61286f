// Choice of the window-system driver: the named drivers, and the one the run uses.
#include "platform/Video.hpp"

#include <algorithm>
#include <cstdio>

namespace vxl::platform {
namespace {

std::unique_ptr<Video> gVideo;
bool gVideoReady = false;

}  // namespace

constexpr VideoDriver kVideoDrivers[] = {
    {"SDL2", CreateSdlVideo},
    {"null", CreateNullVideo},
};

std::span<const VideoDriver> VideoDrivers() { return kVideoDrivers; }

bool SelectVideo(std::string_view name) {
  if (gVideo) return gVideoReady;
  const auto driver = std::find_if(std::begin(kVideoDrivers), std::end(kVideoDrivers),
                                   [&](const VideoDriver& d) { return name == d.name; });
  if (driver == std::end(kVideoDrivers)) {
    std::fprintf(stderr, "Voxil: there is no video driver named \"%.*s\".\n", static_cast<int>(name.size()),
                 name.data());
    return false;
  }
  gVideo = driver->create();
  gVideoReady = gVideo->init();
  if (!gVideoReady) std::fprintf(stderr, "Voxil: no display could be opened.\n");
  return gVideoReady;
}

void UseVideo(std::unique_ptr<Video> video) {
  gVideo = std::move(video);
  gVideoReady = gVideo && gVideo->init();
}

Video& GetVideo() {
  if (gVideo) return *gVideo;
  static const std::unique_ptr<Video> unselected = CreateNullVideo();
  return *unselected;
}

bool VideoReady() { return gVideo && gVideoReady; }

void ReleaseVideo() {
  gVideo.reset();
  gVideoReady = false;
}

}  // namespace vxl::platform
