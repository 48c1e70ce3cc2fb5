#include "app/PickLists.h"

#include <QStringListModel>

#include <vector>

#include "app/UiText.h"
#include "app/catalogue/Catalogue.h"

namespace lumtar {

namespace {

// One list item: a catalogue text, or a fixed mark that is never translated.
struct Item {
    int ids;
    const char* mark = nullptr;
    bool orDefault = false;  // an empty text takes the default language's
};

Item mark(const char* text)
{
    return {-1, text};
}

constexpr int kOffIds = 181;
constexpr int kWiringOffIndex = 5;

// In the order of PickLists::List.
const std::vector<Item>& itemsOf(PickLists::List list)
{
    static const std::array<std::vector<Item>, PickLists::kListCount> table = {{
        {{186}, mark("CH1"), mark("CH2"), mark("CH3"), mark("CH4")},
        {mark("Sms"), mark("CLIP"), {291}, {293}},
        {mark("Sms"), mark("CLIP"), {257}, {263}, {297}, {299}, {300}, {301}, {291}, {293}, {304}},
        {{325, nullptr, true}, {333}, {334}, {335}},
        {mark("NO"), mark("NC")},
        {mark("MONO"), mark("BI")},
        {mark("NO"), mark("NC"), mark("EOL"), mark("2EOL/NC"), mark("2EOL/NO"), {kOffIds}},
        {mark("NO"), mark("NC"), {kOffIds}},
        {{124}, {343}, {344}, {345}, {346}, {2}, {348}},
        {{183}, {263}, {308}},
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
        if (item.mark)
            texts << QString::fromLatin1(item.mark);
        else
            texts << fromUtf8(item.orDefault ? catalogue_.text_or_default(item.ids) : catalogue_.text(item.ids));
    }
    model(list)->setStringList(texts);
}

void PickLists::relabel()
{
    build(List::InputKind);
    QStringListModel* wiring = model(List::InputWiring);
    wiring->removeRows(kWiringOffIndex, 1);
    const int end = wiring->rowCount();
    wiring->insertRows(end, 1);
    wiring->setData(wiring->index(end), uiText(catalogue_, kOffIds));
}

}  // namespace lumtar
