// The hidden file list: names kept in order under a control name, never shown.
#include "platform/forms/file_list.h"

#include "platform/forms/accessible.h"

namespace platform::forms {

FileList::FileList(QWidget* parent) : QWidget(parent) {
    // Hidden by the program, not only not yet shown: showing the form leaves it hidden.
    hide();
    // Nothing a player sees or uses: a screen reader does not find it either.
    SetDecorative(this);
}

}  // namespace platform::forms
