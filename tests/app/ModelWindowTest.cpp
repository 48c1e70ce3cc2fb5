/*
 * Checks how the main window lays out a configuration for its model, reached four ways: menu
 * entries fired with trigger, the model choice page, moduleDetected calls with SessionInfo values
 * built by the session helper, and configuration images round-tripped through kvx::encode and
 * kvx::decode before fileLoaded. After each step the tests read page visibility through
 * EditorPages, the grid shapes, the two status panels and single option controls. init enters with
 * the listed data files and starts the window in language 1. The detection cases rely on the
 * document's detection flags, which decide whether a detection resets the image to the model
 * defaults or keeps what it holds.
 */
#include <QGroupBox>
#include <QCheckBox>
#include <QSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <map>

#include "WindowTestSupport.h"
#include "app/EditMask.h"
#include "app/EditorPages.h"
#include "app/ModelChoicePage.h"
#include "app/ModelController.h"
#include "app/PageArea.h"
#include "app/editors/BasicInputsPage.h"
#include "app/editors/ExtendedInputsPage.h"
#include "app/editors/OptionsPage.h"
#include "app/editors/OutputsPage.h"
#include "app/editors/PhonesPage.h"
#include "app/events/EventListModel.h"
#include "app/events/EventsPage.h"
#include "app/grid/GridView.h"
#include "config/CodePage.h"
#include "config/ImageFields.h"
#include "config/KvxFile.h"
#include "base/ModelTable.h"
#include "base/SessionInfo.h"

namespace lumtar {
namespace {

using Page = EditorPages::Page;

// Pages whose visibility the model decides, by the short names the tables below use.
const std::map<QString, Page> kModelPages = {
    {"inputs1-4", Page::Inputs14},   {"inputgrid", Page::ExtendedInputs}, {"outputs1-3", Page::BasicOutputs},
    {"outputgrid", Page::OutputGrid}, {"outputs5-8", Page::Outputs58},    {"events", Page::Events},
    {"gateway", Page::Gateway},      {"options2", Page::Options2},         {"onewire", Page::OneWire},
    {"gprs", Page::Gprs},
};

// Counts what the view's model shows, which can differ from the count stored in the image.
int rows(const GridView* grid)
{
    return grid->model()->rowCount();
}

int columns(const GridView* grid)
{
    return grid->model()->columnCount();
}

// Builds what a detection delivers: model code, PS flag and the identity bytes. The loop reads as
// many chars from identity as identity.bytes holds, so the caller's string must be at least that
// long, terminator included.
SessionInfo session(int code, bool psVariant, const char* identity)
{
    SessionInfo info;
    info.identity.model_code = code;
    for (std::size_t i = 0; i < info.identity.bytes.size(); ++i)
        info.identity.bytes[i] = static_cast<std::uint8_t>(identity[i]);
    info.ps_variant = psVariant;
    return info;
}

// Phone 0 serves as a marker in the detection tests: an empty number afterwards shows the image
// was reset to the model defaults.
void setPhone(ConfigImage& image, std::size_t phone, const char* number)
{
    image.record(BlockId::Phones, phone).set_text(fields::phone::number, number);
}

std::string phoneOf(const ConfigImage& image, std::size_t phone)
{
    return image.record(BlockId::Phones, phone).text(fields::phone::number);
}

}  // namespace

// The model on the window: File > New, the choice box, detection and loaded files, each
// checked on what the window then shows. Runs in a working directory with the data files.
class ModelWindowTest : public QObject, private test::WindowFixture {
    Q_OBJECT

private:
    EditorPages& editors() const { return window_->models().editors(); }
    void choose(const char* command) const { trigger(command); }
    bool visible(Page page) const { return editors().pageVisible(page); }
    bool shown(const QWidget* control) const { return !control->isHidden(); }
    template <typename Control>
    Control* option(const char* name) const
    {
        return qobject_cast<Control*>(editors().options()->control(name));
    }
    const GridView* phones() const { return editors().phones()->phones(); }

private slots:
    // The working directory gets the listed data files before the window starts.
    void init()
    {
        enter({"data/smscenter.txt", "data/mmscdata.txt", "base/Lumtar.sil"});
        // A failure inside enter ends init early, so start is never called on a half-prepared
        // directory.
        if (QTest::currentTestFailed())
            return;
        Tokno::Options options;
        // Language 1 gives the captions such as "Telefony" that the checks expect;
        // switchLanguage(2) later gives the English ones.
        options.language = 1;
        start(options);
    }

