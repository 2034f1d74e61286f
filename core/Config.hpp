#pragma once
// The engine's settings from "engine/config.ini" (slot 2), written with its defaults when
// missing and read once at start-up. Every read has a default.
#include <cstdint>
#include <memory>
#include <string>

#include "vxl/IniReader.hpp"
#include "vxl/String.hpp"

namespace vxl {

class IVoxilConfig {
 public:
  virtual ~IVoxilConfig() = default;
  virtual bool init() = 0;
  virtual const INIReader& getReader() const = 0;
  // Keys are "Section.kName": i integer, b boolean, e enumeration text. A missing key or an
  // unusable value ("yes" for a boolean, "wide" for an integer) gives the default.
  virtual std::int32_t getInt(const std::string& key, std::int32_t defaultValue) const = 0;
  virtual bool getBool(const std::string& key, bool defaultValue) const = 0;
  virtual std::string getEnum(const std::string& key, const std::string& defaultValue) const = 0;
};

class CConfig final : public IVoxilConfig {
 public:
  // Writes the default file when it is missing, then reads it. False when it cannot be read.
  bool init() override;
  const INIReader& getReader() const override { return m_reader; }
  std::int32_t getInt(const std::string& key, std::int32_t defaultValue) const override;
  bool getBool(const std::string& key, bool defaultValue) const override;
  std::string getEnum(const std::string& key, const std::string& defaultValue) const override;

 private:
  INIReader m_reader;
};

std::unique_ptr<IVoxilConfig> CreateConfig();

// Where the file lives, relative to the current directory, and what a missing one becomes.
inline constexpr const char16_t* kConfigPath = u"engine/config.ini";
extern const char16_t* const kDefaultConfigText;

}  // namespace vxl
