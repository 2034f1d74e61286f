#pragma once
// Voxil Engine May 2014 v2: everything a game includes.
#include "vxl/Color.hpp"     // Color, ColorF, HSV
#include "vxl/Geometry.hpp"  // Point, Rect, ...
#include "vxl/Math.hpp"      // Math::Pi, ToRadians, ToDegrees
#include "vxl/Graphics.hpp"  // Graphics::SetBackground, ScreenCapture
#include "vxl/Image.hpp"     // Image, ImageFormat, Interpolation
#include "vxl/Log.hpp"     // Log(level, text), LogOnce, LogImage, SetLogLevel
#include "vxl/String.hpp"  // String and UTF-8 conversions
#include "vxl/Format.hpp"  // Format(values...), Pad(number, width)
#include "vxl/Random.hpp"  // Random(min, max), RandomBool, Reseed
#include "vxl/System.hpp"  // System::Update, DeltaTime, exit events
#include "vxl/Profiler.hpp"  // Profiler::FPS, the asset-churn guard
#include "vxl/Window.hpp"  // Window:: functions and WindowState
#include "vxl/Input.hpp"   // Key, Mouse, Input::GetChars, Gamepad, Touch
#include "vxl/DateTime.hpp"      // DateTime and its pattern formatting
#include "vxl/FileSystem.hpp"    // FileSystem:: paths and files, FormatBytes
#include "vxl/TextEncoding.hpp"  // TextEncoding, OpenMode, WideToAnsi / AnsiToWide
#include "vxl/TextReader.hpp"    // TextReader
#include "vxl/TextWriter.hpp"    // TextWriter
#include "vxl/BinaryReader.hpp"  // BinaryReader
#include "vxl/BinaryWriter.hpp"  // BinaryWriter
#include "vxl/IniReader.hpp"     // INIReader
#include "vxl/Resource.hpp"      // the handle shared by textures, fonts, sounds, ...
#include "vxl/Wave.hpp"          // Wave: 16-bit stereo frames; WAV, Ogg, MP3, AAC, WMA, FLAC, Opus files
#include "vxl/FFT.hpp"           // FFT::Analyze, FFTResult: spectra
#include "vxl/Microphone.hpp"    // Microphone: recording from the default input
#include "vxl/Midi.hpp"          // Midi:: notes and MIDI files on the General MIDI synthesizer
#include "vxl/Sound.hpp"         // Sound, Audio::SetMasterVolume
#include "vxl/Font.hpp"        // Font, DrawableText
#include "vxl/Print.hpp"       // Print, Println, ClearPrint
#include "vxl/GUI.hpp"           // GUI windows and widgets
#include "vxl/RenderState.hpp"   // BlendState, SamplerState, StencilState and their modes
#include "vxl/Graphics2D.hpp"    // Graphics2D:: render states, transform, DrawMesh
#include "vxl/Addon.hpp"         // IAddon, Addon::Register / Remove / Get
#include "vxl/Clipboard.hpp"     // Clipboard::SetText / GetText / SetImage / GetImage
#include "vxl/Dialog.hpp"        // Dialog::OpenFile, SaveFile, SelectFolder, SelectColor, SelectFont
#include "vxl/DragDrop.hpp"      // DragDrop:: files dropped on the window
#include "vxl/MessageBox.hpp"    // MessageBox::Show
#include "vxl/Internet.hpp"      // Internet::Download, DownloadTask, LaunchWebBrowser