    void cleanup() { leave(); }

    // Choosing a PS entry sets ps_variant and shows the tamper-and-mains group with its controls;
    // choosing the plain 4.0 entry hides the group again.
    void thePsVariantShowsTheTamperAndMainsGroup()
    {
        choose("Vexa40PS1");
        QVERIFY(image().ps_variant());
        QVERIFY(shown(editors().tamperAndMains()));
        QVERIFY(editors().tamperAndMains()->findChild<QCheckBox*>("sabotazdzwon"));
        QVERIFY(editors().tamperAndMains()->findChild<QLineEdit*>("powrot230"));
        choose("Vexa401");
        QVERIFY(!image().ps_variant());
        QVERIFY(!shown(editors().tamperAndMains()));
    }

    // Per row: the menu command, the expected text of status panel 1, the short names of the model
    // pages expected visible, the phone row count, and whether the communication-options,
    // tamper-and-mains and notify-repeat groups show. In the rows, tamper is true only for PS
    // entries, repeat only for the Gate entries, and phones is 4 for 2.0 and 3.0, 30 for the Gate
    // entries and 8 for the rest.
    void eachMenuEntryShowsItsModelsPages_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<int>("phones");
        QTest::addColumn<bool>("communication");
        QTest::addColumn<bool>("tamper");
        QTest::addColumn<bool>("repeat");
        const QStringList basic = {"inputs1-4", "outputs1-3"};
        const QStringList extended = {"inputgrid", "outputgrid", "events"};
        QTest::newRow("2.0") << "Vexa201" << "Sprzęt:Vexa2.0PC" << basic << 4 << false << false << false;
        QTest::newRow("3.0") << "Vexa301" << "Sprzęt:Vexa3.0" << basic + QStringList{"events"} << 4 << false << false
                             << false;
        QTest::newRow("4.0") << "Vexa401" << "Sprzęt:Vexa4.0" << extended << 8 << true << false << false;
        QTest::newRow("4.0-PS") << "Vexa40PS1" << "Sprzęt:Vexa4.0" << extended << 8 << true << true << false;
        QTest::newRow("5.0") << "Vexa501" << "Sprzęt:Vexa5.0" << extended + QStringList{"gateway"} << 8 << true
                             << false << false;
        QTest::newRow("5.0-PS") << "Vexa50PS1" << "Sprzęt:Vexa5.0" << extended + QStringList{"gateway"} << 8 << true
                                << true << false;
        QTest::newRow("GATE") << "Vexa40Gate1" << "Sprzęt:Vexa4.0Gate" << extended << 30 << true << false << true;
        QTest::newRow("PS-GATE") << "Vexa40GatePS1" << "Sprzęt:Vexa4.0Gate" << extended << 30 << true << true << true;
        QTest::newRow("4.0+") << "Vexa40PLUS1" << "Sprzęt:Vexa4.0+" << extended + QStringList{"outputs5-8", "options2", "onewire", "gprs"}
                              << 8 << true << false << false;
        QTest::newRow("PS+") << "Vexa40PLUS1PS" << "Sprzęt:Vexa4.0+"
                             << extended + QStringList{"outputs5-8", "options2", "onewire", "gprs"} << 8 << true << true << false;
        QTest::newRow("3.5") << "Vexa35p" << "Sprzęt:Vexa3.5" << extended << 8 << true << false << false;
        QTest::newRow("3.5-PS") << "Vexa35PS1" << "Sprzęt:Vexa3.5" << extended << 8 << true << true << false;
    }

