#pragma once

class QWidget;

namespace lumtar {

// Names for assistive tools. Most controls are named by what Qt reads from them (their text,
// the label whose buddy they are, the group box they stand in directly); a control left without
// a name takes the title of the group box it stands in, else its tool tip, else the text of the
// tab page it is on. Run again after a language switch: the names so given follow the texts.
void nameControls(QWidget* root);

// Whether a widget is one a user works with (buttons, edits, lists, grids, sliders) rather
// than a part of another control or a display.
bool isInteractiveControl(const QWidget* widget);

}  // namespace lumtar
