// The content of the rich text boxes on wxRichTextCtrl. Only the wx backend's files include it.
#pragma once

#include <memory>

#include "platform/rich_text.h"

namespace wagora::platform {

class WxWidgets;

std::unique_ptr<RichTextService> MakeWxRichText(WxWidgets& widgets);

}  // namespace wagora::platform
