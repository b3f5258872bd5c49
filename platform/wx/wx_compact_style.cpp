// A style sheet of the application for GTK: the theme's check and radio indicators with their
// padding take some ten pixels more than the controls' sizes that scripts are written for, which
// cut the end off a caption such as チェック or オプション, and its padding of drop-down lists
// cuts their text in half.
#include "platform/wx/wx_compact_style.h"

#include <string>

#include "platform/widget_rules.h"
#include "platform/wx/wx_text.h"

// The few GTK calls this needs; wx does not offer style sheets of its own.
extern "C" {
void* gtk_css_provider_new();
int gtk_css_provider_load_from_data(void* provider, const char* data, long length, void** error);
void* gdk_screen_get_default();
void gtk_style_context_add_provider_for_screen(void* screen, void* provider, unsigned priority);
void g_object_unref(void* object);
void* gtk_settings_get_default();
void g_object_set(void* object, const char* first, ...);
}

namespace wagora::platform {

namespace {

constexpr unsigned kApplicationPriority = 600;  // GTK_STYLE_PROVIDER_PRIORITY_APPLICATION

constexpr char kStyle[] =
    "checkbutton, radiobutton { padding-left: 0; padding-right: 0; }\n"
    "checkbutton check, radiobutton radio {\n"
    "  min-width: 13px; min-height: 13px; margin-left: 0; margin-right: 0; }\n"
    "checkbutton label, radiobutton label { margin-left: 3px; margin-right: 0; }\n"
    // Drop-down lists are 20 pixels high by default: the theme's padding would cut their text.
    "combobox button, combobox entry { min-height: 0; padding-top: 0; padding-bottom: 0; }\n"
    "combobox button { min-width: 0; padding-left: 3px; padding-right: 3px; }\n";

}  // namespace

void UseCompactIndicators() {
  void* screen = gdk_screen_get_default();
  if (!screen) return;
  void* provider = gtk_css_provider_new();
  if (!provider) return;
  void* error = nullptr;
  if (gtk_css_provider_load_from_data(provider, kStyle, -1, &error)) {
    gtk_style_context_add_provider_for_screen(screen, provider, kApplicationPriority);
  }
  g_object_unref(provider);
}

void UseDefaultControlFont() {
  void* settings = gtk_settings_get_default();
  if (!settings) return;
  const std::string name = ToWx(kDefaultFontName).utf8_string() + " " +
                           std::to_string(static_cast<int>(kDefaultFontSize));
  g_object_set(settings, "gtk-font-name", name.c_str(), nullptr);
}

}  // namespace wagora::platform
