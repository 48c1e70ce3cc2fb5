#pragma once

#include "app/editors/GridPage.h"
#include "app/editors/ValueForm.h"
#include "app/grid/RecordGridModel.h"
#include "config/AccessorySettings.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QSlider;

namespace lumtar {

class EditorContext;

// The telephone gateway page of model 3: outgoing numbers, the gateway options, the dialling
// prefixes, the output phone grid `outphones` and the microphone and earpiece gains, each
// track bar with its position in a label beside it.
class GatewayPage : public GridPage {
    Q_OBJECT
public:
    explicit GatewayPage(EditorContext& context, QWidget* parent = nullptr);

    void spread(const ConfigImage& image) override;
    void relabel() override;

    QSlider* microphone() const { return mic_; }
    QSlider* earpiece() const { return ear_; }
    QLabel* microphoneLabel() const { return micValue_; }
    QLabel* earpieceLabel() const { return earValue_; }
    GridView* outputPhones() const { return phones_; }

private:
    using Model = RecordGridModel<ValueSlot<GatewayValues>>;
    QSlider* addGain(QFormLayout* form, const char* name, int GatewayValues::*field, QLabel*& value);
    void setFields();

    EditorContext& context_;
    ValueForm<GatewayValues>* form_;
    Model* model_;
    GridView* phones_ = nullptr;
    QComboBox* outgoing_ = nullptr;
    QSlider* mic_ = nullptr;
    QSlider* ear_ = nullptr;
    QLabel* micValue_ = nullptr;
    QLabel* earValue_ = nullptr;
};

}  // namespace lumtar
