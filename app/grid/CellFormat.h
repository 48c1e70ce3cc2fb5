#pragma once

#include <QString>
#include <QStringList>

namespace lumtar {

// The kinds of grid cells, each with its own editor.
enum class CellKind {
    Fixed,     // shown only
    Text,      // a line of text, with a length limit
    List,      // a drop-down list
    Spin,      // a number with a range and a step
    Check,     // a check box
    Masked,    // text with an input mask
    Ellipsis,  // text with a button that opens a dialogue to edit it
};

// What a delegate needs to know to edit a cell.
struct CellFormat {
    CellKind kind = CellKind::Fixed;
    QStringList choices{};  // List
    int minimum = 0;      // Spin
    int maximum = 0;
    int step = 1;
    int maxLength = 0;  // Text and Ellipsis; 0 leaves the length free
    QString inputMask{};  // Masked
    QString label{};      // Check: the text beside the box
    bool enabled = true;  // a cell the model does not use is greyed out
};

}  // namespace lumtar
