#pragma once

#include "app/EditorPage.h"

class QPushButton;
class QTableView;

namespace lumtar {

class Catalogue;
class EventListModel;

// The events page `zdarzenia`: the events grid with the read, erase and save buttons. The page
// only shows the grid and says which button was pressed; the events controller acts on it.
class EventsPage : public EditorPage {
    Q_OBJECT
public:
    explicit EventsPage(const Catalogue& catalogue, QWidget* parent = nullptr);

    EventListModel& model() const { return *model_; }
    QTableView* grid() const { return grid_; }

    void applyLayout(const ModelLayout& layout) override;
    // The grid holds no configuration.
    void spread(const ConfigImage& image) override;
    void relabel() override;

signals:
    void readRequested();
    void eraseRequested();
    void saveRequested();

protected:
    // Every showing of the page puts the numbers back, as an erase removes them.
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* addButton(const char* name, void (EventsPage::*requested)());

    EventListModel* model_;
    QTableView* grid_;
};

}  // namespace lumtar
