/*
 * Drives a real, shown main window through the grid editors of the configuration pages. Each test
 * starts a new configuration from a model menu entry and opens cell editors as a user would. It
 * then checks the bytes of the configuration image, the grid's display and the window's modified
 * marker. The helpers find a grid's page, bring it to front and open the editor of one cell.
 * commit and endEdit press a key and then run the event loop, so the delegate's commit and the
 * editor's deletion are done before the next check. The scripted prompter_ gives the answers to
 * questions and ellipsis texts and records what was asked.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "WindowTestSupport.h"
#include "app/ConfigDocument.h"
#include "app/EditorPages.h"
#include "app/FileCommands.h"
#include "app/FileDialogs.h"
#include "app/ModelController.h"
#include "app/PageArea.h"
#include "app/WindowConfigurationHost.h"
#include "app/TransferController.h"
#include "app/editors/BasicInputsPage.h"
#include "app/editors/BasicOutputsPage.h"
#include "app/editors/ExtendedInputsPage.h"
#include "app/editors/OutputsPage.h"
#include "app/grid/GridModel.h"
#include "app/grid/GridView.h"
#include "config/BlockLayout.h"
#include "config/ImageFields.h"

namespace lumtar {
namespace {

using namespace fields;

// The image blocks and offsets where two images differ, as "block+offset".
QStringList differences(const ConfigImage& before, const ConfigImage& after)
{
    // Compares each block byte by byte over every layout. i is the offset inside the block, so a
    // change at offset 62 of extended_inputs reads "extended_inputs+62".
    QStringList found;
    for (const auto& layout : block_layouts()) {
        const auto a = before.block(layout.id);
        const auto b = after.block(layout.id);
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                found << QString::fromLatin1(layout.name.data(), static_cast<qsizetype>(layout.name.size())) +
                             QLatin1Char('+') + QString::number(i);
    }
    return found;
}

const GridModel& gridModel(const GridView* view)
{
    // The view's model is taken to be a GridModel without a check, which gives the tests cell(),
    // flags() and choices directly.
    return *static_cast<const GridModel*>(view->model());
}

// Save dialogues that answer with a fixed path.
class FixedDialogs : public FileDialogs {
public:
    explicit FixedDialogs(QString path) : path_(std::move(path)) {}
    // Open and save answer the same path, so a save followed by a read in one test goes through
    // the same file.
    QString openFile(QWidget*, const Request&) override { return path_; }
    QString saveFile(QWidget*, const Request&) override { return path_; }

private:
    QString path_;
};

}  // namespace

class EditorGridWindowTest : public QObject, private test::WindowFixture {
    Q_OBJECT

private:
    EditorPages& editors() const { return window_->models().editors(); }

    // A window showing a new configuration of the menu entry, the page of `view` in front.
    void startWith(const char* entry)
    {
        // The window must be exposed because editors and the isVisible checks need a visible view.
        // A new configuration from the entry must leave the window unmodified.
        start();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        trigger(entry);
        QVERIFY(!window_->isWindowModified());
    }

    void showPageOf(GridView* view)
    {
        QWidget* page = view->parentWidget();
        // Climbs the parents to the EditorPage that holds the view, because whole pages are what
        // the page area's info widget can make current.
        while (page && !qobject_cast<EditorPage*>(page))
            page = page->parentWidget();
        QVERIFY(page);
        window_->pages().info()->setCurrentWidget(page);
        // The view is only visible once its page is in front, and an edit needs that.
        QVERIFY(view->isVisible());
    }

    // Opens the cell's editor as a double click would and returns it.
    template <typename Editor>
    Editor* openEditor(GridView* view, int row, int column)
    {
        showPageOf(view);
        const QModelIndex index = view->model()->index(row, column);
        // Making the cell current before edit() puts the editor on that cell. The editor is then
        // found as a child of the viewport, so only one editor may be open for findChild to return
        // it.
        view->setCurrentIndex(index);
        view->edit(index);
        return view->viewport()->findChild<Editor*>();
    }

    // Return ends the edit; the delegate commits on the next turn of the event loop.
    static void commit(QWidget* editor) { endEdit(editor, Qt::Key_Return); }
    // Return or Escape; afterwards the editor is gone.
    static void endEdit(QWidget* editor, Qt::Key key)
    {
        QTest::keyClick(editor, key);
        // processEvents lets the delegate store the value. The DeferredDelete pass then destroys
        // the editor, so a later findChild cannot return the old one.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void init() { enter({"data/mmscdata.txt", "base/Lumtar.sil", "data/smscenter.txt"}); }
    // leave() undoes enter(), so each test starts from its own fixture and files.
    void cleanup() { leave(); }

    // One cell of each kind edited through its editor; exactly the bytes of those cells change.
    void eachCellKindEditsTheImage()
    {
        startWith("Vexa501");  // model 3: DTMF rows in the output grid
        GridView* inputs = editors().extendedInputs()->inputs();
        const ConfigImage before = image();

        // Type index 4 is stored unchanged as 4, as checked below.
        auto* type = openEditor<QComboBox>(inputs, 1, 2);
        QVERIFY(type);
        type->setCurrentIndex(4);
        commit(type);
        auto* time = openEditor<QSpinBox>(inputs, 1, 3);
        QVERIFY(time);
        // Response time is edited in milliseconds in steps of 250 and stored in those steps: 1500
        // ms is stored as 6.
        QCOMPARE(time->singleStep(), 250);
        QCOMPARE(time->maximum(), 60000);
        time->setValue(1500);
        commit(time);
        auto* violation = openEditor<QLineEdit>(inputs, 1, 4);
        QVERIFY(violation);
        // The violation text takes up to 20 characters. Its 8 characters give the 8 changed bytes
        // of text slot 1 that are expected below.
        QCOMPARE(violation->maxLength(), 20);
        violation->setText(QStringLiteral("Włamanie"));
        commit(violation);
        inputs->setCurrentIndex(inputs->model()->index(1, 6));
        // Space toggles the flash check box of the current cell without opening an editor.
        QTest::keyClick(inputs, Qt::Key_Space);  // the flash box

        GridView* outputs = editors().outputs()->outputs();
        auto* dtmf = openEditor<QLineEdit>(outputs, 6, 1);
        QVERIFY(dtmf);
        // The mask admits four digits only, so typing "12a34" drops the letter and the fifth digit
        // and keeps "1234".
        QCOMPARE(dtmf->inputMask(), QStringLiteral("0000"));
        QTest::keyClicks(dtmf, QStringLiteral("12a34"));
        commit(dtmf);
        // The ellipsis button asks for the SMS text through the prompter, so the answer must be
        // set before the click.
        prompter_->textAnswer = QStringLiteral("Brama otwarta");
        auto* ellipsis = openEditor<QWidget>(outputs, 3, 2);
        QVERIFY(ellipsis);
        // openEditor's lookup of a plain QWidget can return any child of the viewport, so the
        // editor is looked up again by its object name.
        ellipsis = outputs->viewport()->findChild<QWidget*>(QStringLiteral("ellipsis"));
        QVERIFY(ellipsis);
        ellipsis->findChild<QToolButton*>(QStringLiteral("ellipsisButton"))->click();
        QCOMPARE(prompter_->texts.size(), 1);
        QCOMPARE(prompter_->texts[0].title, QStringLiteral("Edycja SMS ( 3: 4)"));
        // The prompt starts from the cell's current text, "On3", behind a fixed text.
        QCOMPARE(prompter_->texts[0].text, text(397) + QStringLiteral("|On3"));

        const auto input = image().record(BlockId::ExtendedInputs, 1);
        QCOMPARE(input.get(extended_input::type), 4u);
        QCOMPARE(input.get(extended_input::response_time), 6u);
        QCOMPARE(input.get(extended_input::flash), 70u);
        QCOMPARE(image().record(BlockId::ExtendedInputTexts, 1).text(slot::extended_input_text),
                 std::string("W\xB3" "amanie"));
        const auto output = image().record(BlockId::ExtendedOutputs, 1);
        QCOMPARE(output.text(extended_output::dtmf_on), std::string("1234"));
        QCOMPARE(image().record(BlockId::ExtendedOutputs, 2).text(extended_output::sms_on),
                 std::string("Brama otwarta"));
        // These are the offsets of the changed fields. Record 1 of the extended inputs starts at
        // 60 and text slot 1 at 40. Record 1 of the extended outputs starts at 66, with its
        // DTMF-on text 52 bytes further on. Record 2's SMS-on text is at 2 * 66 + 10.
        const int textSlot = 40;
        const int record = 60;
        const int outputRecord = 66;
        QStringList expected = {
            "extended_inputs+" + QString::number(record + 0),  // response time
            "extended_inputs+" + QString::number(record + 2),  // type
            "extended_inputs+" + QString::number(record + 4),  // flash
        };
        for (int i = 0; i < 8; ++i)
            expected << "extended_input_texts+" + QString::number(textSlot + i);
        for (int i = 0; i < 4; ++i)
            expected << "extended_outputs+" + QString::number(outputRecord + 52 + i);
        const QByteArray smsOn = "Brama otwarta";
        const QByteArray was = "On3";
        // Only bytes that differ from the old "On3" change. Here 'B', 'r' and 'a' differ from 'O',
        // 'n' and '3', and every byte from index 3 on lies past the old text, so all 13 bytes are
        // expected.
        for (int i = 0; i < smsOn.size(); ++i)
            if (i >= was.size() || smsOn[i] != was[i])
                expected << "extended_outputs+" + QString::number(2 * outputRecord + 10 + i);
        QStringList found = differences(before, image());
        // differences lists by block layout order, so both lists are sorted before they are
        // compared.
        found.sort();
        expected.sort();
        QCOMPARE(found, expected);
        QVERIFY(window_->isWindowModified());
    }

    void theControlAndClipGridsAndTheEventListsFillTheirBits()
    {
        startWith("Vexa40Gate1");  // model 4: "List 1-30"
        OutputsPage* page = editors().outputs();
        auto* function = openEditor<QComboBox>(page->controlMask(), 2, 12);
        QVERIFY(function);
        QCOMPARE(function->count(), 4);
        // Index 3 is the last of the four functions that model 4 offers in this column.
        function->setCurrentIndex(3);
        commit(function);
        GridView* control = page->controlMask();
        control->setCurrentIndex(control->model()->index(2, 11));  // O4
        // The control box in column 11 becomes bit 11 of the control mask, 0x800.
        QTest::keyClick(control, Qt::Key_Space);
        GridView* clip = page->clipMask();
        showPageOf(clip);
        // The clip grid is changed through its model rather than by clicks. Each setData must
        // return true for the bit to count.
        QVERIFY(clip->model()->setData(clip->model()->index(2, 9), Qt::Checked, Qt::CheckStateRole));  // List 1-30
        QVERIFY(clip->model()->setData(clip->model()->index(2, 8), Qt::Checked, Qt::CheckStateRole));  // All
        QVERIFY(clip->model()->setData(clip->model()->index(2, 0), Qt::Checked, Qt::CheckStateRole));
        GridView* events = page->events(2);
        // Row 10 of output 2's event list holds text(304). Checking it sets bit 10 of sources, 1
        // << 10.
        QCOMPARE(gridModel(events).index(10, 0).data().toString(), text(304));
        QVERIFY(events->model()->setData(events->model()->index(10, 0), Qt::Checked, Qt::CheckStateRole));

        const auto output = image().record(BlockId::ExtendedOutputs, 2);
        QCOMPARE(output.get(extended_output::flags), 0x16u);  // "one of", and All
        QCOMPARE(output.get(extended_output::control_mask), 0x800u);
        QCOMPARE(output.get(extended_output::clip_mask), 0x01u);
        QCOMPARE(output.get(extended_output::clip_list), 1u);
        QCOMPARE(output.get(extended_output::sources), 1u << 10);
    }

    void modelSixOffersTheShortPolarityListAndFixedTypes()
    {
        startWith("Vexa35p");
        const GridModel& inputs = gridModel(editors().extendedInputs()->inputs());
        for (int row = 0; row < inputs.rowCount(); ++row) {
            // Every row offers only the three polarities, and the type column accepts no edit.
            QCOMPARE(inputs.cell(row, 1).choices, QStringList({"NO", "NC", text(181)}));
            QVERIFY(!(inputs.flags(inputs.index(row, 2)) & Qt::ItemIsEditable));
        }
        QCOMPARE(inputs.columnCount(), 9);
        // "off" of the short list is stored by its place in the full list.
        auto* polarity = openEditor<QComboBox>(editors().extendedInputs()->inputs(), 0, 1);
        QVERIFY(polarity);
        polarity->setCurrentIndex(2);
        commit(polarity);
        // Index 2 of the three-entry list is stored as 5.
        QCOMPARE(image().record(BlockId::ExtendedInputs, 0).get(extended_input::polarity), 5u);
    }

    void inputsOfModelsZeroAndOneAndTheExpander()
    {
        startWith("Vexa301");  // model 1
        image().set_expander(true);
        // The expander is switched on in the image directly, so the document's changed signal must
        // be emitted by hand for the grids to take up the shorter limit.
        emit window_->document().changed();
        GridView* inputs = editors().basicInputs()->inputs();
        auto* message = openEditor<QLineEdit>(inputs, 0, 4);
        QVERIFY(message);
        QCOMPARE(message->maxLength(), 10);  // shared with an expander input
        // Column 10 is SMS 4, stored as bit 3 (0x08). It is set while the message editor is still
        // open, and commit then closes that editor.
        QVERIFY(inputs->model()->setData(inputs->model()->index(0, 10), Qt::Checked, Qt::CheckStateRole));  // SMS 4
        commit(message);
        QCOMPARE(image().record(BlockId::Inputs, 0).get(input::sms_mask), 0x08u);

        GridView* expander = editors().expanderInputs()->inputs();
        // The expander grid numbers its first row 5.
        QCOMPARE(gridModel(expander).index(0, 0).data().toInt(), 5);
        auto* polarity = openEditor<QComboBox>(expander, 3, 1);
        QVERIFY(polarity);
        QCOMPARE(polarity->count(), 3);
        polarity->setCurrentIndex(1);
        commit(polarity);
        QCOMPARE(image().record(BlockId::ExpanderInputs, 3).get(expander_input::polarity), 1u);

        GridView* outputs = editors().basicOutputs()->outputs();
        const GridModel& model = gridModel(outputs);
        QVERIFY(model.flags(model.index(0, 4)) & Qt::ItemIsEnabled);    // CLIP of output 1
        // Only output 1 has a usable CLIP cell. The same column of output 2 is disabled.
        QVERIFY(!(model.flags(model.index(1, 4)) & Qt::ItemIsEnabled));  // not of output 2
        auto* seconds = openEditor<QSpinBox>(outputs, 1, 2);
        QVERIFY(seconds);
        seconds->setValue(45);
        commit(seconds);
        // Seconds typed here are stored in milliseconds, so 45 becomes 45000.
        QCOMPARE(image().record(BlockId::BasicOutputs, 1).get(basic_output::mono_time), 45000u);
    }

    // F2 and typing start an edit in the grid; F2 there is not the File > New shortcut.
    void theKeyboardEditsTheGrid()
    {
        startWith("Vexa401");
        GridView* inputs = editors().extendedInputs()->inputs();
        showPageOf(inputs);
        inputs->setFocus();
        inputs->setCurrentIndex(inputs->model()->index(2, 4));
        QTest::keyClick(inputs, Qt::Key_F2);
        auto* line = inputs->viewport()->findChild<QLineEdit*>();
        QVERIFY(line);
        // No question was asked and the model code is still 2, so F2 went to the grid and not to
        // the File > New shortcut.
        QVERIFY(prompter_->questions.isEmpty());
        QCOMPARE(image().model_code(), 2);
        endEdit(line, Qt::Key_Escape);

        inputs->setCurrentIndex(inputs->model()->index(3, 8));
        QTest::keyClick(inputs, Qt::Key_1);  // typing starts the edit with what was typed
        line = inputs->viewport()->findChild<QLineEdit*>();
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("1"));
        QTest::keyClicks(line, QStringLiteral("x2M"));
        commit(line);
        // The cell drops the 'x' and lowers 'M', so "1x2M" is stored as "12m" and shown with
        // commas as "1,2,m".
        QCOMPARE(image().record(BlockId::ExtendedInputs, 3).text(extended_input::voice_codes), std::string("12m"));
        QCOMPARE(gridModel(inputs).index(3, 8).data().toString(), QStringLiteral("1,2,m"));
    }

    // An editor left open is part of what is saved; the marker goes with a save, and File > New
    // asks before it throws changes away.
    void unsavedChangesAreMarkedSavedAndAskedFor()
    {
        startWith("Vexa401");
        const QString file = path("saved.kvx");
        window_->files().setDialogs(std::make_unique<FixedDialogs>(file));
        auto* restore = openEditor<QLineEdit>(editors().extendedInputs()->inputs(), 0, 5);
        QVERIFY(restore);
        // The text is left uncommitted. Row 0's column 5 text is stored in text record 8 of the
        // extended input texts.
        restore->setText(QStringLiteral("Koniec"));

        trigger("file_write");
        QCOMPARE(image().record(BlockId::ExtendedInputTexts, 8).text(slot::extended_input_text), std::string("Koniec"));
        QVERIFY(!window_->isWindowModified());
        QVERIFY(QFileInfo::exists(file));

        editors().extendedInputs()->smsMask()->model()->setData(
            editors().extendedInputs()->smsMask()->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        QVERIFY(window_->isWindowModified());
        // A declined question keeps the changes, so the Vexa201 entry leaves model code 2 in
        // place.
        prompter_->answer = false;
        trigger("Vexa201");
        QCOMPARE(prompter_->questions.size(), 1);
        QCOMPARE(prompter_->questions[0].text, text(902));
        QCOMPARE(image().model_code(), 2);
        // Reading the file is declined too. That is the second question, and the unsaved SMS bit
        // stays set.
        trigger("file_read");
        QCOMPARE(prompter_->questions.size(), 2);
        QCOMPARE(image().record(BlockId::ExtendedInputs, 0).get(extended_input::sms_mask), 1u);

        // Declining makes close() return false and keeps the window. Its question is the third
        // one, text(903).
        QVERIFY(!window_->close());
        QCOMPARE(prompter_->questions.last().text, text(903));

        prompter_->answer = true;
        // Accepting reloads the saved file. The fourth question is asked, and the SMS bit is 0
        // again as saved.
        trigger("file_read");
        QCOMPARE(prompter_->questions.size(), 4);
        QVERIFY(!window_->isWindowModified());
        QCOMPARE(image().record(BlockId::ExtendedInputs, 0).get(extended_input::sms_mask), 0u);
        trigger("Vexa201");
        // After the reload nothing is modified, so Vexa201 switches to model code 0 without a
        // fifth question.
        QCOMPARE(prompter_->questions.size(), 4);
        QCOMPARE(image().model_code(), 0);
    }
};

}  // namespace lumtar

QTEST_MAIN(lumtar::EditorGridWindowTest)
#include "EditorGridWindowTest.moc"
