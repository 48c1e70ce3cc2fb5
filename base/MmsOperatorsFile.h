#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumtar {

// mmscdata.txt: one MMS operator per line, eight '#'-terminated fields: the operator's name,
// six setting texts, and a field whose first character is the operator's setting byte.
class MmsOperatorsFile {
public:
    static constexpr std::size_t kMaxOperators = 100;
    static constexpr std::size_t kSettingCount = 6;

    struct Operator {
        std::string name;
        std::array<std::string, kSettingCount> settings;
        std::uint8_t flag = 0;  // first character of field 8, 0 when that field is empty
    };

    // Lines without any field are no operators; operators past kMaxOperators are ignored.
    static MmsOperatorsFile parse(std::string_view bytes);

    const std::vector<Operator>& operators() const { return operators_; }
    // Fields past the eighth on the kept lines; each one is reported to the user.
    int surplus_fields() const { return surplus_fields_; }

private:
    static constexpr std::size_t kFieldCount = 2 + kSettingCount;

    std::vector<Operator> operators_;
    int surplus_fields_ = 0;
};

}  // namespace lumtar
