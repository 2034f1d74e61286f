#pragma once
// The engine's settings from "engine/config.ini" (slot 2). Every read has a default.
#include <cstdint>
#include <memory>
#include <string>

namespace vxl {

class IVoxilConfig {
 public:
  virtual ~IVoxilConfig() = default;
  virtual bool init() = 0;
  // Keys are "Section.kName": i integer, b boolean, e enumeration text.
  virtual std::int32_t getInt(const std::string& key, std::int32_t defaultValue) const = 0;
  virtual bool getBool(const std::string& key, bool defaultValue) const = 0;
  virtual std::string getEnum(const std::string& key, const std::string& defaultValue) const = 0;
};

// Answers every key with its default until the configuration file is read.
class CConfig final : public IVoxilConfig {
 public:
  bool init() override { return true; }
  std::int32_t getInt(const std::string&, std::int32_t d) const override { return d; }
  bool getBool(const std::string&, bool d) const override { return d; }
  std::string getEnum(const std::string&, const std::string& d) const override { return d; }
};

std::unique_ptr<IVoxilConfig> CreateConfig();

}  // namespace vxl
