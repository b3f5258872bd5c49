// The filter of GTK's size complaints, installed once when the wx backend starts.
#include "platform/wx/gtk_log_filter.h"

#include <glib.h>

#include <cstring>

namespace wagora::platform {
namespace {

bool IsSizeComplaint(const char* message) {
  return std::strstr(message, "gtk_box_gadget_distribute") ||
         std::strstr(message, "smaller than min-size") ||
         std::strstr(message, "Negative content width") ||
         std::strstr(message, "Negative content height");
}

// GTK logs through GLib's structured log: every message passes this writer.
GLogWriterOutput Writer(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
  for (gsize i = 0; i < count; ++i) {
    if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0 &&
        IsSizeComplaint(static_cast<const char*>(fields[i].value))) {
      return G_LOG_WRITER_HANDLED;
    }
  }
  return g_log_writer_default(level, fields, count, data);
}

}  // namespace

void FilterGtkSizeComplaints() {
  // GLib takes one writer per process, for good.
  static bool installed = false;
  if (installed) return;
  installed = true;
  g_log_set_writer_func(Writer, nullptr, nullptr);
}

}  // namespace wagora::platform