    void eachMenuEntryShowsItsModelsPages()
    {
        QFETCH(QString, command);
        QFETCH(QString, panel);
        QFETCH(QStringList, pages);
        QFETCH(int, phones);
        QFETCH(bool, communication);
        QFETCH(bool, tamper);
        QFETCH(bool, repeat);
        // The window is shown first so that isVisible on the info tab widget can turn true at all.
        window_->show();
        QVERIFY(!window_->pages().info()->isVisible());
        // Panel 0 is filled beforehand so the check that follows the choice proves the menu clears
        // it.
        window_->status().setText(0, QStringLiteral("old text"));

        choose(command.toLatin1().constData());

        QVERIFY(window_->pages().info()->isVisible());
        QCOMPARE(window_->status().text(1), panel);
        QVERIFY(window_->status().text(0).isEmpty());
        // Only pages listed in kModelPages are checked against the row; Phones and Options are
        // expected on every model.
        for (const auto& [name, page] : kModelPages)
            QVERIFY2(visible(page) == pages.contains(name), qPrintable(name));
        QVERIFY(visible(Page::Phones));
        QVERIFY(visible(Page::Options));
        // this-> is needed because the fetched local named phones hides the member.
        QCOMPARE(rows(this->phones()), phones);
        QCOMPARE(shown(editors().communicationOptions()), communication);
        QCOMPARE(shown(editors().tamperAndMains()), tamper);
        QCOMPARE(shown(editors().notifyRepeat()), repeat);
        // A new configuration has no accessories.
        for (Page accessory : {Page::Expander, Page::PowerSupply, Page::Camera, Page::Keypad})
            QVERIFY(!visible(accessory));
    }

    // Check 3 picks the "Vexa 4.0-PS" entry, and OK commits it as model code 2 with the PS flag.
    // The 12 extended inputs stay in the image while the grids show 8. The menu entry for the same
    // model then resets the count itself to 8.
    void theChoiceBoxKeepsTheInputCountTheMenuResetsIt()
    {
        image().set_extended_input_count(12);
        ModelChoicePage& choice = window_->models().choicePage();
        choice.check(3);  // "Vexa 4.0-PS"
        choice.okButton()->click();
        QCOMPARE(image().model_code(), 2);
        QVERIFY(image().ps_variant());
        QCOMPARE(image().extended_input_count(), 12);
        // The count stays in the image, but the grid shows only the inputs a Vexa 4.0 has.
        QCOMPARE(rows(editors().extendedInputs()->inputs()), 8);
        QCOMPARE(rows(editors().extendedInputs()->smsMask()), 8);
        QCOMPARE(window_->status().text(1), QStringLiteral("Sprzęt:Vexa4.0"));
        // A choice-page commit leaves no detection pending for code 2, unlike fileLoaded, which
        // sets it.
        QVERIFY(!window_->document().detectionFlags().pending(2));

        choose("Vexa40PS1");
        QCOMPARE(image().extended_input_count(), 8);
        QCOMPARE(rows(editors().extendedInputs()->inputs()), 8);
        QVERIFY(image().ps_variant());
    }

    void theGridColumnsFollowTheModel()
    {
        // Input columns with the number; output rows without the header row; CLIP columns.
        struct Shape {
            // inputColumns counts the number column as well, so 8 inputs give 9. maskColumns
            // follows the phone count from the menu table, 8 or 30 for the Gate entry. events is
            // the row count of the events(3) grid.
            const char* entry;
            int inputColumns, maskColumns, outputRows, clipColumns, events;
        };
        const Shape shapes[] = {
            {"Vexa401", 9, 8, 6, 9, 11},       {"Vexa40PLUS1", 10, 8, 6, 9, 15}, {"Vexa501", 9, 8, 8, 9, 12},
            {"Vexa40Gate1", 9, 30, 6, 10, 11}, {"Vexa35p", 9, 8, 6, 9, 4},
        };
        // The entries are chosen one after another on the same window, so each shape is also
        // checked after the previous model's layout.
        for (const Shape& shape : shapes) {
            choose(shape.entry);
            const ExtendedInputsPage* inputs = editors().extendedInputs();
            QVERIFY2(columns(inputs->inputs()) == shape.inputColumns, shape.entry);
            QVERIFY2(columns(inputs->smsMask()) == shape.maskColumns, shape.entry);
            QVERIFY2(columns(inputs->callMask()) == shape.maskColumns, shape.entry);
            QVERIFY2(rows(editors().outputs()->outputs()) == shape.outputRows, shape.entry);
            QVERIFY2(columns(editors().outputs()->clipMask()) == shape.clipColumns, shape.entry);
            QVERIFY2(rows(editors().outputs()->events(3)) == shape.events, shape.entry);
        }
    }

