/*
 * Builds the engine's HTML log page and mirrors each entry on standard error. init opens the page
 * under the executable's name and writes its head with the level stylesheet. The write calls then
 * append entries under m_mutex while m_isOpen holds, each level first clamped to 0..6 so it always
 * indexes kLevelClasses. The destructor appends the credits, which also close the body and html
 * elements, and then closes the page.
 */
#include "core/Logger.hpp"

#include <unistd.h>

#include <algorithm>
#include <boost/archive/iterators/base64_from_binary.hpp>
#include <boost/archive/iterators/transform_width.hpp>
#include <climits>
#include <string>
#include <vector>

#include "vxl/Image.hpp"

namespace vxl {
namespace {

// Indexed by the clamped level, so the order must stay error (0) through debug (6); each name is
// also a p class in kStyleSheet.
constexpr const char16_t* kLevelClasses[] = {u"error", u"fail", u"warning", u"script",
                                             u"app",   u"info", u"debug"};

// Ends inside the title element: init appends the escaped executable name and the rest of the
// head.
constexpr const char16_t* kHeadStart =
    u"<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\" />\n<title>";

constexpr const char16_t* kStyleSheet =
    u"body {\n"
    u"\tbackground-color: #18202A;\n"
    u"\tfont-family: 'Segoe UI','メイリオ','Meiryo','ヒラギノ角ゴ Pro W3','Hiragino Kaku Gothic Pro',"
    u"'Osaka','ＭＳ Ｐゴシック','MS PGothic','Arial',sans-serif;\n"
    u"}\n"
    u"h2\t\t\t{ color: #FFEEDD; text-align: center; }\n"
    u"p\t\t\t{ margin: 0px 12% 0px; padding: 5px 20px 5px; font-size: 14px; }\n"
    u"p.error\t\t{ background: #F03000; color: #000011; }\n"
    u"p.fail\t\t{ background: #E08000; color: #001122; }\n"
    u"p.warning\t{ background: #D0D020; color: #001133; }\n"
    u"p.script\t{ background: #20AA4A; color: #FFEEFF; }\n"
    u"p.app\t\t{ background: #202A2A; color: #FFEEDD; }\n"
    u"p.info\t\t{ background: #000A0A; color: #FFEEDD; }\n"
    u"p.debug\t\t{ background: #001F2F; color: #FFEEDD; }\n"
    u"p.advice\t{ background: #000A0A; color: #FFEEDD; }\n"
    u"p.resource\t{ background: #008A20; color: #FFEEDD; }\n"
    u"p.credit0\t{ color: #FFEEDD; text-align: center; font-size: 20px; }\n"
    u"p.credit1\t{ color: #FFEEDD; text-align: center; font-size: 12px; }\n";

// The engine and the libraries it is built on, each with its notice.
struct Credit {
  const char16_t* title;
  const char16_t* notice;
};
constexpr Credit kCredits[] = {
    {u"Voxil Engine May 2014 v2", u"Copyright (c) 2014 The Voxil Engine developers."},
    {u"libpng version 1.6.9 - February 6, 2014",
     u"Copyright (c) 1998-2014 Glenn Randers-Pehrson, distributed under the libpng license."},
    {u"zlib version 1.2.8, April 28, 2013", u"Copyright (C) 1995-2013 Jean-loup Gailly and Mark Adler."},
    {u"libjpeg-turbo version 1.3.0",
     u"This software is based in part on the work of the Independent JPEG Group."},
    {u"OpenJPEG version 1.5.0",
     u"Copyright (c) 2002-2012, Communications and Remote Sensing Laboratory, Universite catholique de Louvain (UCL), Belgium."},
    {u"libwebp version 0.4.0", u"Copyright (c) 2010, Google Inc. All rights reserved."},
    {u"libmpg123 version 1.16.0",
     u"Copyright (c) 1995-2013 by Michael Hipp and others, distributed under the terms of the LGPL 2.1."},
    {u"libogg version 1.3.0", u"Copyright (c) 2002, Xiph.org Foundation."},
    {u"libvorbis version 1.3.3", u"Copyright (c) 2002-2008 Xiph.org Foundation."},
    {u"OpenCV version 2.4.8",
     u"Copyright (C) 2000-2008, Intel Corporation. Copyright (C) 2009-2011, Willow Garage Inc. All rights reserved."},
    {u"PolyPartition Library version r7", u"Copyright (C) 2011 by Ivan Fratric."},
    {u"tinyobjloader", u"Copyright 2012-2013, Syoyo Fujita."},
    {u"SoundTouch library",
     u"Copyright (c) Olli Parviainen, distributed under the terms of the LGPL 2.1."},
};

// Ends with the closing body and html tags, so it must be the last text on the page; only the
// destructor writes it.
String CreditsBlock() {
  String block = u"\n<br>\n";
  for (const Credit& credit : kCredits) {
    block += u"<p class=\"credit0\">";
    block += credit.title;
    block += u"</p>\n<p class=\"credit1\">";
    block += credit.notice;
    block += u"</p>\n<br>\n";
  }
  block += u"</body>\n</html>";
  return block;
}

// Keeps any level inside the seven entries of kLevelClasses: -3 becomes 0 and 9 becomes 6.
int ClampLevel(int level) { return std::clamp(level, 0, 6); }

String Base64(const std::vector<std::uint8_t>& bytes) {
  using namespace boost::archive::iterators;
  using Encoder = base64_from_binary<transform_width<const std::uint8_t*, 6, 8>>;
  const std::uint8_t* data = bytes.data();
  String text(Encoder(data), Encoder(data + bytes.size()));
  // transform_width emits no padding, so the '=' signs are added here: 4 bytes encode to 6
  // characters, and (3 - 4 % 3) % 3 = 2 more make 8.
  text.append((3 - bytes.size() % 3) % 3, u'=');
  return text;
}

}  // namespace

String ExecutableName() {
  char buffer[PATH_MAX + 1] = {};
  // readlink adds no terminator, so the returned length bounds the name, and a failure falls back
  // to "voxil". For /opt/game/demo.bin the cut after the last slash gives demo.bin and the cut at
  // the last dot gives demo; without a slash, npos + 1 wraps to 0 and the whole name stays.
  const ssize_t length = ::readlink("/proc/self/exe", buffer, PATH_MAX);
  std::string name = length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : "voxil";
  name = name.substr(name.find_last_of('/') + 1);
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
  return Utf8ToString(name);
}

String EscapeHtml(std::u16string_view text) {
  String out;
  out.reserve(text.size());
  for (const char16_t c : text) {
    switch (c) {
      case u'"': out += u"&quot;"; break;
      case u'&': out += u"&amp;"; break;
      case u'\'': out += u"&apos;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      default: out += c; break;
    }
  }
  return out;
}

// Clearing m_isOpen under the lock makes a writeImage still encoding outside the lock drop its
// entry instead of writing it after the credits.
CLogger::~CLogger() {
  std::lock_guard lock(m_mutex);
  m_writer.write(CreditsBlock());
  m_isOpen = false;
  m_writer.close();
  m_onceIds.clear();
}

// The page is opened before the logger counts as open, so that a failure to create it reaches
// the debugger output (the file itself then stays empty and the run goes on).
bool CLogger::init() {
  // Escaped because the name goes into both the title and the heading. The result reports only
  // whether the file opened; m_isOpen is set either way.
  const String name = EscapeHtml(ExecutableName());
  {
    std::lock_guard lock(m_mutex);
    m_isOpen = true;
  }
  TextWriter page(ExecutableName() + u"_log.html", OpenMode::Trunc, TextEncoding::UTF8);
  std::lock_guard lock(m_mutex);
  m_writer = page;
  m_writer.write(kHeadStart + name + u" Log</title>\n<style>\n" + kStyleSheet +
                 u"</style>\n</head>\n<body>\n<h2>" + name + u" Log</h2>\n");
  return m_writer.isOpened();
}

bool CLogger::passes(int level) const {
  if (!m_isOpen) return false;
  // Output level 0 keeps levels below 4, 1 keeps levels below 6, 2 keeps all; any other value acts
  // as 0, so 5 keeps 0 to 3.
  return m_outputLevel == 2 || level < (m_outputLevel == 1 ? 6 : 4);
}

void CLogger::writeEntry(int level, std::u16string_view text) {
  WriteDebugOutput(level, text);
  m_writer.write(u"<p class=\"" + String(kLevelClasses[level]) + u"\">" + EscapeHtml(text) +
                 u"</p>\n");
}

void CLogger::write(int level, std::u16string_view text) {
  level = ClampLevel(level);
  std::lock_guard lock(m_mutex);
  if (passes(level)) writeEntry(level, text);
}

// The picture is scaled and encoded outside the lock: the image code logs its own failures.
void CLogger::writeImage(int level, std::u16string_view text, const Image& image) {
  level = ClampLevel(level);
  std::int32_t maxSize = 0;
  std::int32_t quality = 0;
  {
    std::lock_guard lock(m_mutex);
    if (!passes(level)) return;
    WriteDebugOutput(level, text);
    maxSize = m_imageMaxSize;
    quality = m_imageQuality;
  }
  // Only the settings are read under the lock. With the default size 160, a 640 by 480 picture is
  // fitted into a 160 square, while a 160 by 100 one is used as it is.
  const bool fits = image.width() <= maxSize && image.height() <= maxSize;
  const Image scaled = fits ? Image() : image.fitted(maxSize, maxSize);
  const Image& shown = fits ? image : scaled;
  const bool png = quality == 100;
  const std::vector<std::uint8_t> bytes = png ? shown.encodePNG() : shown.encodeJPEG(quality);

  String entry = u"<p class=\"" + String(kLevelClasses[level]) + u"\">";
  // An empty encoding leaves the paragraph with only the escaped text.
  if (!bytes.empty()) {
    entry += u"<img src=\"data:image/" + String(png ? u"png" : u"jpeg") + u";base64," + Base64(bytes) +
             u"\" width=\"" + Utf8ToString(std::to_string(shown.width())) + u"\" height=\"" +
             Utf8ToString(std::to_string(shown.height())) + u"\">";
  }
  entry += EscapeHtml(text) + u"</p>\n";
  std::lock_guard lock(m_mutex);
  // Checked again because the destructor may have closed the page while the picture was encoded.
  if (m_isOpen) m_writer.write(entry);
}

void CLogger::writeRaw(std::u16string_view html) {
  std::lock_guard lock(m_mutex);
  if (!m_isOpen) return;
  // The HTML goes in unescaped; its stderr line carries level -1.
  WriteDebugOutput(-1, html);
  m_writer.write(String(html) + u"\n");
}

void CLogger::writeOnce(int level, std::u16string_view text, std::int32_t id) {
  level = ClampLevel(level);
  std::lock_guard lock(m_mutex);
  // The level is checked before the id is recorded, so an id filtered out now can still be written
  // once after the output level is raised.
  if (!passes(level) || !m_onceIds.insert(id).second) return;
  writeEntry(level, text);
}

void CLogger::setOutputLevel(std::int32_t level) {
  std::lock_guard lock(m_mutex);
  m_outputLevel = level;
}

void CLogger::setImageMaxSize(std::int32_t pixels) {
  std::lock_guard lock(m_mutex);
  m_imageMaxSize = std::clamp(pixels, 1, 8192);
}

void CLogger::setImageQuality(std::int32_t quality) {
  std::lock_guard lock(m_mutex);
  // The unsigned cast sends negative values past 100 too, so -1 becomes 100 and selects PNG.
  m_imageQuality = static_cast<std::uint32_t>(quality) > 100 ? 100 : quality;
}

void CLogger::flush() {
  std::lock_guard lock(m_mutex);
  m_writer.flush();
}

std::unique_ptr<IVoxilLogger> CreateLogger() { return std::make_unique<CLogger>(); }

}  // namespace vxl
