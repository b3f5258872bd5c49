// Precompiled header of the wx backend.
#pragma once

#include <wx/wx.h>
