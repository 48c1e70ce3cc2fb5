/*
 * Builds a page of read-only views in group boxes, laid side by side in up to kColumns vertical
 * columns. addRecords and addFields create a view, keep it in records_ or fields_, and wrap it in
 * a group placed by column(). spread and setFieldEnabled reach the views through those two lists,
 * so a view added any other way gets neither.
 */
#include "app/ImageViewPage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "app/FieldListView.h"
#include "app/RecordView.h"

namespace lumtar {

ImageViewPage::ImageViewPage(const char* name, QWidget* parent) : EditorPage(parent), layout_(new QHBoxLayout(this))
{
    setObjectName(name);
}

QVBoxLayout* ImageViewPage::column(int index)
{
    // Out-of-range column numbers are clamped: -1 goes to column 0, and 5 to the last column.
    index = std::clamp(index, 0, kColumns - 1);
    // Columns are created left to right up to index. Asking for column 1 first therefore also adds
    // an empty column 0, which keeps column 1 on the right.
    for (int i = 0; i <= index; ++i)
        if (!columns_[i]) {
            columns_[i] = new QVBoxLayout;
            layout_->addLayout(columns_[i], 1);
        }
    return columns_[index];
}

RecordView* ImageViewPage::addRecords(const char* group, BlockId block, int stretch, int column)
{
    auto* view = new RecordView(block);
    records_.push_back(view);
    addGroup(group, view, stretch, column);
    return view;
}

FieldListView* ImageViewPage::addFields(const char* group, std::initializer_list<BlockId> blocks, int stretch,
                                        int column)
{
    auto* view = new FieldListView(blocks);
    fields_.push_back(view);
    addGroup(group, view, stretch, column);
    return view;
}

void ImageViewPage::addWidget(QWidget* widget, int stretch, int column)
{
    this->column(column)->addWidget(widget, stretch);
}

QGroupBox* ImageViewPage::addGroup(const char* name, QWidget* view, int stretch, int column)
{
    auto* group = new QGroupBox(this);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(group);
    // Narrow margins so the view fills its group box.
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(view);
    this->column(column)->addWidget(group, stretch);
    return group;
}

void ImageViewPage::setFieldEnabled(BlockId block, std::string_view field, bool enabled)
{
    // Record views are matched by their block here. Field-list views receive every call and check
    // the block themselves.
    for (RecordView* view : records_)
        if (view->block() == block)
            view->setFieldEnabled(field, enabled);
    for (FieldListView* view : fields_)
        view->setFieldEnabled(block, field, enabled);
}

void ImageViewPage::spread(const ConfigImage& image)
{
    for (RecordView* view : records_)
        view->refresh(image);
    for (FieldListView* view : fields_)
        view->refresh(image);
}

}  // namespace lumtar
