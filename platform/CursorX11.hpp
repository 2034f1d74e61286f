#pragma once
// The cursor's position asked of the X server on a connection of its own, so that a reply never
// wakes the thread that waits on SDL's connection. The main thread asks before a frame is
// presented and takes the answer when the next frame starts (by then it has come, and the frame
// does not wait for a round trip); the UI thread asks and waits. Each thread has its own query.
// A broken connection only stops answering.
#include <xcb/xcb.h>

namespace vxl::platform {

class CursorQuery {
 public:
  explicit CursorQuery(const char* displayName);
  ~CursorQuery();
  CursorQuery(const CursorQuery&) = delete;
  CursorQuery& operator=(const CursorQuery&) = delete;

  bool usable() const;
  void ask();  // sends the question, unless one is out already
  // The answer to the question out, asked now when none is: the screen position of the cursor.
  bool answer(int& x, int& y);

 private:
  xcb_connection_t* m_connection = nullptr;
  xcb_window_t m_root = 0;
  xcb_query_pointer_cookie_t m_question{};
  bool m_asked = false;
};

}  // namespace vxl::platform
