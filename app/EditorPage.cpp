#include "app/EditorPage.h"

namespace lumtar {

// A page that only shows the image has nothing to lay out, keep or relabel of its own.
void EditorPage::applyLayout(const ModelLayout&) {}

void EditorPage::gather() {}

void EditorPage::relabel() {}

}  // namespace lumtar
