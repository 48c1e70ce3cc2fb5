/*
 * GPRS page whose grid and controls edit QSettings keys under "gprs/" rather than the
 * configuration image. A one-column model maps each of the nine rows to a key in kGprsRows; it
 * reads the setting for display and writes and syncs it on every edit. The mode combo and
 * encryption check write their own keys on user action. spread reloads the grid and re-reads the
 * mode and encryption from the settings, so loading an image never changes them.
 */
#include "app/editors/GprsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSettings>

#include <array>

#include "app/EditMask.h"
#include "app/editors/EditorContext.h"
#include "app/editors/FormControls.h"
#include "app/grid/GridModel.h"
#include "app/grid/GridView.h"

namespace lumtar {

namespace {

// How each row is typed: an input mask, or a length limit.
struct GprsRow {
    // Setting name under "gprs/".
    const char* key;
    // Input mask text, or null for a plain text cell.
    const char* mask;
    // Length limit, used only for rows without a mask.
    int maxLength;
    // Marks rows whose stored value storedValue caps at kHighestPort.
    bool port;
};

// Indexed by grid row: row n of the grid shows and stores kGprsRows[n].
constexpr std::array<GprsRow, GprsPage::kRows> kGprsRows = {{
    {"identifier", "!AAAAAAAA;0;_", 0, false},
    {"apn", nullptr, 20, false},
    {"user", nullptr, 20, false},
    {"password", nullptr, 20, false},
    {"station_password", nullptr, 16, false},
    {"address_1", "!###\\.###\\.###\\.###;_", 0, false},
    {"port_1", "!#####;_", 0, true},
    {"address_2", "!###\\.###\\.###\\.###;_", 0, false},
    {"port_2", "!#####;_", 0, true},
}};

// For example, "apn" becomes "gprs/apn".
QString settingKey(const char* key)
{
    return QStringLiteral("gprs/") + QString::fromLatin1(key);
}

// One column of nine rows over the program's settings.
class GprsModel : public GridModel {
public:
    GprsModel(QSettings& settings, QObject* parent) : GridModel(parent), settings_(settings) {}

    // A flat table: only the invalid root has rows, and no cell has children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : GprsPage::kRows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }

    CellFormat cell(int row, int) const override
    {
        const GprsRow& entry = kGprsRows[static_cast<std::size_t>(row)];
        // Masked rows are converted with qtInputMask; the others become text cells with their
        // length limit.
        if (entry.mask)
            return {.kind = CellKind::Masked, .inputMask = qtInputMask(entry.mask)};
        return {.kind = CellKind::Text, .maxLength = entry.maxLength};
    }

    QVariant value(int row, int) const override
    {
        // A key that is absent reads as an empty string.
        return settings_.value(settingKey(kGprsRows[static_cast<std::size_t>(row)].key)).toString();
    }

protected:
    void store(int row, int, const QVariant& value) override
    {
        // Ports are capped before writing, and sync() writes to storage at once rather than
        // waiting for a later save.
        settings_.setValue(settingKey(kGprsRows[static_cast<std::size_t>(row)].key),
                           GprsPage::storedValue(row, value.toString()));
        settings_.sync();
    }

private:
    QSettings& settings_;
};

}  // namespace

GprsPage::GprsPage(EditorContext& context, QSettings& settings, QWidget* parent)
    : GridPage("gprstab", parent), context_(context), settings_(settings)
{
    // The model is parented to the page here, but addGrid reparents it to the view.
    auto* model = new GprsModel(settings_, this);
    grid_ = addGrid("gb_gprs", "gprs", model, 0, 0);
    QFormLayout* form = addForm("gb_gprs_tryb", 1, 0);
    mode_ = comboBox("gprsmode");
    encryption_ = checkBox("gprscrypt");
    addRow(form, mode_);
    addRow(form, encryption_);
    // relabel fills the mode list before load sets its index. activated and clicked fire only on
    // user action, so these programmatic loads never write back to the settings.
    relabel();
    load();
    connect(mode_, &QComboBox::activated, this, [this](int index) {
        settings_.setValue(QStringLiteral("gprs/mode"), index);
        settings_.sync();
    });
    connect(encryption_, &QCheckBox::clicked, this, [this](bool on) {
        settings_.setValue(QStringLiteral("gprs/encryption"), on);
        settings_.sync();
    });
}

// For example, port_1 (row 6) typed as "70000" is stored as "65535", and " 8080 " as "8080".
// Non-numeric port text is stored trimmed, and every non-port or out-of-range row is stored
// unchanged.
QString GprsPage::storedValue(int row, const QString& typed)
{
    if (row < 0 || row >= kRows || !kGprsRows[static_cast<std::size_t>(row)].port)
        return typed;
    bool number = false;
    const int port = typed.trimmed().toInt(&number);
    if (!number)
        return typed.trimmed();
    return QString::number(std::min(port, kHighestPort));
}

void GprsPage::load()
{
    // The mode defaults to 0 and encryption to off when their keys are absent.
    mode_->setCurrentIndex(settings_.value(QStringLiteral("gprs/mode"), 0).toInt());
    encryption_->setChecked(settings_.value(QStringLiteral("gprs/encryption"), false).toBool());
}

void GprsPage::spread(const ConfigImage& image)
{
    GridPage::spread(image);
    load();
}

void GprsPage::relabel()
{
    const int current = mode_->currentIndex();
    mode_->clear();
    mode_->addItems(context_.headers("gprsmode", "Items"));
    // At construction the combo is empty, so current is -1 and the first item is chosen instead.
    mode_->setCurrentIndex(current < 0 ? 0 : current);
    // The cast relies on addGrid having been given a GprsModel, which derives from GridModel.
    auto* model = static_cast<GridModel*>(grid_->model());
    model->setHeaders(context_.headers("gprs", "Columns"), context_.headers("gprs", "Rows"));
}

}  // namespace lumtar
