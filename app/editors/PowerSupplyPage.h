#pragma once

#include "app/editors/GridPage.h"
#include "app/editors/ValueForm.h"
#include "app/grid/RecordGridModel.h"
#include "config/AccessorySettings.h"

class QCheckBox;
class QLineEdit;

namespace lumtar {

class EditorContext;

// The power-supply unit's page (`dunar`): its seven messages in the grid `dunarsms` and their
// options (the phones 1-8 they go to, arming from the unit, loud panic).
class PowerSupplyPage : public GridPage {
    Q_OBJECT
public:
    explicit PowerSupplyPage(EditorContext& context, QWidget* parent = nullptr);

    void spread(const ConfigImage& image) override;
    void relabel() override;

    GridView* messages() const { return messages_; }
    QCheckBox* armEnable() const { return armEnable_; }
    QLineEdit* disarmSms() const { return disarmSms_; }
    // The disarming message, the sixth of the unit's messages.
    static constexpr std::size_t kDisarmingMessage = 5;

private:
    using Model = RecordGridModel<ValueSlot<PowerSupplyValues>>;
    void setFields();

    EditorContext& context_;
    ValueForm<PowerSupplyValues>* form_;
    Model* model_;
    GridView* messages_;
    QCheckBox* armEnable_ = nullptr;
    QLineEdit* disarmSms_ = nullptr;
};

}  // namespace lumtar