    // The menu loads the model defaults: the phone set beforehand is cleared, row 3 of the outputs
    // grid gets its default caption and value, and czassms gets 15.
    void theMenuPutsTheModelDefaultsIntoTheViews()
    {
        setPhone(image(), 0, "+48501000000");
        choose("Vexa40PLUS1");
        QCOMPARE(phoneOf(image(), 0), std::string());
        const QAbstractItemModel* outputs = editors().outputs()->outputs()->model();
        QCOMPARE(outputs->headerData(3, Qt::Vertical).toString(), QStringLiteral("SMS załącz"));
        QCOMPARE(outputs->index(3, 3).data().toString(), QStringLiteral("On4"));
        QCOMPARE(option<QSpinBox>("czassms")->value(), 15);
        QVERIFY(window_->models().choicePage().chosen()->form_name == "Vexa40PLUS1");
    }

    void modelZeroHasNoEventsPageAFourDigitPinAndFewerSettings()
    {
        // A five-digit PIN is stored before switching to model 0.
        image().view(BlockId::Options).set_text(fields::options::sim_pin, "12345");
        choose("Vexa201");
        QVERIFY(!visible(Page::Events));
        QLineEdit* pin = editors().simPin();
        // Four digits under this mask, so setting "12345" keeps "1234".
        QCOMPARE(pin->inputMask(), QStringLiteral("0000;_"));
        pin->setText(QStringLiteral("12345"));
        QCOMPARE(pin->text(), QStringLiteral("1234"));
        QVERIFY(!option<QSpinBox>("czassms")->isEnabled());
        QVERIFY(!option<QSpinBox>("testgodzina")->isEnabled());
        QVERIFY(!option<QCheckBox>("no_pin")->isEnabled());
        QVERIFY(option<QSpinBox>("limitsms")->isEnabled());
        const QAbstractItemModel* inputs = editors().basicInputs()->inputs()->model();
        // On model 0, column 3 of the basic inputs grid is disabled, while column 4 stays
        // editable.
        QVERIFY(!(inputs->flags(inputs->index(0, 3)) & Qt::ItemIsEnabled));
        QVERIFY(inputs->flags(inputs->index(0, 4)) & Qt::ItemIsEditable);

        // Model 3.0 widens the PIN to five digits and turns czassms back on, on the same line
        // edit.
        choose("Vexa301");
        QVERIFY(visible(Page::Events));
        QCOMPARE(pin->inputMask(), QStringLiteral("00000;_"));
        QVERIFY(option<QSpinBox>("czassms")->isEnabled());
    }

    // Starts from the 2.0 layout with 4 phone rows. It then loads a model-4 image with phones 0
    // and 29 and a failure text encoded through the standard code page, and checks that fileLoaded
    // lays out 30 phone rows without touching the image.
    void aLoadedGateFileShowsThirtyPhonesAsLoaded()
    {
        choose("Vexa201");
        QCOMPARE(rows(phones()), 4);

        ConfigImage built;
        built.set_model_code(4);
        setPhone(built, 0, "+48600100200");
        setPhone(built, 29, "+48600100230");
        // "ą" checks that the text goes through the code page and back to UTF-8 in the line edit.
        built.view(BlockId::FailureText).set_text(fields::slot::failure_text, CodePage::standard().from_utf8("Awaria zasilania ą"));
        ConfigImage& loaded = image();
        // decode writes straight into the window's image; the window only relays out once
        // fileLoaded is called.
        const auto result = kvx::decode(kvx::encode(built), loaded);
        QVERIFY(result.ok);
        // Snapshot taken before fileLoaded, so any change the window makes to the image fails the
        // comparison below.
        const ConfigImage asRead = loaded;
        window_->status().setText(0, QStringLiteral("File read"));

        window_->models().fileLoaded();

        QVERIFY(image() == asRead);
        QCOMPARE(phoneOf(image(), 29), std::string("+48600100230"));
        const QAbstractItemModel* shown = phones()->model();
        QCOMPARE(shown->rowCount(), 30);
        QCOMPARE(shown->index(0, 0).data().toString(), QStringLiteral("+48600100200"));
        QCOMPARE(shown->index(29, 0).data().toString(), QStringLiteral("+48600100230"));
        QCOMPARE(option<QLineEdit>("awariatekst")->text(), QStringLiteral("Awaria zasilania ą"));
        QCOMPARE(window_->status().text(1), QStringLiteral("Sprzęt:Vexa4.0Gate"));
        // Panel 0 keeps its text after a load, whereas a menu choice clears it.
        QCOMPARE(window_->status().text(0), QStringLiteral("File read"));
        QVERIFY(window_->pages().configurationShown());
        QCOMPARE(columns(editors().extendedInputs()->smsMask()), 30);
        QVERIFY(!visible(Page::Inputs14));
    }

