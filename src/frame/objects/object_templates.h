// The object dialogs' templates, declared as data and laid out by the dialog manager. Each is built
// for one call, with the kind's label in place, so that the label has its own width.
#pragma once

#include "platform/user/dialog_template.h"

#include <string>

namespace kv {

// The common open dialog with the object name, list and comments, for Open (5008), Save (5009) and
// Delete (5028).
enum class PlCommonPurpose { open, save, erase };
DialogTemplate pl_common_template(PlCommonPurpose purpose, const std::string& kind_label);

// The dialogs over the library search path: Save (5010), Inherit From (5013) and Select (5021).
enum class PlOwnPurpose { save, inherit, open_in_object };
DialogTemplate pl_own_template(PlOwnPurpose purpose, const std::string& kind_label);

// The functions or structures of an object: Select (5011) and Save (5012).
DialogTemplate pl_item_template(bool open, const std::string& item_label);

} // namespace kv
