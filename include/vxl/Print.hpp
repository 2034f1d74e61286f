#pragma once
// The print console: lines of text drawn over every frame in the window's top-left corner, the
// newest at the bottom.
#include "vxl/String.hpp"

namespace vxl {

void Print(const String& text);    ///< a line feed in the text ends the line
void Println(const String& text);  ///< and ends the line after it
void ClearPrint();                 ///< empties the console

}  // namespace vxl
