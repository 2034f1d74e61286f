// GUI windows: every kind of widget, laid out in rows by the window itself, and read back each
// frame by kind and name. A window's size follows from its widgets; only its position is set.
#include <vxl/Voxil.hpp>

#include <string>

using namespace vxl;

namespace {

// A small picture for the texture widget: a colour wheel of hues.
Texture MakeSwatch() {
  Image image(48, 24);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.data()[y * image.width() + x] = HSV(x * 7.5, 0.3 + y / 40.0, 1.0).toColor();
  return Texture(image);
}

String Number(double v) { return Utf8ToString(std::to_string(static_cast<int>(v))); }

}  // namespace

void Main() {
  Window::SetTitle(u"GUI widgets");
  const Texture swatch = MakeSwatch();

  // The widgets window, in the default blue.
  GUI panel(GUIStyle::FromColor(Color(0, 140, 220)));
  panel.setPos({20, 20});
  panel.addText(u"title", u"Every widget", 300, 1);  // centred within 300 pixels
  panel.addNewLine();
  panel.addButton(u"hello", u"Hello");
  panel.addButton(u"off", u"Disabled", {}, false);
  panel.addToggleSwitch(u"power", u"OFF", u"ON", true);
  panel.addNewLine();
  panel.addSlider(u"volume", 0, 100, 40, 200);
  panel.addText(u"volumeText", u"40", 40, 2);  // right-aligned; its size stays as made
  panel.addNewLine();
  panel.addHorizontalLine(u"rule", 2);
  panel.addCheckBox(u"options", {{u"Sound"}, {u"Music", true}, {u"Hints", false, false}});
  panel.addRadioButton(u"level", {{u"Easy"}, {u"Normal"}, {u"Hard"}}, 1);
  panel.addNewLine();
  panel.addTexture(u"swatch", swatch(48, 24));
  panel.addSpace(u"gap", {20, 10});
  panel.addText(u"count", u"Pushed 0 times");

  // A second window over the first, in green; the panel's check boxes drive it.
  GUI note(GUIStyle::FromColor(Color(40, 160, 90)));
  note.setPos({380, 300});
  note.setOrder(1);
  note.addText(u"label", u"A window on top");
  note.addNewLine();
  note.addButton(u"close", u"Hide me");

  const Font info(10);
  int pushes = 0;
  while (System::Update()) {
    if (panel.getButtonState(u"hello").pushed) {
      ++pushes;
      panel.setText(WidgetType::Text, u"count", u"Pushed " + Number(pushes) + u" times");
    }
    const SliderState volume = panel.getSliderState(u"volume");
    if (volume.changed) panel.setText(WidgetType::Text, u"volumeText", Number(volume.value()));

    const CheckBoxState options = panel.getCheckBoxState(u"options");
    if (options.changed) note.setEnabled(options.items[0].checked);
    if (note.getButtonState(u"close").pushed) note.setShown(false);
    if (panel.getToggleSwitchState(u"power").changed)
      note.setShown(panel.getToggleSwitchState(u"power").isOn);

    const RadioButtonState level = panel.getRadioButtonState(u"level");
    const String levelName = level.selected ? level.items[*level.selected].text : String(u"none");
    info(u"Level: " + levelName + u"   Volume: " + Number(volume.value()) + u"   Esc ends").draw(20, 450);
  }
}
