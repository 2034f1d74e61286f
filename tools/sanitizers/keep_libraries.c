// Loaded into the sanitizer runs only: libraries that a program or its drivers unload (Mesa
// unloads its renderer when the display closes) stay mapped, so that leaks inside them keep
// their library names and the suppressions by library name apply (ThreadSanitizer ends the
// program when a library its suppressions name is unloaded).
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
