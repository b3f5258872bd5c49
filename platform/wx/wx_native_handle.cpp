// The X11 window behind a widget, for a movie player that draws into it. GTK draws most widgets
// into their top-level window's X window; the widget is given a native window of its own first,
// so that the movie covers the widget and nothing else.
#include <glib-object.h>

#include "platform/wx/wx_widgets.h"

extern "C" {
void gtk_widget_realize(void* widget);
void* gtk_widget_get_window(void* widget);
int gdk_window_ensure_native(void* window);
void* gdk_window_get_display(void* window);
unsigned long gdk_x11_window_get_xid(void* window);
}

namespace wagora::platform {

uint64_t WxWidgets::NativeWindowHandle(WidgetId widget) {
  WxWidget* w = Find(widget);
  if (!w || !w->window) return 0;
  // The widget takes the size the script gave it before its window is handed over: the player
  // reads the window's size once it has it.
  FlushGeometry(*w);
  void* gtk = w->window->GetHandle();
  if (!gtk) return 0;
  gtk_widget_realize(gtk);
  // A panel draws into the window of its inner drawing area, which is the one to cover.
  void* gdk = w->window->GTKGetDrawingWindow();
  if (!gdk) gdk = gtk_widget_get_window(gtk);
  if (!gdk) return 0;
  // Only an X11 display has X window ids (a Wayland session has none to give).
  void* display = gdk_window_get_display(gdk);
  if (!display || std::string_view(G_OBJECT_TYPE_NAME(display)) != "GdkX11Display") return 0;
  if (!gdk_window_ensure_native(gdk)) return 0;
  return gdk_x11_window_get_xid(gdk);
}

}  // namespace wagora::platform
