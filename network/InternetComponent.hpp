#pragma once
// The download component: it owns every download's thread, joins the finished ones once a
// frame, and stops and joins the rest when the engine ends.
#include <memory>

#include "network/Downloader.hpp"

namespace vxl {

class IVoxilInternet {
 public:
  virtual ~IVoxilInternet() = default;
  virtual void update() = 0;  // joins finished downloads, reaps finished browser launches
  virtual DownloadTask download(const std::string& url, const std::filesystem::path& target, bool placeholderTarget) = 0;
};

class CInternet final : public IVoxilInternet {
 public:
  void update() override;
  DownloadTask download(const std::string& url, const std::filesystem::path& target, bool placeholderTarget) override;

 private:
  Downloader m_downloader;
};
std::unique_ptr<IVoxilInternet> CreateInternet();

}  // namespace vxl
