#pragma once

#include <QString>

#include <span>

#include "config/ModelLayout.h"
#include "config/OptionSettings.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace lumtar {

class EditorContext;

// Plain controls of the form pages, named for the catalogue, which gives their captions (a
// control's label is named "Label_" and the control's name).

QSpinBox* spinBox(const char* name, Range range, const QString& suffix = {});
QCheckBox* checkBox(const char* name);
QComboBox* comboBox(const char* name);
QLineEdit* lineEdit(const char* name, int maxLength);
// A row of a form: the label named for the control, then the control; a check box alone.
void addRow(QFormLayout* form, QWidget* control);
// The entries of a core list in the active language, the current choice kept.
void fillList(QComboBox* box, std::span<const ListItem> list, const EditorContext& context);

}  // namespace lumtar
