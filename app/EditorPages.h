#pragma once

#include <QObject>

#include <array>
#include <cstddef>
#include <memory>

class QGroupBox;
class QLineEdit;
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
class ImageViewPage;
class OutputsPage;
class PageArea;
class Prompter;
class RecordView;
struct ModelLayout;

// The editor pages of the page control `info`, and the image-wide steps over them: the model
// layout (which pages and groups are visible, how many rows and columns the grids show, the SIM
// PIN mask, the controls a model does not use), spread, gather and relabel. The input and output
// pages edit the image; the pages whose editors are still to come show their fields read-only.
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
        Gateway,
        Events,
        Online,
        PowerSupply,
        Camera,
        Keypad,
    };
    static constexpr std::size_t kPageCount = static_cast<std::size_t>(Page::Keypad) + 1;

    EditorPages(PageArea& area, ConfigDocument& document, const Catalogue& catalogue, Prompter& prompter);
    ~EditorPages() override;

    QWidget* page(Page page) const;
    bool pageVisible(Page page) const;
    void setPageVisible(Page page, bool visible);

    // The layout step: everything the model decides about the pages that have controls now.
    // Later editors add their part here.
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

    QGroupBox* communicationOptions() const { return communication_; }
    QGroupBox* tamperAndMains() const { return tamperMains_; }
    QGroupBox* notifyRepeat() const { return notifyRepeat_; }
    QLineEdit* simPin() const { return simPin_; }
    RecordView* phones() const { return phones_; }
    BasicInputsPage* basicInputs() const { return basicInputs_; }
    BasicInputsPage* expanderInputs() const { return expanderInputs_; }
    BasicOutputsPage* basicOutputs() const { return basicOutputs_; }
    ExtendedInputsPage* extendedInputs() const { return extendedInputs_; }
    OutputsPage* outputs() const { return outputs_; }
    OutputsPage* outputs58() const { return outputs58_; }
    EventsPage* events() const { return events_; }
    QTableWidget* online() const { return online_; }
    ImageViewPage* viewPage(Page page) const;

signals:
    // The user changed a value on one of the pages.
    void edited();

private:
    void buildPages();
    ImageViewPage* addPage(Page page, const char* name);
    template <typename PageType>
    PageType* addPage(Page page, PageType* created);
    void buildOptionsPage();
    void buildOnlinePage();

    PageArea& area_;
    const Catalogue& catalogue_;
    std::unique_ptr<EditorContext> context_;
    std::array<EditorPage*, kPageCount> pages_{};
    RecordView* phones_ = nullptr;
    BasicInputsPage* basicInputs_ = nullptr;
    BasicInputsPage* expanderInputs_ = nullptr;
    BasicOutputsPage* basicOutputs_ = nullptr;
    ExtendedInputsPage* extendedInputs_ = nullptr;
    OutputsPage* outputs_ = nullptr;
    OutputsPage* outputs58_ = nullptr;
    QGroupBox* communication_ = nullptr;
    QGroupBox* tamperMains_ = nullptr;
    QGroupBox* notifyRepeat_ = nullptr;
    QLineEdit* simPin_ = nullptr;
    EventsPage* events_ = nullptr;
    QTableWidget* online_ = nullptr;
};

}  // namespace lumtar
