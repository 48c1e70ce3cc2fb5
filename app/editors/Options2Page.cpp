/*
 * Builds Options 2: a form with two tamper check boxes bound to OptionValues and a timer grid with
 * kTimerCount rows read through spread_timers. Writing a timer reads all timers again, replaces
 * that one and writes the set back with gather_timers. setFields builds the columns (on time, off
 * time, function from a list of translated names) and runs again on relabel so the names follow
 * the language.
 */
#include "app/editors/Options2Page.h"

#include <QCheckBox>
#include <QFormLayout>

#include "app/editors/EditorContext.h"
#include "app/editors/FormControls.h"
#include "app/editors/GridFields.h"
#include "app/grid/GridView.h"
#include "config/ConfigImage.h"

namespace lumtar {

namespace {

// Qt input mask for a time: two digits, a colon, two digits, with blanks shown as underscores.
constexpr const char* kTimeMask = "00:00;_";

// The time is stored as the text exactly as edited, mask separator included.
GridField<TimerRow> timeField(std::string TimerRow::*member)
{
    return {[](int) { return CellFormat{.kind = CellKind::Masked, .inputMask = QString::fromLatin1(kTimeMask)}; },
            [member](const TimerRow& row, int) { return QVariant(QString::fromStdString(row.*member)); },
            [member](TimerRow& row, const QVariant& value) { row.*member = value.toString().toStdString(); }};
}

}  // namespace

Options2Page::Options2Page(EditorContext& context, QWidget* parent)
    : GridPage("opcje2tab", parent),
      context_(context),
      form_(new ValueForm<OptionValues>([this] { return spread_options(context_.image()); },
                                        [this](const OptionValues& values) { gather_options(context_.image(), values); },
                                        this)),
      model_(new Model({[] { return kTimerCount; },
                        [this](int timer) { return spread_timers(context_.image())[static_cast<std::size_t>(timer)]; },
                        [this](int timer, const TimerRow& row) {
                            // Rewrites the whole timer set so that the other timers keep their
                            // values.
                            auto rows = spread_timers(context_.image());
                            rows[static_cast<std::size_t>(timer)] = row;
                            gather_timers(context_.image(), rows);
                        }},
                       Qt::Vertical)),
      timers_(nullptr)
{
    QFormLayout* options = addForm("gb_opcje2", 0, 0);
    addRow(options, form_->check(checkBox("sabotaz24h"),
                                 member(&OptionValues::tamper_as_24h)));
    addRow(options, form_->check(checkBox("sabotazpanelsms"),
                                 member(&OptionValues::keypad_tamper_sms)));
    connect(form_, &FormBindings::edited, this, &EditorPage::edited);
    timers_ = addGrid("gb_timery", "timery", model_, 1, 0);
    setFields();
}

void Options2Page::spread(const ConfigImage& image)
{
    GridPage::spread(image);
    form_->load();
}

void Options2Page::relabel()
{
    setFields();
}

void Options2Page::setFields()
{
    // Names are kept in list order, so a function's number is its index in this list.
    QStringList functions;
    for (const ListItem& item : timer_function_list())
        functions << context_.text(item.ids);
    GridField<TimerRow> function{
        [functions](int) { return CellFormat{.kind = CellKind::List, .choices = functions}; },
        [functions](const TimerRow& row, int) {
            // A stored function outside the list shows the unknown text; for example function 7
            // with four names shows kUnknownText.
            return QVariant(row.function >= 0 && row.function < functions.size()
                                ? functions[row.function]
                                : EditorContext::fromList(std::string(kUnknownText)));
        },
        [functions](TimerRow& row, const QVariant& value) {
            // Text not found in the list gives index -1 and leaves the stored function unchanged.
            const int index = static_cast<int>(functions.indexOf(value.toString()));
            if (index >= 0)
                row.function = index;
        }};
    model_->setFields({timeField(&TimerRow::on), timeField(&TimerRow::off), std::move(function)});
    model_->setHeaders(context_.headers("timery", "Columns"), context_.headers("timery", "Rows"));
}

}  // namespace lumtar
