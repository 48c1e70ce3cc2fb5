/*
 * Checks conventions that the whole window keeps across its pages. Each test starts the window
 * through the shared fixture, chooses a model or language by triggering commands by name, and then
 * inspects widgets, accessibility interfaces and catalogue texts. Accessible texts are read
 * through QAccessible interfaces. startRecording replaces the file dialogs with a scripted
 * recorder, which logs each dialog the window would show, with its request, and answers from a
 * prepared list. Expected texts come from the catalogue for the chosen language, so the checks
 * follow whatever the catalogue holds; only a few are fixed strings.
 */
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <vector>

#include "WindowTestSupport.h"
#include "app/AccessibleNames.h"
#include "app/EditorPages.h"
#include "app/FileCommands.h"
#include "app/FileDialogs.h"
#include "app/FirmwarePage.h"
#include "app/ModelController.h"
#include "app/PageArea.h"
#include "app/PieGauge.h"
#include "app/StandardTexts.h"
#include "app/editors/BasicInputsPage.h"
#include "app/editors/ExpanderPicture.h"
#include "app/editors/OnlinePage.h"
#include "app/editors/PowerSupplyPage.h"
#include "app/events/EventsPage.h"
#include "app/grid/GridView.h"
#include "base/MessageKeys.h"
#include "config/AccessorySettings.h"

namespace lumtar {

namespace {

QString accessibleText(QObject* object, QAccessible::Text which)
{
    // Gives an empty string when the object has no accessibility interface, so a missing interface
    // counts as a missing name.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(which) : QString();
}

// Qt's own text of a standard button made now, in the language Qt's texts are in.
QString standardSaveText()
{
    // Built afresh on each call, so it shows the translation installed at that moment; Save and
    // Cancel are joined with '|' so that one comparison covers both.
    QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Save)->text() + QLatin1Char('|') +
           box.button(QDialogButtonBox::Cancel)->text();
}

QString messageBoxOpenText()
{
    // A second standard text, taken from QMessageBox's own buttons rather than QDialogButtonBox's.
    QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Open | QMessageBox::Discard);
    return box.button(QMessageBox::Open)->text();
}

}  // namespace

// What every page of the window keeps to: Qt's own texts in the chosen language, keys for the
// commands and the pages, names for assistive tools, the gauge's percentage, file dialogs with
// their titles, the expander's display and the power-supply page's arming controls.
class WindowConventionsTest : public QObject, private test::WindowFixture {
    Q_OBJECT

private:
    // Points to the recorder that was moved into the window's file commands; the window owns it,
    // and cleanup clears the pointer.
    test::ScriptedDialogs* dialogs_ = nullptr;

    EditorPages& editors() const { return window_->models().editors(); }

    void startRecording()
    {
        // The recorder goes in right after start(), so every dialog the test opens is recorded.
        start();
        auto dialogs = std::make_unique<test::ScriptedDialogs>();
        dialogs_ = dialogs.get();
        window_->files().setDialogs(std::move(dialogs));
    }

    void showActive()
    {
        window_->show();
        // Key clicks reach the window's shortcuts only while it is active, so this waits for
        // activation, up to 5 s.
        QApplication::setActiveWindow(window_.get());
        QVERIFY(QTest::qWaitForWindowActive(window_.get(), 5000));
    }

    QString caption(const char* name) const
    {
        // The caption in the catalogue's current language, decoded from UTF-8.
        return fromUtf8(catalogue_->entry(Catalogue::Section::Captions, name, catalogue_->language()));
    }

