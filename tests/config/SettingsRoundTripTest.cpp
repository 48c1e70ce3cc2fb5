#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ModelTable.h"
#include "config/AccessorySettings.h"
#include "config/BlockLayout.h"
#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/FieldListing.h"
#include "config/ModelSetup.h"
#include "config/OptionSettings.h"
#include "config/PhoneSettings.h"
#include "config/TransferRules.h"

namespace lumtar {
namespace {

// What the phones, options, power-supply and gateway pages hold.
struct Pages {
    std::vector<std::string> phones;
    std::string sms_centre;
    std::string pin;
    OptionValues options;
    PowerSupplyValues power_supply;
    GatewayValues gateway;
};

Pages spread_pages(const ConfigImage& image)
{
    return {spread_phones(image), spread_sms_centre(image),      spread_pin(image),
            spread_options(image), spread_power_supply(image), spread_gateway(image)};
}

// The gather step as the window runs it for these pages.
void gather_pages(ConfigImage& image, const Pages& pages)
{
    zero_blocks_for_gather(image);
    gather_phones(image, pages.phones);
    gather_sms_centre(image, pages.sms_centre);
    gather_pin(image, pages.pin);
    gather_options(image, pages.options);
    gather_power_supply(image, pages.power_supply);
    gather_gateway(image, pages.gateway);
    finish_gather(image, CodePage::standard());
}

Pages edited_pages(int phones)
{
    Pages pages;
    for (int n = 0; n < phones; ++n)
        pages.phones.push_back(n % 3 == 0 ? "" : "+48 60" + std::to_string(n) + "-123-45" + std::to_string(n % 10));
    pages.sms_centre = "+48601000310";
    pages.pin = "1234";
    OptionValues& o = pages.options;
    o.test_on = true;
    o.test_schedule = 1;
    o.test_kind = 1;
    o.test_text = "Test message: all OK.";
    o.failure_text = "Failure \xB9\xEA";  // code-page letters
    o.failure_end_text = "Restored";
    o.sms_control_code = "AB12";
    o.incoming_calls = 1;
    o.incoming_call_time = 12;
    o.clock_correction = -30;
    o.tamper_text = "Tamper";
    o.mains_loss_text = "Mains lost, site 4";
    o.mains_back_text = "Mains back";
    o.mains_loss_delay = 60;
    o.notify_repeat_minutes = 45;
    o.tamper_as_24h = true;
    pages.power_supply.texts = {"Fail", "Fail end", "AC lost", "AC back", "Armed", "Disarmed", "Panic"};
    pages.power_supply.phones = {true, true, false, false, false, false, true, true};
    pages.gateway.prefix_add = "00";
    pages.gateway.output_phones[0] = "+48601234567";
    return pages;
}

std::vector<std::string> differing_names(const ConfigImage& a, const ConfigImage& b)
{
    std::vector<std::string> names;
    for (const FieldEntry* entry : differing_fields(a, b))
        names.push_back(entry->name);
    return names;
}

// An image our own gather produced comes back byte for byte through a spread and a gather,
// for every model, with and without a power-supply unit.
TEST(SettingsRoundTrip, SpreadThenGatherChangesNoByte)
{
    for (const ModelInfo& model : model_table()) {
        for (const int power_supply : {0, 1, 2}) {
            SCOPED_TRACE(::testing::Message() << model.name << ", power supply " << power_supply);
            ConfigImage image;
            initialise_model(image, model.code);
            image.set_power_supply_kind(power_supply);
            gather_pages(image, edited_pages(model.phones));
            const ConfigImage gathered = image;
            gather_pages(image, spread_pages(image));
            EXPECT_EQ(differing_names(gathered, image), std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace lumtar
