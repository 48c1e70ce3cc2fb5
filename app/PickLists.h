#pragma once

#include <QObject>

#include <array>

class QStringListModel;

namespace lumtar {

class Catalogue;

// The choices offered by the grid cell editors, built at start-up from catalogue texts in the
// language active then. A language switch rebuilds the input-kind list and replaces the last
// item of the input-wiring list; the other lists keep the language they were built in.
class PickLists : public QObject {
    Q_OBJECT
public:
    enum class List {
        Channels,
        NotificationsShort,
        NotificationsLong,
        LogicWords,
        Contact,
        OutputMode,
        InputWiring,
        InputWiringShort,
        InputKind,
        OutputState,
    };
    static constexpr std::size_t kListCount = static_cast<std::size_t>(List::OutputState) + 1;

    PickLists(const Catalogue& catalogue, QObject* parent = nullptr);

    QStringListModel* model(List list) const { return models_[static_cast<std::size_t>(list)]; }
    QStringList items(List list) const;

    // After a language switch.
    void relabel();

private:
    void build(List list);

    const Catalogue& catalogue_;
    std::array<QStringListModel*, kListCount> models_{};
};

}  // namespace lumtar
