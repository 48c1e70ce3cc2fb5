/*
 * Starts the window without showing it and changes each page's controls through their widgets or
 * grid models. It then reads the bytes back from the image by block and field. option() finds a
 * control of the options page by its name and checks its type. setCell stores a grid value through
 * the model's EditRole, as a finished edit would. Accessory menu entries are checked by panel 0's
 * message, by which pages are visible and by the image's flags. A second start() shows what
 * outlives one window.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include "WindowTestSupport.h"
#include "app/ConfigDocument.h"
#include "app/EditorPages.h"
#include "app/ModelController.h"
#include "app/PageArea.h"
#include "app/editors/BasicInputsPage.h"
#include "app/editors/ExtendedInputsPage.h"
#include "app/editors/GatewayPage.h"
#include "app/editors/GprsPage.h"
#include "app/editors/KeypadPage.h"
#include "app/editors/MmsPage.h"
#include "app/editors/OneWirePage.h"
#include "app/editors/OptionsPage.h"
#include "app/editors/PhonesPage.h"
#include "app/grid/GridView.h"
#include "base/MessageKeys.h"
#include "config/ImageFields.h"

namespace lumtar {

using namespace fields;
using Page = EditorPages::Page;

// The pages of the phones, options and accessories on a window: each control edits the image
// as it is changed, the accessory menu follows the model's rules, and what is no part of the
// configuration survives a restart.
class EditorPagesWindowTest : public QObject, private test::WindowFixture {
    Q_OBJECT

private:
    EditorPages& editors() const { return window_->models().editors(); }

    void startWith(const char* entry)
    {
        // The window is not shown here. Only theSequenceGridShowsOnlyWithItsOption shows it,
        // because it checks isVisible.
        start();
        trigger(entry);
        QVERIFY(!window_->isWindowModified());
    }

    template <typename Control>
    Control* option(const char* name) const
    {
        auto* control = qobject_cast<Control*>(editors().options()->control(name));
        // A name that is missing, or that names another kind of control, gives null, which
        // Q_ASSERT stops in debug builds.
        Q_ASSERT(control);
        return control;
    }

    // A value typed into a grid cell, as a finished edit stores it.
    static void setCell(GridView* view, int row, int column, const QVariant& value)
    {
        // The cell must accept the value; setData returning false fails the test at once.
        QVERIFY(view->model()->setData(view->model()->index(row, column), value, Qt::EditRole));
    }

private slots:
    void init() { enter({"data/mmscdata.txt", "base/Lumtar.sil", "data/smscenter.txt"}); }
    void cleanup() { leave(); }

    void theOptionsEditTheImageAsTheyChange()
    {
        startWith("Vexa401");
        option<QSpinBox>("limitsms")->setValue(12);
        QCOMPARE(image().view(BlockId::Options).get(options::daily_sms_limit), 12u);
        QVERIFY(window_->isWindowModified());
        option<QSpinBox>("czaswejscia")->setValue(30);
        // Entry time is edited in seconds and stored in milliseconds, so 30 becomes 30000.
        QCOMPARE(image().view(BlockId::Options).get(options::entry_time), 30000u);
        option<QCheckBox>("no_pin")->setChecked(true);
        // The box and the field have opposite senses: a checked no_pin stores 0 in pin_required.
        QCOMPARE(image().view(BlockId::Common).get(common::pin_required), 0u);

        QLineEdit* code = option<QLineEdit>("smskod");
        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("1234"));
        // Typing a code stores 255 in sms_control, not the digits typed.
        QCOMPARE(image().view(BlockId::Options).get(options::sms_control), 255u);
        QLineEdit* test = option<QLineEdit>("testtekst");
        test->insert(QStringLiteral("Test ąę"));
        QCOMPARE(image().view(BlockId::TestText).text(slot::test_text), std::string("Test \xB9\xEA"));

        // Any change of the PIN confirms it.
        QVERIFY(!image().pin_confirmed());
        QLineEdit* pin = editors().simPin();
        pin->setFocus();
        // With the cursor at 0, the typed digits go in front of any existing text.
        pin->setCursorPosition(0);
        QTest::keyClicks(pin, QStringLiteral("4321"));
        QCOMPARE(image().view(BlockId::Options).text(options::sim_pin), std::string("4321"));
        QVERIFY(image().pin_confirmed());
    }

    void aListChoiceIsAnEditNewListTextsAreNot()
    {
        startWith("Vexa401");
        QComboBox* kind = option<QComboBox>("testtyp");
        QCOMPARE(kind->count(), 4);
        window_->switchLanguage(2);
        // Switching the language refills the list texts, and that alone must not mark the window
        // modified.
        QVERIFY(!window_->isWindowModified());
        kind->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, so the choice a user would make is signalled by
        // hand.
        emit kind->activated(2);
        QCOMPARE(image().view(BlockId::Options).get(options::test_kind), 2u);
        QVERIFY(window_->isWindowModified());
    }

    void phoneCellsAndTheSmsCentreAreEncoded()
    {
        startWith("Vexa401");
        GridView* phones = editors().phones()->phones();
        setCell(phones, 1, 0, QStringLiteral("+48 601-234-567"));
        const auto record = image().record(BlockId::Phones, 1);
        // The number is stored without spaces and hyphens, and with address type 145.
        QCOMPARE(record.text(phone::number), std::string("+48601234567"));
        QCOMPARE(record.get(phone::address_type), 145u);
        QCOMPARE(phones->model()->index(1, 0).data().toString(), QStringLiteral("+48601234567"));

        // The list's second entry (line 2 of smscenter.txt) puts its number into the edit.
        QListWidget* centres = editors().phones()->centres();
        QCOMPARE(centres->count(), 4);
        // itemClicked is emitted directly, as a click would emit it. The centre's number fills
        // both the edit and the image, and its 11 digits after the + are counted.
        emit centres->itemClicked(centres->item(1));
        QCOMPARE(editors().phones()->smsCentre()->text(), QStringLiteral("+48601000310"));
        QCOMPARE(image().view(BlockId::SmsCentreText).text(slot::sms_centre_text), std::string("+48601000310"));
        QCOMPARE(image().view(BlockId::SmsCentre).get(sms_centre::digit_count), 11u);
    }

    // Add and Delete by model: the message in panel 0, the page and the image.
    void theAccessoryMenuFollowsTheModel()
    {
        startWith("Vexa401");
        trigger("Dodaj1");
        QCOMPARE(panel(0), text(ids::kBookmarkNotAvailable));
        QVERIFY(!image().expander());
        QVERIFY(!editors().pageVisible(Page::Expander));

        trigger("Dodaj2");
        QCOMPARE(image().power_supply_kind(), 1);
        QVERIFY(editors().pageVisible(Page::PowerSupply));
        // Adding an accessory brings its page to the front of the page area.
        QCOMPARE(window_->pages().info()->currentWidget(), editors().page(Page::PowerSupply));

        // The MMS module is added after the warning, and the power supply goes.
        trigger("Dodaj");
        QCOMPARE(panel(0), text(ids::kBookmarkVexa40PlusOnly));
        QVERIFY(image().mms_present());
        QVERIFY(editors().pageVisible(Page::Camera));
        QVERIFY(!editors().pageVisible(Page::PowerSupply));
        QCOMPARE(image().power_supply_kind(), 0);
        // Removing the MMS module hides the camera page again.
        trigger("usun");
        QVERIFY(!editors().pageVisible(Page::Camera));

        trigger("Vexa35p");
        // After switching to Vexa35p, the same entry is refused with a different message.
        trigger("Dodaj2");
        QCOMPARE(panel(0), text(ids::kBookmarkNotForVexa35));
        QVERIFY(!editors().pageVisible(Page::PowerSupply));
    }

    void theExpanderShortensTheMessagesOfInputsOneToFour()
    {
        startWith("Vexa301");
        GridView* inputs = editors().basicInputs()->inputs();
        const int violation = 4;
        const auto limit = [&] {
            // Read afresh on each call, because the limit follows the expander.
            return static_cast<const GridModel*>(inputs->model())->cell(0, violation).maxLength;
        };
        QCOMPARE(limit(), 20);
        trigger("Dodaj1");
        QVERIFY(image().expander());
        QCOMPARE(window_->pages().info()->currentWidget(), editors().page(Page::Expander));
        // With the expander the limit of input 1 drops from 20 to 10, and removing the expander
        // brings back 20.
        QCOMPARE(limit(), 10);
        QVERIFY(window_->isWindowModified());
        trigger("Usu1");
        QVERIFY(!editors().pageVisible(Page::Expander));
        QCOMPARE(limit(), 20);
    }

    void aKeypadDisplayAddsInputRowsThatStayUntilTheLayoutChanges()
    {
        startWith("Vexa40PLUS1");
        GridView* inputs = editors().extendedInputs()->inputs();
        QCOMPARE(inputs->model()->rowCount(), 8);
        trigger("dodajlcd");
        QVERIFY(editors().pageVisible(Page::Keypad));
        // The keypad display adds four input rows, from 8 to 12.
        QCOMPARE(inputs->model()->rowCount(), 12);
        // Names typed once go into both panels' records.
        setCell(editors().keypad()->names(), 0, 0, QStringLiteral("Hol"));
        QCOMPARE(image().record(BlockId::Keypad, 0).text(keypad::name), std::string("Hol"));
        QCOMPARE(image().record(BlockId::Keypad, 1).text(keypad::name), std::string("Hol"));
        QVERIFY(!editors().keypad()->saveButton()->isEnabled());  // no module linked

        trigger("Usu3");
        QVERIFY(!editors().pageVisible(Page::Keypad));
        // Removing the display keeps all 12 rows. Only a new layout, here Vexa401's, rebuilds them
        // as 8.
        QCOMPARE(inputs->model()->rowCount(), 12);

        trigger("Vexa401");
        QCOMPARE(inputs->model()->rowCount(), 8);
        trigger("dodajlcd");
        QCOMPARE(panel(0), text(ids::kBookmarkVexa40PlusOnly));
        QVERIFY(!editors().pageVisible(Page::Keypad));
    }

    void theGainBarsShowTheirPositionBesideThem()
    {
        startWith("Vexa501");
        GatewayPage* gateway = editors().gateway();
        QCOMPARE(gateway->microphone()->value(), 3);
        // Each label shows its bar's position as a number, starting from the configuration's
        // values.
        QCOMPARE(gateway->earpieceLabel()->text(), QStringLiteral("99"));
        gateway->microphone()->setValue(42);
        QCOMPARE(gateway->microphoneLabel()->text(), QStringLiteral("42"));
        QCOMPARE(image().view(BlockId::Gateway).get(gateway::microphone_gain), 42u);
    }

    void theSequenceGridShowsOnlyWithItsOption()
    {
        startWith("Vexa40PLUS1");
        trigger("Dodaj");
        MmsPage* mms = editors().mms();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->pages().info()->setCurrentWidget(mms);
        // The grid stays hidden until mms_options3 is checked, and checking it stores 4 in
        // options.
        QVERIFY(!mms->sequence()->isVisible());
        mms->findChild<QCheckBox*>(QStringLiteral("mms_options3"))->click();
        QVERIFY(mms->sequence()->isVisible());
        QCOMPARE(image().view(BlockId::Mms).get(mms::options), 4u);

        // Choosing a provider copies its settings.
        QCOMPARE(mms->providers()->buttons().size(), 4);
        // Provider button 1 copies its settings into the MMS block.
        mms->providers()->button(1)->click();
        QCOMPARE(image().view(BlockId::Mms).text(mms::provider_4), std::string("http://mms.plusgsm.pl:8002"));
    }

    void theGprsSettingsSurviveARestart()
    {
        startWith("Vexa40PLUS1");
        GprsPage* gprs = editors().gprs();
        setCell(gprs->grid(), 1, 0, QStringLiteral("internet"));
        // 70000 is past the cell's range and is kept as 65535.
        setCell(gprs->grid(), 6, 0, QStringLiteral("70000"));
        gprs->mode()->setCurrentIndex(2);
        emit gprs->mode()->activated(2);
        gprs->encryption()->click();

        // A new start() builds a new window, and its GPRS page must show the values set before.
        start();
        GprsPage* again = window_->models().editors().gprs();
        QCOMPARE(again->grid()->model()->index(1, 0).data().toString(), QStringLiteral("internet"));
        QCOMPARE(again->grid()->model()->index(6, 0).data().toString(), QStringLiteral("65535"));
        QCOMPARE(again->mode()->currentIndex(), 2);
        QVERIFY(again->encryption()->isChecked());
    }
};

}  // namespace lumtar

QTEST_MAIN(lumtar::EditorPagesWindowTest)
#include "EditorPagesWindowTest.moc"