    void aLoadedFileWithTheExpanderShowsItsPage()
    {
        // A model-1 image with the expander flag shows the Expander page next to Inputs14.
        ConfigImage built;
        built.set_model_code(1);
        built.set_expander(true);
        QVERIFY(kvx::decode(kvx::encode(built), image()).ok);
        window_->models().fileLoaded();
        QVERIFY(visible(Page::Expander));
        QVERIFY(visible(Page::Inputs14));
    }

    // The first detection resets the image to the defaults for code 2, because the phone is
    // cleared, takes its model, PS flag and identification, and enables the Online page while
    // leaving both status panels as they were. A second detection keeps the image but still hides
    // the tamper group for the non-PS variant. sessionEnded disables Online again.
    void theFirstDetectionInitialisesTheModelLaterOnesKeepTheImage()
    {
        setPhone(image(), 0, "+48501000000");
        window_->status().setText(1, QStringLiteral("Sprzęt:Vexa4.0 soft : 3.71"));
        window_->status().setText(0, QStringLiteral("Connected"));
        QVERIFY(!editors().page(Page::Online)->isEnabled());

        window_->models().moduleDetected(session(2, true, "3.71"));

        QCOMPARE(phoneOf(image(), 0), std::string());
        QCOMPARE(image().model_code(), 2);
        QVERIFY(image().ps_variant());
        QCOMPARE(image().identification()[0], std::uint8_t{'3'});
        QVERIFY(window_->pages().configurationShown());
        QVERIFY(shown(editors().tamperAndMains()));
        QVERIFY(visible(Page::ExtendedInputs));
        QVERIFY(editors().page(Page::Online)->isEnabled());
        QCOMPARE(window_->status().text(1), QStringLiteral("Sprzęt:Vexa4.0 soft : 3.71"));
        QCOMPARE(window_->status().text(0), QStringLiteral("Connected"));

        setPhone(image(), 0, "+48501000000");
        window_->models().moduleDetected(session(2, false, "3.71"));
        QCOMPARE(phoneOf(image(), 0), std::string("+48501000000"));
        QVERIFY(!shown(editors().tamperAndMains()));

        window_->models().sessionEnded();
        QVERIFY(!editors().page(Page::Online)->isEnabled());
    }

    void detectionAfterAMenuChoiceKeepsTheImage()
    {
        choose("Vexa35p");
        setPhone(image(), 0, "+48501000000");
        // Vexa35p sets code 6, so this detection matches the chosen model and the phone survives.
        window_->models().moduleDetected(session(6, false, "3.10"));
        QCOMPARE(phoneOf(image(), 0), std::string("+48501000000"));
        // A module of another model leaves the configuration its own model and its pages:
        // writing it into that module is refused, nothing is reset.
        window_->models().moduleDetected(session(3, false, "3.10"));
        QCOMPARE(phoneOf(image(), 0), std::string("+48501000000"));
        QCOMPARE(image().model_code(), 6);
        QVERIFY(!visible(Page::Gateway));
    }

    // fileLoaded marks code 2 as pending detection; the detection then keeps the phone yet takes
    // over the PS flag from the module.
    void aLoadedFileIsNeverResetByADetection()
    {
        image().set_model_code(2);
        setPhone(image(), 0, "+48501000000");
        window_->models().fileLoaded();
        QVERIFY(window_->document().detectionFlags().pending(2));
        window_->models().moduleDetected(session(2, true, "3.71"));
        QCOMPARE(phoneOf(image(), 0), std::string("+48501000000"));
        QVERIFY(image().ps_variant());
    }

    // setImage alone relays out the pages: code 3 brings in the Gateway page that code 6 lacks.
    void aReadMakesThePagesFollowTheModulesModel()
    {
        choose("Vexa35p");
        QVERIFY(!visible(Page::Gateway));
        ConfigImage read = image();
        read.set_model_code(3);
        window_->document().setImage(read);
        QVERIFY(visible(Page::Gateway));
    }

    // A module flagged with too-old firmware leaves the image and its pending flag as they are,
    // yet the pages are laid out for code 5, which shows Options2.
    void anOldFourPlusIsNotInitialisedButLaidOut()
    {
        setPhone(image(), 0, "+48501000000");
        SessionInfo old = session(5, false, "2.40");
        old.firmware_too_old = true;
        window_->models().moduleDetected(old);
        QCOMPARE(phoneOf(image(), 0), std::string("+48501000000"));
        QVERIFY(window_->document().detectionFlags().pending(5));
        QVERIFY(visible(Page::Options2));
    }

