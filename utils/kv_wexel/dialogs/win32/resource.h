// The resource ids of kv_wexel's Windows build, for the resource script and
// the Win32 view: the templates, the icon and, from the model, the controls.
#pragma once

#include "../model/control_ids.h"

#define IDD_KV_WEXEL_DIALOG 102
#define IDR_MAINFRAME 128
#define IDD_ADV_COMP_OPTIONS 130

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
