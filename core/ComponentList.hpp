#pragma once
// The engine's 37 components in slot order: name (for the getter) and interface.
// Construction follows this order and destruction runs it backwards, the logger last.
#define VXL_COMPONENTS(X)          \
  X(Logger, IVoxilLogger)          \
  X(System, IVoxilSystem)          \
  X(Config, IVoxilConfig)          \
  X(Random, IVoxilRandom)          \
  X(Splash, IVoxilSplash)          \
  X(Window, IVoxilWindow)          \
  X(Notifier, IVoxilNotifier)      \
  X(GDIPlus, IVoxilGDIPlus)        \
  X(Wave, IVoxilWave)              \
  X(MP3, IVoxilMP3)                \
  X(MF, IVoxilMF)                  \
  X(FFT, IVoxilFFT)                \
  X(Internet, IVoxilInternet)      \
  X(Midi, IVoxilMidi)              \
  X(Clipboard, IVoxilClipboard)    \
  X(Dragdrop, IVoxilDragdrop)      \
  X(Dialog, IVoxilDialog)          \
  X(MessageBox, IVoxilMessageBox)  \
  X(Profiler, IVoxilProfiler)      \
  X(Recorder, IVoxilRecorder)      \
  X(Input, IVoxilInput)            \
  X(Webcam, IVoxilWebcam)          \
  X(ARMarker, IVoxilARMarker)      \
  X(Kinect, IVoxilKinect)          \
  X(Sound, IVoxilSound)            \
  X(Graphics, IVoxilGraphics)      \
  X(Shader, IVoxilShader)          \
  X(Texture, IVoxilTexture)        \
  X(Sprite, IVoxilSprite)          \
  X(Font, IVoxilFont)              \
  X(Screen, IVoxilScreen)          \
  X(Mesh, IVoxilMesh)              \
  X(Renderer, IVoxilRenderer)      \
  X(Scene, IVoxilScene)            \
  X(GUI, IVoxilGUI)                \
  X(Asset, IVoxilAsset)            \
  X(Addon, IVoxilAddon)