    // The visible pages of the page control in tab order, from the current one on.
    QList<int> visibleTabsFromCurrent() const
    {
        QTabWidget* tabs = window_->pages().info();
        QList<int> order;
        for (int step = 0; step < tabs->count(); ++step) {
            // The modulo wraps the walk round: with 5 tabs and tab 3 current, index runs 3, 4, 0,
            // 1, 2. Hidden tabs are then dropped, so order[0] is always the current page.
            const int index = (tabs->currentIndex() + step) % tabs->count();
            if (tabs->isTabVisible(index))
                order.push_back(index);
        }
        return order;
    }

private slots:
    void init() { enter({"data/mmscdata.txt", "base/Lumtar.sil", "data/smscenter.txt"}); }
    void cleanup()
    {
        dialogs_ = nullptr;
        leave();
    }

    void qtsOwnTextsFollowTheLanguageMenu()
    {
        // Skipped unless translation files exist for both languages other than 2 that are used
        // below.
        for (int language : {1, 4})
            if (!QFile::exists(StandardTexts::translationFile(language)))
                QSKIP("Qt's translations (qt6-translations-l10n) are not installed");
        start();
        window_->switchLanguage(2);
        const QString english = standardSaveText();
        const QString englishOpen = messageBoxOpenText();
        window_->switchLanguage(1);
        const QString polish = standardSaveText();
        // Each switch must change Qt's own texts, so every language is compared with the ones
        // before it.
        QVERIFY2(polish != english, qPrintable(polish));
        QVERIFY(messageBoxOpenText() != englishOpen);
        window_->switchLanguage(4);
        const QString german = standardSaveText();
        QVERIFY2(german != english && german != polish, qPrintable(german));
        window_->switchLanguage(2);
        QCOMPARE(standardSaveText(), english);
        // A window that goes takes its texts with it.
        window_->switchLanguage(1);
        // Destroying the window while language 1 is chosen must leave Qt's texts as they were in
        // language 2.
        window_.reset();
        QCOMPARE(standardSaveText(), english);
    }

