/*
 * Ties the 1-Wire grid and an options form to one OneWireValues record read with spread_onewire
 * from the editor's image. Each grid row is a OneWireLine; writing a row reads the whole record
 * again, replaces that row and writes everything back with gather_onewire, so the options and the
 * other rows keep their values. The form binds hysteresis and three check boxes, and the text
 * column opens an editing dialog through the context. setFields defines the columns and runs again
 * on relabel to bring in translated headers.
 */
#include "app/editors/OneWirePage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSpinBox>

#include "app/editors/EditorContext.h"
#include "app/editors/FormControls.h"
#include "app/editors/GridFields.h"
#include "app/grid/CellDelegate.h"
#include "app/grid/GridView.h"
#include "config/ConfigImage.h"
#include "config/InputOutputRules.h"

namespace lumtar {

namespace {

// Row index of the sensor-failure row, used to leave its threshold cell empty.
constexpr int kFailureRow = static_cast<int>(OneWireRow::Failure);

}  // namespace

// The model's accessors give kOneWireRows rows, read one row from a fresh spread, and write one
// row back as a whole record.
OneWirePage::OneWirePage(EditorContext& context, QWidget* parent)
    : GridPage("onewiretab", parent),
      context_(context),
      form_(new ValueForm<OneWireValues>([this] { return spread_onewire(context_.image()); },
                                         [this](const OneWireValues& values) { gather_onewire(context_.image(), values); },
                                         this)),
      model_(new Model({[] { return kOneWireRows; },
                        [this](int row) { return spread_onewire(context_.image()).rows[static_cast<std::size_t>(row)]; },
                        [this](int row, const OneWireLine& line) {
                            OneWireValues values = spread_onewire(context_.image());
                            values.rows[static_cast<std::size_t>(row)] = line;
                            gather_onewire(context_.image(), values);
                        }},
                       Qt::Vertical)),
      grid_(addGrid("gb_1wire", "temperatura", model_, 0, 0))
{
    QFormLayout* options = addForm("gb_1wire_opcje", 1, 0);
    addRow(options, form_->spin(spinBox("histereza", kHysteresis, QStringLiteral(" °C")), member(&OneWireValues::hysteresis)));
    addRow(options, form_->check(checkBox("zapistemp"), member(&OneWireValues::save_temperature)));
    addRow(options, form_->check(checkBox("tempout5"), member(&OneWireValues::high_switches_out5)));
    addRow(options, form_->check(checkBox("tempout6"), member(&OneWireValues::low_switches_out6)));
    connect(form_, &FormBindings::edited, this, &EditorPage::edited);
    // The dialog is given 1-based column and row numbers together with the cell's current text.
    grid_->cellDelegate()->setEllipsisDialog([this](const QModelIndex& index, const QString& text) {
        return context_.editText(this, index.column() + 1, index.row() + 1, text);
    });
    setFields();
}

void OneWirePage::spread(const ConfigImage& image)
{
    GridPage::spread(image);
    form_->load();
}

void OneWirePage::relabel()
{
    setFields();
}

void OneWirePage::setFields()
{
    // The failure row has no threshold.
    GridField<OneWireLine> threshold{
        [](int row) {
            // The failure row gets an empty format and a null value, so no threshold is shown for
            // it; other rows get a spin box within kTemperature.
            return row == kFailureRow ? CellFormat{}
                                      : CellFormat{.kind = CellKind::Spin, .minimum = kTemperature.min, .maximum = kTemperature.max};
        },
        [](const OneWireLine& line, int row) { return row == kFailureRow ? QVariant() : QVariant(line.threshold); },
        [](OneWireLine& line, const QVariant& value) { line.threshold = value.toInt(); }};
    // Column order: threshold, SMS text (edited by dialog, at most kOneWireMessageCharacters),
    // call, voice codes, then the phones.
    std::vector<GridField<OneWireLine>> fields = {
        std::move(threshold),
        textField(&OneWireLine::text,
                  CellFormat{.kind = CellKind::Ellipsis, .maxLength = static_cast<int>(kOneWireMessageCharacters)}),
        checkField(&OneWireLine::call),
        textField(&OneWireLine::voice_codes,
                  CellFormat{.kind = CellKind::Text, .maxLength = static_cast<int>(kVoiceCodeCellCharacters)}),
    };
    // Eight phone columns; each lambda captures its own index, so column 4 plus k reads and writes
    // phones[k].
    for (std::size_t phone = 0; phone < 8; ++phone)
        fields.push_back({[](int) { return CellFormat{.kind = CellKind::Check}; },
                          [phone](const OneWireLine& line, int) { return QVariant(line.phones[phone]); },
                          [phone](OneWireLine& line, const QVariant& value) { line.phones[phone] = value.toBool(); }});
    // Replaces all columns at once and then sets both header lists.
    model_->setFields(std::move(fields));
    model_->setHeaders(context_.headers("temperatura", "Columns"), context_.headers("temperatura", "Rows"));
}

}  // namespace lumtar