    void detectedAccessoriesShowTheirPages()
    {
        // The two extension bytes and power-supply byte '1' bring in Camera, Keypad and
        // PowerSupply, and the input count rises from 8 to 12.
        SessionInfo plus = session(5, true, "3.60");
        plus.extensions[0].bytes[4] = 1;
        plus.extensions[2].bytes[4] = 1;
        plus.power_supply = PowerSupplyDescriptor{};
        plus.power_supply->bytes[0] = '1';
        window_->models().moduleDetected(plus);
        QVERIFY(visible(Page::Camera));
        QVERIFY(visible(Page::Keypad));
        QVERIFY(visible(Page::PowerSupply));
        QCOMPARE(image().extended_input_count(), 12);
        QCOMPARE(rows(editors().extendedInputs()->inputs()), 12);

        // The same model without its accessories: their pages go.
        SessionInfo bare = session(5, true, "3.60");
        bare.power_supply = PowerSupplyDescriptor{};
        // With a blank power-supply byte and no extension bytes set, all three accessory pages are
        // hidden again.
        bare.power_supply->bytes[0] = ' ';
        window_->models().moduleDetected(bare);
        QVERIFY(!visible(Page::Camera));
        QVERIFY(!visible(Page::Keypad));
        QVERIFY(!visible(Page::PowerSupply));
    }

    void theModelPagesCarryCaptionsInBothLanguages()
    {
        choose("Vexa40PLUS1");
        QTabWidget* info = window_->pages().info();
        QCOMPARE(info->tabText(info->indexOf(editors().page(Page::Phones))), QStringLiteral("Telefony"));
        QCOMPARE(editors().tamperAndMains()->title(), QStringLiteral("Sabotaż i zasilanie sieciowe"));
        // Switching to language 2 renames the tabs, the Online grid header and the Events page
        // texts.
        window_->switchLanguage(2);
        QCOMPARE(info->tabText(info->indexOf(editors().page(Page::Phones))), QStringLiteral("Phones"));
        QCOMPARE(info->tabText(info->indexOf(&window_->models().choicePage())), QStringLiteral("Module"));
        QCOMPARE(editors().online()->verticalHeaderItem(0)->text(), QStringLiteral("Status"));
        // The Events page is made current before its header and delete button are read.
        info->setCurrentWidget(editors().page(Page::Events));
        QCOMPARE(editors().events()->model().headerData(1, Qt::Horizontal).toString(), QStringLiteral("Date and time"));
        QCOMPARE(editors().events()->findChild<QPushButton*>("event_del")->text(), QStringLiteral("Delete events"));
    }

    // Each row maps a classic edit mask to a QLineEdit mask. 9 becomes 0 and 0 becomes 9. The
    // middle field of "9999;1;_" is dropped and the blank "_" kept. A leading "!" is dropped, "\."
    // turns into a plain dot while "\[" stays escaped, and ">A<>AAA" turns into ">N!NNN". An empty
    // mask stays empty.
    void editMasksBecomeLineEditMasks_data()
    {
        QTest::addColumn<QString>("classic");
        QTest::addColumn<QString>("qt");
        QTest::newRow("four optional digits") << "9999;1;_" << "0000;_";
        QTest::newRow("five optional digits") << "99999;1;_" << "00000;_";
        QTest::newRow("required digits, no blank") << "00;0" << "99";
        QTest::newRow("letters and a literal") << "LLl-a" << "AAa-n";
        QTest::newRow("literal that is special here") << "\\[9;1; " << "\\[0; ";
        QTest::newRow("optional digits or signs") << "!#####;_" << "#####";
        QTest::newRow("address with escaped dots") << "!###\\.###;1;_" << "###.###;_";
        QTest::newRow("case conversion") << ">A<>AAA" << ">N!NNN";
        QTest::newRow("empty") << "" << "";
    }

    void editMasksBecomeLineEditMasks()
    {
        QFETCH(QString, classic);
        QFETCH(QString, qt);
        QCOMPARE(qtInputMask(classic.toStdString()), qt);
    }
};

}  // namespace lumtar

QTEST_MAIN(lumtar::ModelWindowTest)
#include "ModelWindowTest.moc"
