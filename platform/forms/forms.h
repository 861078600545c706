// The forms toolkit the games' windows are built with, in one include: the table rows, twips and
// colours, fonts, the controls and their table builder, the key-press hook, the top-level
// window behaviour of the original desktop, what the window manager is told of each window, and
// what screen readers are told of it all.
#pragma once

#include "platform/forms/accessible.h"
#include "platform/forms/button.h"
#include "platform/forms/controls.h"
#include "platform/forms/file_list.h"
#include "platform/forms/fonts.h"
#include "platform/forms/keys.h"
#include "platform/forms/label.h"
#include "platform/forms/line.h"
#include "platform/forms/picture.h"
#include "platform/forms/tables.h"
#include "platform/forms/text_box.h"
#include "platform/forms/timer.h"
#include "platform/forms/units.h"
#include "platform/forms/window.h"
#include "platform/forms/window_manager.h"
