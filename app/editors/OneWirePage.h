#pragma once

#include "app/editors/GridPage.h"
#include "app/editors/ValueForm.h"
#include "app/grid/RecordGridModel.h"
#include "config/OneWireGrid.h"

namespace lumtar {

class EditorContext;

// The 1-Wire temperature page of model 5: the grid `temperatura` (rows high, low and sensor
// failure; columns value, SMS text, call, Harlo codes, phones 1-8) and the sensor options.
class OneWirePage : public GridPage {
    Q_OBJECT
public:
    explicit OneWirePage(EditorContext& context, QWidget* parent = nullptr);

    void spread(const ConfigImage& image) override;
    void relabel() override;

    GridView* grid() const { return grid_; }

private:
    using Model = RecordGridModel<OneWireLine>;
    void setFields();

    EditorContext& context_;
    ValueForm<OneWireValues>* form_;
    Model* model_;
    GridView* grid_;
};

}  // namespace lumtar
