#pragma once

#include <QStringList>

#include <vector>

#include "app/editors/GridPage.h"
#include "app/editors/ValueForm.h"
#include "app/grid/RecordGridModel.h"
#include "config/MmsSettings.h"

class QButtonGroup;
class QFormLayout;

namespace lumtar {

class EditorContext;
class MmsOperatorsFile;

// The MMS camera module's page (`mmstab`, model 5): per channel the activation and send masks
// and the headline, the e-mail addresses, the options, counter, quality and lock, the provider
// `mms_center` from the operator list, the test pictures and the picture sequence grid
// `mms_seq`, shown only while the sequence option is ticked.
class MmsPage : public GridPage {
    Q_OBJECT
public:
    MmsPage(EditorContext& context, const MmsOperatorsFile& operators, QWidget* parent = nullptr);

    void spread(const ConfigImage& image) override;
    void relabel() override;

    GridView* activation() const { return activation_; }
    GridView* send() const { return send_; }
    GridView* sequence() const { return sequence_; }
    QButtonGroup* providers() const { return providers_; }

    // One channel of the masks and headline grids, one row of the e-mail grid, one picture of
    // the sequence grid.
    using Slot = ValueSlot<MmsValues>;

private:
    using Model = RecordGridModel<Slot>;
    GridRecords<Slot> slotRecords(int count);
    MmsValues spreadValues() const;
    void gatherValues(const MmsValues& values);
    void buildProviders(QFormLayout* form);
    void setFields();
    void showSequence();

    EditorContext& context_;
    const MmsOperatorsFile& operators_;
    std::vector<std::string> videoInputs_;
    ValueForm<MmsValues>* form_;
    Model* activationModel_;
    Model* sendModel_;
    Model* headlineModel_;
    Model* emailModel_;
    Model* sequenceModel_;
    GridView* activation_ = nullptr;
    GridView* send_ = nullptr;
    GridView* sequence_ = nullptr;
    QButtonGroup* providers_ = nullptr;
};

}  // namespace lumtar
