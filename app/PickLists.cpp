#include "app/PickLists.h"

#include <QStringListModel>

#include <span>
#include <string_view>
#include <vector>

#include "app/UiText.h"
#include "base/Catalogue.h"
#include "base/MessageKeys.h"
#include "config/EditorLists.h"
#include "config/ModelLayout.h"

namespace lumtar {

namespace {

// One list item: a catalogue text, or a fixed mark that is never translated.
struct Item {
    int ids;
    std::string_view mark;
    bool orDefault = false;  // an empty text takes the default language's
};

Item mark(std::string_view text)
{
    return {-1, text};
}

std::vector<Item> fromCore(std::span<const ListItem> list)
{
    std::vector<Item> items;
    for (const ListItem& item : list)
        items.push_back({item.ids, item.literal});
    return items;
}

std::vector<Item> fromCore(std::span<const std::string_view> marks)
{
    std::vector<Item> items;
    for (const std::string_view text : marks)
        items.push_back(mark(text));
    return items;
}

// The control functions; the first one's text is missing in some languages and then reads as
// in the default language.
std::vector<Item> controlFunctions()
{
    std::vector<Item> items;
    for (const int ids : control_function_list())
        items.push_back({ids, {}, items.empty()});
    return items;
}

// In the order of PickLists::List. Lists the configuration core also has come from it, so the
// cells offer what the image holds; the others exist only in the window.
const std::vector<Item>& itemsOf(PickLists::List list)
{
    static const std::array<std::vector<Item>, PickLists::kListCount> table = {{
        {{ids::kMissing, {}}, mark("CH1"), mark("CH2"), mark("CH3"), mark("CH4")},
        fromCore(short_output_event_list()),
        fromCore(output_event_list()),
        controlFunctions(),
        fromCore(output_polarity_list()),
        fromCore(output_operation_list()),
        fromCore(input_polarity_list()),
        fromCore(short_input_polarity_list()),
        fromCore(input_type_list()),
        {{ids::kOutputOff, {}}, {ids::kArmed, {}}, {ids::kOutput, {}}},
    }};
    return table[static_cast<std::size_t>(list)];
}

}  // namespace

PickLists::PickLists(const Catalogue& catalogue, QObject* parent) : QObject(parent), catalogue_(catalogue)
{
    for (std::size_t i = 0; i < kListCount; ++i) {
        models_[i] = new QStringListModel(this);
        build(static_cast<List>(i));
    }
}

QStringList PickLists::items(List list) const
{
    return model(list)->stringList();
}

void PickLists::build(List list)
{
    QStringList texts;
    for (const Item& item : itemsOf(list)) {
        if (item.ids < 0)
            texts << QString::fromUtf8(item.mark.data(), static_cast<qsizetype>(item.mark.size()));
        else
            texts << fromUtf8(item.orDefault ? catalogue_.text_or_default(item.ids) : catalogue_.text(item.ids));
    }
    model(list)->setStringList(texts);
}

void PickLists::relabel()
{
    build(List::InputKind);
    // The wiring list's last item is its only translated one.
    const std::span<const ListItem> wiringItems = input_polarity_list();
    QStringListModel* wiring = model(List::InputWiring);
    wiring->removeRows(static_cast<int>(wiringItems.size()) - 1, 1);
    const int end = wiring->rowCount();
    wiring->insertRows(end, 1);
    wiring->setData(wiring->index(end), uiText(catalogue_, wiringItems.back().ids));
}

}  // namespace lumtar
