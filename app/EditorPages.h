#pragma once

#include <QObject>

#include <array>
#include <cstddef>
#include <memory>

class QGroupBox;
class QLineEdit;
class QSettings;
class QTableWidget;
class QWidget;

namespace lumtar {

class BasicInputsPage;
class BasicOutputsPage;
class Catalogue;
class ConfigDocument;
class ConfigImage;
class EditorContext;
class EditorPage;
class EventsPage;
class ExtendedInputsPage;
class GatewayPage;
class GprsPage;
class KeypadPage;
class MmsPage;
class OneWirePage;
class OnlinePage;
class OptionsPage;
class Options2Page;
class OutputsPage;
class PageArea;
class PhonesPage;
class PowerSupplyPage;
class Prompter;
class StartupFiles;
struct ModelLayout;

// The editor pages of the page control `info`, and the image-wide steps over them: the model
// layout (which pages and groups are visible, how many rows and columns the grids show, the SIM
// PIN mask, the controls a model does not use), spread, gather and relabel.
class EditorPages : public QObject {
    Q_OBJECT
public:
    enum class Page {
        Phones,
        Inputs14,        // inputs 1-4 of models 0 and 1
        Expander,        // expander inputs 5-8
        ExtendedInputs,  // the extended input grid of models 2-6
        BasicOutputs,
        OutputGrid,      // outputs 1-4 of models 2-6
        Outputs58,
        Options,
        Options2,
        OneWire,
        Gateway,
        Gprs,
        Events,
        Online,
        PowerSupply,
        Camera,
        Keypad,
    };
    static constexpr std::size_t kPageCount = static_cast<std::size_t>(Page::Keypad) + 1;

    EditorPages(PageArea& area, ConfigDocument& document, const Catalogue& catalogue, Prompter& prompter,
                const StartupFiles& startup, QSettings& settings);
    ~EditorPages() override;

    QWidget* page(Page page) const;
    bool pageVisible(Page page) const;
    void setPageVisible(Page page, bool visible);
    // Shows a page and makes it the current one.
    void activate(Page page);

    // The layout step: everything the model decides about the pages.
    void applyLayout(const ModelLayout& layout);
    // Pages of the accessories and the input expander, by the flags of the image.
    void showAccessoryPages(const ConfigImage& image);
    // The live-status page works only while a module is linked.
    void setSessionActive(bool active);

    // Fills every page from the image, in the order of the configuration's gather step.
    void spread(const ConfigImage& image);
    // Puts what the pages hold and the image does not yet (an edit under way) into the image.
    void gather();
    // After a language switch: lists and headers in the active language, values kept.
    void relabel();

    QGroupBox* communicationOptions() const;
    QGroupBox* tamperAndMains() const;
    QGroupBox* notifyRepeat() const;
    QLineEdit* simPin() const;
    PhonesPage* phones() const { return phones_; }
    OptionsPage* options() const { return options_; }
    Options2Page* options2() const { return options2_; }
    OneWirePage* oneWire() const { return oneWire_; }
    GatewayPage* gateway() const { return gateway_; }
    GprsPage* gprs() const { return gprs_; }
    PowerSupplyPage* powerSupply() const { return powerSupply_; }
    MmsPage* mms() const { return mms_; }
    KeypadPage* keypad() const { return keypad_; }
    BasicInputsPage* basicInputs() const { return basicInputs_; }
    BasicInputsPage* expanderInputs() const { return expanderInputs_; }
    BasicOutputsPage* basicOutputs() const { return basicOutputs_; }
    ExtendedInputsPage* extendedInputs() const { return extendedInputs_; }
    OutputsPage* outputs() const { return outputs_; }
    OutputsPage* outputs58() const { return outputs58_; }
    EventsPage* events() const { return events_; }
    QTableWidget* online() const { return online_; }
    OnlinePage* onlinePage() const { return onlinePage_; }

signals:
    // The user changed a value on one of the pages.
    void edited();

private:
    void buildPages(const StartupFiles& startup, QSettings& settings);
    template <typename PageType>
    PageType* addPage(Page page, PageType* created);

    PageArea& area_;
    const Catalogue& catalogue_;
    std::unique_ptr<EditorContext> context_;
    std::array<EditorPage*, kPageCount> pages_{};
    PhonesPage* phones_ = nullptr;
    OptionsPage* options_ = nullptr;
    Options2Page* options2_ = nullptr;
    OneWirePage* oneWire_ = nullptr;
    GatewayPage* gateway_ = nullptr;
    GprsPage* gprs_ = nullptr;
    PowerSupplyPage* powerSupply_ = nullptr;
    MmsPage* mms_ = nullptr;
    KeypadPage* keypad_ = nullptr;
    BasicInputsPage* basicInputs_ = nullptr;
    BasicInputsPage* expanderInputs_ = nullptr;
    BasicOutputsPage* basicOutputs_ = nullptr;
    ExtendedInputsPage* extendedInputs_ = nullptr;
    OutputsPage* outputs_ = nullptr;
    OutputsPage* outputs58_ = nullptr;
    EventsPage* events_ = nullptr;
    QTableWidget* online_ = nullptr;
    OnlinePage* onlinePage_ = nullptr;
};

}  // namespace lumtar