    void controlTabAndControlPageKeysStepThroughTheVisiblePages()
    {
        start();
        trigger("Vexa501");
        showActive();
        QTabWidget* tabs = window_->pages().info();
        const QList<int> order = visibleTabsFromCurrent();
        QVERIFY(order.size() > 3);
        QVERIFY(order.size() < tabs->count());  // some pages are hidden for this model

        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int expected;  // position in `order`
        };
        // The expected values are positions in order, not tab indexes, so hidden pages are
        // skipped. Tab moves forward from the current page at 0, back-tab and Ctrl+PageUp move
        // back, and the last two keys wrap past each end.
        const Key keys[] = {
            {Qt::Key_Tab, Qt::ControlModifier, 1},
            {Qt::Key_Tab, Qt::ControlModifier, 2},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
            {Qt::Key_PageDown, Qt::ControlModifier, 2},
            {Qt::Key_PageUp, Qt::ControlModifier, 1},
            {Qt::Key_PageUp, Qt::ControlModifier, 0},
            // Round the end.
            {Qt::Key_PageUp, Qt::ControlModifier, static_cast<int>(order.size()) - 1},
            {Qt::Key_Tab, Qt::ControlModifier, 0},
        };
        for (const Key& key : keys) {
            QTest::keyClick(window_.get(), key.key, key.modifiers);
            QCOMPARE(tabs->currentIndex(), order[key.expected]);
        }
        // The keys work wherever the focus is, a grid's cell included.
        editors().activate(EditorPages::Page::Phones);
        // Found by object name; the test expects it on the Phones page.
        auto* grid = window_->findChild<GridView*>("telefony");
        grid->setFocus();
        QWidget* focused = QApplication::focusWidget();
        QCOMPARE(focused, grid);
        const int before = tabs->currentIndex();
        // Sent to the focused grid, not to the window, so the page keys must work even while a
        // grid cell has focus.
        QTest::keyClick(focused, Qt::Key_PageDown, Qt::ControlModifier);
        QVERIFY(tabs->currentIndex() != before);
    }

    // Tab goes down each group of a page, row by row, left to right, and the groups follow one
    // another in the same reading order.
    void tabOrderReadsEachPageTopToBottomLeftToRight_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("page");
        QTest::newRow("phones") << "Vexa401" << static_cast<int>(EditorPages::Page::Phones);
        QTest::newRow("options, Vexa4.0") << "Vexa401" << static_cast<int>(EditorPages::Page::Options);
        QTest::newRow("options, Vexa2.0") << "Vexa201" << static_cast<int>(EditorPages::Page::Options);
        QTest::newRow("options 2") << "Vexa40PLUS1" << static_cast<int>(EditorPages::Page::Options2);
        QTest::newRow("gateway") << "Vexa40Gate1" << static_cast<int>(EditorPages::Page::Gateway);
        QTest::newRow("power supply") << "Vexa401" << static_cast<int>(EditorPages::Page::PowerSupply);
        QTest::newRow("online") << "Vexa401" << static_cast<int>(EditorPages::Page::Online);
    }

    void tabOrderReadsEachPageTopToBottomLeftToRight()
    {
        QFETCH(QString, model);
        QFETCH(int, page);
        start();
        trigger(model.toLatin1().constData());
        trigger("Dodaj2");
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get(), 5000));
        QWidget* shown = editors().page(static_cast<EditorPages::Page>(page));
        editors().activate(static_cast<EditorPages::Page>(page));
        shown->setEnabled(true);  // the live page works only with a module
        QTRY_VERIFY_WITH_TIMEOUT(shown->isVisible(), 5000);

        // The controls Tab reaches on the page, in the order it reaches them.
        QList<QWidget*> order;
        QWidget* widget = window_.get();
        // The focus chain is circular. The walk stops when it comes back to the window, and the
        // 5000-step limit ends it if it never does.
        for (int step = 0; step < 5000; ++step) {
            widget = widget->nextInFocusChain();
            if (widget == window_.get())
                break;
            // Only controls inside the shown page that Tab can reach are kept, in the order the
            // chain gives them.
            if (shown->isAncestorOf(widget) && isInteractiveControl(widget) && widget->isVisible() &&
                (widget->focusPolicy() & Qt::TabFocus))
                order << widget;
        }
        QVERIFY(order.size() > 1);
        // Top-left corners in page coordinates, so controls from different groups can be compared.
        const auto place = [&](QWidget* control) { return control->mapTo(shown, QPoint(0, 0)); };
        // The nearest group box between a control and the page, or the page itself when there is
        // none.
        const auto groupOf = [&](QWidget* control) -> QWidget* {
            for (QWidget* above = control->parentWidget(); above && above != shown; above = above->parentWidget())
                if (qobject_cast<QGroupBox*>(above))
                    return above;
            return shown;
        };
        for (qsizetype n = 1; n < order.size(); ++n) {
            QWidget* before = order[n - 1];
            QWidget* after = order[n];
            const QString pair = before->objectName() + " -> " + after->objectName();
            if (groupOf(before) == groupOf(after)) {
                // Within a group: below, or beside on the same row.
                const int rowSlack = before->height() / 2;
                const bool below = place(after).y() > place(before).y() + rowSlack;
                const bool beside = std::abs(place(after).y() - place(before).y()) <= rowSlack &&
                                    place(after).x() > place(before).x();
                QVERIFY2(below || beside, qPrintable(pair));
            } else {
                // The next group starts on a later row, or on the same row further right.
                const QPoint from = groupOf(before)->mapTo(shown, QPoint(0, 0));
                const QPoint to = groupOf(after)->mapTo(shown, QPoint(0, 0));
                // The last clause also accepts a group further right that starts higher, so groups
                // laid out in columns pass.
                QVERIFY2(to.y() > from.y() || (to.y() == from.y() && to.x() > from.x()) ||
                             (to.x() > from.x() && to.y() <= from.y()),
                         qPrintable(pair));
            }
        }
    }

    void theStandardOpenAndSaveKeysAskForAFile()
    {
        startRecording();
        trigger("Vexa301");
        showActive();
        QTest::keySequence(window_.get(), QKeySequence(QKeySequence::Save));
        // One key press must show exactly one dialog, and this one must be a save.
        QCOMPARE(dialogs_->shown.size(), std::size_t{1});
        QVERIFY(dialogs_->shown[0].save);
        QTest::keySequence(window_.get(), QKeySequence(QKeySequence::Open));
        QCOMPARE(dialogs_->shown.size(), std::size_t{2});
        QVERIFY(!dialogs_->shown[1].save);
        // The F-keys stay beside them: F6 starts a Vexa4.0 configuration.
        QTest::keyClick(window_.get(), Qt::Key_F6);
        // F6 must still act beside the standard keys: the model code is 2 afterwards.
        QCOMPARE(image().model_code(), 2);
    }

    void fileDialogsCarryTheirTitlesInTheChosenLanguage()
    {
        startRecording();
        trigger("Vexa301");
        for (int language : {1, 2}) {
            window_->switchLanguage(language);
            dialogs_->shown.clear();
            trigger("file_write");
            trigger("Wczytaj1");
            // The four commands each open one dialog, in this order: the save, the settings open,
            // the events save and the flash open. The titles below are checked in that order.
            editors().events()->findChild<QPushButton*>("przepisz")->click();
            window_->pages().firmware()->openFlash()->click();
            QCOMPARE(dialogs_->shown.size(), std::size_t{4});
            const auto other = [&](const char* key) {
                return fromUtf8(catalogue_->entry(Catalogue::Section::Other, key, language));
            };
            QCOMPARE(dialogs_->shown[0].request.title, other("savedialog.Title"));
            QCOMPARE(dialogs_->shown[1].request.title, text(ids::kOpenSettingsTitle));
            QCOMPARE(dialogs_->shown[2].request.title, text(ids::kSaveEventsTitle));
            QCOMPARE(dialogs_->shown[3].request.title, other("OpenDialog1.Title"));
            for (const auto& shown : dialogs_->shown)
                QVERIFY(!shown.request.title.isEmpty());
        }
        // The loop ends on language 2, and its flash title is checked against a fixed English
        // text.
        QCOMPARE(dialogs_->shown[3].request.title, QStringLiteral("Loading flash file"));
    }

    void theOpenDialogProposesConfigKvxOnlyWhereThereIsOne()
    {
        startRecording();
        trigger("Vexa301");
        trigger("Wczytaj1");
        // No config.kvx exists yet, so no file name is proposed.
        QCOMPARE(dialogs_->shown.back().request.fileName, QString());

        dialogs_->answers = {path("config.kvx")};
        trigger("file_write");
        QVERIFY(QFile::exists(path("config.kvx")));
        trigger("Wczytaj1");
        // The bare file name is proposed, not the path that was written to.
        QCOMPARE(dialogs_->shown.back().request.fileName, QStringLiteral("config.kvx"));

        // The file loaded last is proposed while it is there.
        QVERIFY(QFile::copy(path("config.kvx"), path("hala.kvx")));
        dialogs_->answers = {path("hala.kvx")};
        // The first load opens hala.kvx; the second shows the dialog again so that its proposal
        // can be read.
        trigger("Wczytaj1");
        trigger("Wczytaj1");
        QCOMPARE(dialogs_->shown.back().request.fileName, path("hala.kvx"));
        QVERIFY(QFile::remove(path("hala.kvx")));
        trigger("Wczytaj1");
        // Once the file loaded last is gone, the expected proposal is empty again.
        QCOMPARE(dialogs_->shown.back().request.fileName, QString());
    }

    void everyControlHasAnAccessibleName_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("language");
        QTest::newRow("Vexa2.0, Polish") << "Vexa201" << 1;
        QTest::newRow("Vexa4.0+, English") << "Vexa40PLUS1" << 2;
        QTest::newRow("Vexa4.0 GATE, German") << "Vexa40Gate1" << 4;
    }

    void everyControlHasAnAccessibleName()
    {
        QFETCH(QString, model);
        QFETCH(int, language);
        start();
        trigger(model.toLatin1().constData());
        window_->switchLanguage(language);
        QStringList unnamed;
        int controls = 0;
        for (QWidget* widget : window_->findChildren<QWidget*>()) {
            if (!isInteractiveControl(widget))
                continue;
            ++controls;
            // Names are trimmed first, so a name made only of spaces counts as missing.
            if (accessibleText(widget, QAccessible::Name).trimmed().isEmpty())
                unnamed << widget->metaObject()->className() + QStringLiteral(" ") + widget->objectName();
        }
        // More than 100 controls must be found, or the empty list of unnamed controls would prove
        // little.
        QVERIFY(controls > 100);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    void toolbarButtonsTellTheirCaptionAndHint()
    {
        start();
        for (int language : {1, 2}) {
            window_->switchLanguage(language);
            int buttons = 0;
            for (QAction* action : window_->commands().toolBar()->actions()) {
                auto* button = qobject_cast<QToolButton*>(window_->commands().toolBar()->widgetForAction(action));
                // Actions without a tool button or an object name are skipped; exactly 8 buttons
                // must remain in each language.
                if (!button || action->objectName().isEmpty())
                    continue;
                ++buttons;
                // The hint is looked up by the action's object name in the chosen language; it
                // must exist and must equal the button's accessible description.
                const auto hint = catalogue_->entry(Catalogue::Section::Hints, action->objectName().toStdString(), language);
                QVERIFY2(!hint.empty(), qPrintable(action->objectName()));
                QCOMPARE(accessibleText(button, QAccessible::Description), fromUtf8(hint));
                QVERIFY2(!accessibleText(button, QAccessible::Name).isEmpty(), qPrintable(action->objectName()));
            }
            QCOMPARE(buttons, 8);
        }
    }

    void gridsAndFormsNameTheirParts()
    {
        start();
        trigger("Vexa301");
        window_->switchLanguage(2);
        // A grid tells its column headers.
        GridView* phones = window_->findChild<GridView*>("telefony");
        QVERIFY(phones);
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(phones);
        QVERIFY(grid && grid->tableInterface());
        // Language 2 was chosen above, so the header is checked against the English text.
        QCOMPARE(grid->tableInterface()->columnDescription(0), QStringLiteral("Number"));
        QVERIFY(!grid->text(QAccessible::Name).isEmpty());
        GridView* inputs = window_->findChild<GridView*>("wejscia");
        QAccessibleInterface* inputGrid = QAccessible::queryAccessibleInterface(inputs);
        // Compared with the model's own header text, so the check holds in any language.
        QCOMPARE(inputGrid->tableInterface()->columnDescription(1),
                 inputs->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString());
        QVERIFY(!inputGrid->tableInterface()->columnDescription(1).isEmpty());
        // A form's edit is named by its label, and follows the language.
        QLineEdit* pin = editors().simPin();
        const QString english = accessibleText(pin, QAccessible::Name);
        QVERIFY(!english.isEmpty());
        window_->switchLanguage(4);
        // The edit's name changes with the language, since it is taken from its label.
        QVERIFY(accessibleText(pin, QAccessible::Name) != english);
        QVERIFY(!accessibleText(pin, QAccessible::Name).isEmpty());
    }

    void theGaugeTellsItsPercentageWhileItRuns()
    {
        start();
        window_->show();
        StatusPanels& status = window_->status();
        PieGauge* gauge = status.gauge();
        QVERIFY(!gauge->isVisible() && !status.percent()->isVisible());
        status.setGaugeVisible(true);
        // Shown before any value is set, the label reads 0 %.
        QCOMPARE(status.percent()->text(), QStringLiteral("0 %"));
        status.setGauge(42);
        QVERIFY(gauge->isVisible() && status.percent()->isVisible());
        QCOMPARE(status.percent()->text(), QStringLiteral("42 %"));
        QCOMPARE(gauge->toolTip(), QStringLiteral("42 %"));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(gauge);
        QVERIFY(face && face->valueInterface());
        QCOMPARE(face->role(), QAccessible::ProgressBar);
        QCOMPARE(face->valueInterface()->currentValue().toInt(), 42);
        QCOMPARE(face->valueInterface()->maximumValue().toInt(), 100);
        QCOMPARE(face->text(QAccessible::Value), QStringLiteral("42 %"));
        QCOMPARE(face->text(QAccessible::Name), text(ids::kProgress));
        // Values above 100 are clamped: 150 shows as 100 %.
        status.setGauge(150);
        QCOMPARE(status.percent()->text(), QStringLiteral("100 %"));

        status.setGaugeVisible(false);
        QVERIFY(!gauge->isVisible() && !status.percent()->isVisible());
        // Hiding resets the value to 0 and empties the label, so the next run starts from nothing.
        QCOMPARE(gauge->value(), 0);
        QVERIFY(status.percent()->text().isEmpty());
        window_->switchLanguage(2);
        // The interface taken earlier is reused and must now give the name in the new language.
        QCOMPARE(face->text(QAccessible::Name), text(ids::kProgress));
    }

    void theExpanderDisplayFollowsTheExpanderOnModelsZeroAndOne_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("Vexa2.0") << "Vexa201";
        QTest::newRow("Vexa3.0") << "Vexa301";
    }

    void theExpanderDisplayFollowsTheExpanderOnModelsZeroAndOne()
    {
        QFETCH(QString, model);
        startRecording();
        trigger(model.toLatin1().constData());
        BasicInputsPage* inputs = editors().basicInputs();
        OnlinePage* online = editors().onlinePage();
        const auto shown = [&](bool expected) {
            QCOMPARE(inputs->expanderPicture()->isVisibleTo(inputs), expected);
            // Each expander lamp on the inputs page has a partner on the online page, 4 places
            // further on. Lamp 3 stays visible either way.
            for (int n = 0; n < BasicInputsPage::kExpanderLamps; ++n) {
                QCOMPARE(inputs->expanderLamp(n)->isVisibleTo(inputs), expected);
                QCOMPARE(online->lamp(4 + n)->isVisibleTo(online), expected);
            }
            QVERIFY(online->lamp(3)->isVisibleTo(online));
        };
        shown(false);
        trigger("Dodaj1");
        shown(true);
        QCOMPARE(inputs->expanderPicture()->objectName(), QStringLiteral("exp_img"));
        QCOMPARE(accessibleText(inputs->expanderPicture(), QAccessible::Name), text(ids::kExpanderPicture));
        trigger("Usu1");
        shown(false);

        // A configuration loaded with the expander shows it, one without hides it again.
        trigger("Dodaj1");
        // The two files differ only in the expander, so loading each must show or hide it.
        dialogs_->answers = {path("with.kvx")};
        trigger("file_write");
        trigger("Usu1");
        dialogs_->answers = {path("without.kvx")};
        trigger("file_write");
        dialogs_->answers = {path("with.kvx")};
        trigger("Wczytaj1");
        shown(true);
        dialogs_->answers = {path("without.kvx")};
        trigger("Wczytaj1");
        shown(false);
    }

    void otherModelsKeepTheirEightInputLamps()
    {
        start();
        trigger("Vexa201");
        OnlinePage* online = editors().onlinePage();
        // Without the expander, Vexa201 hides the online lamps from 4 on.
        QVERIFY(!online->lamp(4)->isVisibleTo(online));
        trigger("Vexa401");
        for (int n = 0; n < 8; ++n)
            QVERIFY(online->lamp(n)->isVisibleTo(online));
        // The expander is refused there and changes nothing.
        trigger("Dodaj1");
        // Lamp 7 is still visible, so the expander command changed nothing here.
        QVERIFY(online->lamp(7)->isVisibleTo(online));
    }

    void armingFromTheUnitEnablesTheDisarmSms()
    {
        start();
        trigger("Vexa401");
        trigger("Dodaj2");
        PowerSupplyPage* page = editors().powerSupply();
        QCheckBox* arm = page->armEnable();
        QLineEdit* sms = page->disarmSms();
        QCOMPARE(arm->objectName(), QStringLiteral("armenable"));
        QCOMPARE(sms->objectName(), QStringLiteral("disarmsms"));
        QCOMPARE(arm->text(), caption("armenable"));
        QVERIFY(!arm->isChecked());
        // The message edit is enabled only while the arming box is checked, and both start off.
        QVERIFY(!sms->isEnabled());

        arm->click();
        QVERIFY(sms->isEnabled());
        // The click writes through to the document and marks the window as modified.
        QVERIFY(spread_power_supply(image()).arming_from_unit);
        QVERIFY(window_->isWindowModified());
        sms->setFocus();
        QTest::keyClicks(sms, QStringLiteral("Rozbrojony!!"));
        // Twelve characters are typed and ten are kept.
        QCOMPARE(sms->text(), QStringLiteral("Rozbrojony"));  // the unit takes ten characters
        QCOMPARE(spread_power_supply(image()).texts[PowerSupplyPage::kDisarmingMessage], std::string("Rozbrojony"));
        // The grid's disarming row shows the same message.
        QAbstractItemModel* grid = page->messages()->model();
        QCOMPARE(grid->data(grid->index(static_cast<int>(PowerSupplyPage::kDisarmingMessage), 0)).toString(),
                 QStringLiteral("Rozbrojony"));
        // An edit in the grid's row writes back into the line edit, so the two views stay in step
        // both ways.
        QVERIFY(grid->setData(grid->index(static_cast<int>(PowerSupplyPage::kDisarmingMessage), 0), QStringLiteral("Wylaczony"),
                              Qt::EditRole));
        QCOMPARE(sms->text(), QStringLiteral("Wylaczony"));

        arm->click();
        // Unchecking disables the edit and clears the flag in the document.
        QVERIFY(!sms->isEnabled());
        QVERIFY(!spread_power_supply(image()).arming_from_unit);
        // Nothing was sent and the text stays for the next time.
        QCOMPARE(sms->text(), QStringLiteral("Wylaczony"));
        QCOMPARE(accessibleText(sms, QAccessible::Name), caption("Label_disarmsms"));
    }

    void thePowerSupplyStatusLabelsHaveCaptions()
    {
        const char* names[] = {"dunar_connect", "aku_off", "test_aku", "P1", "P2", "ac_time", "userpilot",
                               "fail_noac", "fail_achi", "fail_low1", "fail_low2", "fail_outhi", "fail_akulow",
                               "fail_akufail", "pilotA", "pilotB", "bateria"};
        start();
        for (int language : {1, 2, 7}) {
            window_->switchLanguage(language);
            QStringList seen;
            for (const char* name : names) {
                auto* label = editors().powerSupply()->findChild<QLabel*>(QString::fromLatin1(name) + "_l");
                QVERIFY2(label, name);
                // Each label must have a translated text: not empty and not just its object name.
                QVERIFY2(!label->text().isEmpty() && label->text() != QString::fromLatin1(name), name);
                QCOMPARE(label->text(), caption((std::string(name) + "_l").c_str()));
                // Within one language no two labels may share the same text.
                QVERIFY2(!seen.contains(label->text()), name);
                seen << label->text();
            }
        }
    }
};

}  // namespace lumtar

QTEST_MAIN(lumtar::WindowConventionsTest)
#include "WindowConventionsTest.moc"
