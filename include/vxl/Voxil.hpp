#pragma once
// Voxil Engine May 2014 v2: everything a game includes.
#include "vxl/Geometry.hpp"  // Point, Rect, ...
#include "vxl/Log.hpp"     // Log(level, text)
#include "vxl/String.hpp"  // String and UTF-8 conversions
#include "vxl/System.hpp"  // System::Update, exit events
#include "vxl/Window.hpp"  // Window:: functions and WindowState
#include "vxl/Input.hpp"   // Key, Mouse::Pos
