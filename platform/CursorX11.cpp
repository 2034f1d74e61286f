/*
 * Reads the pointer's root-window position over a private XCB connection in two steps: ask() sends
 * the query and flushes, and answer() collects the reply, sending first if nothing is pending.
 */
#include "platform/CursorX11.hpp"

#include <cstdlib>

namespace vxl::platform {

CursorQuery::CursorQuery(const char* displayName) {
  int screen = 0;
  m_connection = xcb_connect(displayName, &screen);
  if (xcb_connection_has_error(m_connection)) return;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
  // Steps to the screen that xcb_connect reported; if there are fewer screens, m_root stays 0 and
  // usable() returns false.
  for (int i = 0; i < screen && it.rem > 0; ++i) xcb_screen_next(&it);
  if (it.rem > 0) m_root = it.data->root;
}

CursorQuery::~CursorQuery() { xcb_disconnect(m_connection); }

bool CursorQuery::usable() const { return m_root != 0 && !xcb_connection_has_error(m_connection); }

void CursorQuery::ask() {
  if (m_asked || !usable()) return;
  m_question = xcb_query_pointer(m_connection, m_root);
  xcb_flush(m_connection);
  m_asked = true;
}

bool CursorQuery::answer(int& x, int& y) {
  ask();
  if (!m_asked) return false;
  // Cleared before reading the reply, so a failed reply still lets the next ask() send again.
  m_asked = false;
  xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(m_connection, m_question, nullptr);
  if (!reply) return false;
  x = reply->root_x;
  y = reply->root_y;
  std::free(reply);
  return true;
}

}  // namespace vxl::platform
