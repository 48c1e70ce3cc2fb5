#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "app/EditorPage.h"
#include "config/BlockId.h"

class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;

namespace lumtar {

class FieldListView;
class RecordView;

// An editor page that, until its editors exist, shows the image fields it covers as they
// stand: named groups, each holding a read-only grid of records or a list of fields.
class ImageViewPage : public EditorPage {
    Q_OBJECT
public:
    explicit ImageViewPage(const char* name, QWidget* parent = nullptr);

    // Groups stand one below the other in columns, left to right.
    static constexpr int kColumns = 2;

    // A group named `group` (its caption comes from the catalogue) showing the block's records.
    RecordView* addRecords(const char* group, BlockId block, int stretch = 1, int column = 0);
    // A group showing the fields of the blocks that lie outside their records.
    FieldListView* addFields(const char* group, std::initializer_list<BlockId> blocks, int stretch = 1,
                             int column = 0);
    // Puts another control into a column, below what it holds so far.
    void addWidget(QWidget* widget, int stretch = 0, int column = 0);

    // Greys out a field in every view of the page that shows it.
    void setFieldEnabled(BlockId block, std::string_view field, bool enabled);

    void spread(const ConfigImage& image) override;

private:
    QGroupBox* addGroup(const char* name, QWidget* view, int stretch, int column);
    QVBoxLayout* column(int index);

    QHBoxLayout* layout_;
    QVBoxLayout* columns_[kColumns] = {};
    std::vector<RecordView*> records_;
    std::vector<FieldListView*> fields_;
};

}  // namespace lumtar
