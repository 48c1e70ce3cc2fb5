#pragma once

#include <QString>

#include <string_view>

namespace lumtar {

// The model layout gives input masks in the classic edit-mask form "mask;save literals;blank"
// ("99999;1;_": up to five digits, blanks shown as "_"). This gives the same mask in the form
// a QLineEdit takes ("00000;_"). In the classic form '0' is a required and '9' an optional
// digit, 'L'/'l' a required/optional letter, 'A'/'a' a required/optional letter or digit and
// 'C'/'c' a required/optional character, '#' an optional digit or sign, '>'/'<' turn the
// following letters to upper/lower case and "<>" ends that, '!' only chooses how blanks are
// kept (dropped here), a backslash makes the next character a literal; every other character
// stands for itself.
QString qtInputMask(std::string_view editMask);

}  // namespace lumtar
