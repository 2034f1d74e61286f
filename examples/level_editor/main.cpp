// A level editor for a block breaker, built on the desktop services:
//   click a cell       cycle its block (none, 1, 2, 3 hits)
//   S / O              save / open the level through the desktop's file dialogs
//   C / V              copy the level as text / paste a level copied as text
//   K                  choose the colour of the blocks
//   D                  download the daily stage (the URL in stage_url.txt, if there is one)
//   H                  open the editor's web page in the browser
//   drop a picture     it becomes the background
// A level is 8 lines of 12 digits, one per cell.
#include <vxl/Voxil.hpp>

#include <array>
#include <optional>

using namespace vxl;

namespace {

constexpr int kColumns = 12;
constexpr int kRows = 8;
constexpr Point kOrigin(40, 60);
constexpr Point kCell(60, 24);
using Level = std::array<std::array<int, kColumns>, kRows>;

String LevelToText(const Level& level) {
  String text;
  for (const auto& row : level) {
    for (const int cell : row) text += static_cast<char16_t>(u'0' + cell);
    text += u'\n';
  }
  return text;
}

// Nothing when the text is not a level: a paste of something else changes nothing.
std::optional<Level> LevelFromText(const String& text) {
  Level level{};
  int row = 0, column = 0;
  for (const char16_t c : text) {
    if (c == u'\r') continue;
    if (c == u'\n') {
      if (column != kColumns) return std::nullopt;
      if (++row == kRows) return level;
      column = 0;
      continue;
    }
    if (c < u'0' || c > u'3' || column == kColumns || row == kRows) return std::nullopt;
    level[row][column++] = c - u'0';
  }
  return row == kRows - 1 && column == kColumns ? std::optional<Level>(level) : std::nullopt;
}

String ReadAll(const String& path) {
  TextReader reader(path);
  String text, line;
  while (reader.readLine(line)) text += line + u"\n";
  return text;
}

}  // namespace

void Main() {
  Window::SetTitle(u"level editor");
  const Font font(16);
  const std::vector<FileFilter> levelFiles = {FileFilter{u"Levels", {u"txt"}}};
  Level level{};
  Color blockColor(255, 160, 40);
  Texture background;
  DownloadTask download;
  String status = u"S save  O open  C copy  V paste  K colour  D download  H help  (drop a picture)";

  while (System::Update()) {
    const Point mouse = Mouse::Pos();
    const Point cell((mouse.x - kOrigin.x) / kCell.x, (mouse.y - kOrigin.y) / kCell.y);
    const bool onGrid = mouse.x >= kOrigin.x && mouse.y >= kOrigin.y && cell.x < kColumns && cell.y < kRows;
    if (onGrid && KeyLButton.clicked()) level[cell.y][cell.x] = (level[cell.y][cell.x] + 1) % 4;

    if (KeyS.clicked()) {
      if (const auto path = Dialog::SaveFile(levelFiles, u"level.txt")) {
        TextWriter writer(*path, OpenMode::Trunc, TextEncoding::UTF8);
        writer.write(LevelToText(level));
        status = u"saved " + *path;
      }
    }
    if (KeyO.clicked()) {
      if (const auto path = Dialog::OpenFile(levelFiles)) {
        const auto opened = LevelFromText(ReadAll(*path));
        if (opened) level = *opened;
        status = opened ? u"opened " + *path : u"not a level: " + *path;
      }
    }
    if (KeyC.clicked()) status = Clipboard::SetText(LevelToText(level)) ? u"copied" : u"the clipboard refused";
    if (KeyV.clicked()) {
      const auto pasted = LevelFromText(Clipboard::GetText());
      if (pasted) level = *pasted;
      status = pasted ? u"pasted" : u"the clipboard holds no level";
    }
    if (KeyK.clicked()) {
      if (const auto color = Dialog::SelectColor(blockColor)) blockColor = *color;
    }
    if (KeyD.clicked() && download.isDone()) {
      const String url = FileSystem::Exists(u"stage_url.txt") ? ReadAll(u"stage_url.txt") : String();
      download = Internet::DownloadToTemp(url.empty() ? url : url.substr(0, url.find(u'\n')));
      status = download.isDone() ? u"put the stage's address in stage_url.txt" : u"downloading...";
    }
    if (!download.isDone()) status = Format(u"downloading ", static_cast<int>(download.progress() * 100), u"%");
    if (download.isDone() && download.succeeded() && !download.path().empty()) {
      const auto stage = LevelFromText(ReadAll(download.path()));
      if (stage) level = *stage;
      status = stage ? u"downloaded the daily stage" : u"the download is not a level";
      FileSystem::Remove(download.path());
      download = DownloadTask();
    }
    if (KeyH.clicked()) Internet::LaunchWebBrowser(u"https://www.example.org/voxil/level-editor");

    for (const DroppedFilePath& dropped : DragDrop::GetDroppedFilePaths()) {
      const Image picture(dropped.path);
      if (picture.isEmpty()) {
        status = u"not a picture: " + dropped.path;
        continue;
      }
      background = Texture(picture);
      status = u"background: " + dropped.path;
    }

    if (!background.isNull())
      Rect(0, 0, Window::Width(), Window::Height())(background(0, 0, background.width(), background.height())).draw();
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x) {
        const Rect box(kOrigin.x + x * kCell.x, kOrigin.y + y * kCell.y, kCell.x - 2, kCell.y - 2);
        if (level[y][x]) box.draw(blockColor.withAlpha(static_cast<std::uint8_t>(85 * level[y][x])));
        box.drawFrame(1, 0, Color(255, 255, 255, 60));
      }
    }
    font(status).draw(10, 10);
  }
}
