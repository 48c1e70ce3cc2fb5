#pragma once

#include <QTableWidget>

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/BlockId.h"

namespace lumtar {

class ConfigImage;
struct FieldEntry;

// A read-only list of the fields of one or more blocks that are not part of a record (or of
// the records of a block that has nothing else): a row per field with its name and value.
class FieldListView : public QTableWidget {
    Q_OBJECT
public:
    FieldListView(std::initializer_list<BlockId> blocks, QWidget* parent = nullptr);

    // A field the model does not use is greyed out; `field` is its name in the block layout.
    void setFieldEnabled(BlockId block, std::string_view field, bool enabled);
    bool fieldEnabled(BlockId block, std::string_view field) const;
    // The row of a field element ("options.test_hour", "gateway.output_phone[3]"), or -1.
    int rowOf(std::string_view name) const;

    void refresh(const ConfigImage& image);

private:
    void applyRowStates();

    std::vector<const FieldEntry*> entries_;
    std::set<std::pair<BlockId, std::string>, std::less<>> disabled_;
};

}  // namespace lumtar
