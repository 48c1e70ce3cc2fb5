#pragma once

#include <QTableWidget>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/BlockId.h"

namespace lumtar {

class ConfigImage;
struct FieldEntry;

// A read-only grid of the records of one block: a row per record, a column per field (each
// element of a repeated field in its own column).
class RecordView : public QTableWidget {
    Q_OBJECT
public:
    explicit RecordView(BlockId block, QWidget* parent = nullptr);

    BlockId block() const { return block_; }
    int recordCount() const { return static_cast<int>(records_.size()); }

    // Shows `count` records from record `first` (from 0), cut to the records the block has.
    void setRecords(int first, int count);
    // Hides or shows every column of a field, by its name in the block layout.
    void setFieldShown(std::string_view field, bool shown);
    // A field the model does not use is greyed out.
    void setFieldEnabled(std::string_view field, bool enabled);
    bool fieldEnabled(std::string_view field) const;

    void refresh(const ConfigImage& image);

private:
    void applyColumnStates();

    BlockId block_;
    std::vector<std::vector<const FieldEntry*>> records_;  // named fields of each record
    int first_ = 0;
    int shown_ = 0;
    std::set<std::string, std::less<>> hidden_;
    std::set<std::string, std::less<>> disabled_;
};

}  // namespace lumtar
