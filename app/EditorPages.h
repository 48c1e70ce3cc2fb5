#pragma once

#include <QObject>

#include <array>
#include <cstddef>

class QGroupBox;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace lumtar {

class Catalogue;
class ConfigImage;
class ImageViewPage;
class PageArea;
class RecordView;
struct ModelLayout;

// The editor pages of the page control `info`, and the model layout applied to them: which
// pages and groups are visible, how many phone and input rows they show, the SIM PIN mask and
// the controls a model does not use. Until their editors come, the pages show the image fields
// they cover, read-only.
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

    EditorPages(PageArea& area, const Catalogue& catalogue);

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

    // Fills every page from the image.
    void refresh(const ConfigImage& image);

    QGroupBox* communicationOptions() const { return communication_; }
    QGroupBox* tamperAndMains() const { return tamperMains_; }
    QGroupBox* notifyRepeat() const { return notifyRepeat_; }
    QGroupBox* phoneMasks30() const { return phoneMasks30_; }
    QLineEdit* simPin() const { return simPin_; }
    RecordView* phones() const { return phones_; }
    RecordView* extendedInputs() const { return extendedInputs_; }
    RecordView* extendedInputTexts() const { return extendedInputTexts_; }
    RecordView* outputs() const { return outputs_; }
    QTableWidget* events() const { return events_; }
    QTableWidget* online() const { return online_; }
    ImageViewPage* viewPage(Page page) const;

private:
    void buildPages();
    ImageViewPage* addPage(Page page, const char* name);
    void buildOptionsPage();
    void buildEventsPage();
    void buildOnlinePage();
    void labelEvents();

    PageArea& area_;
    const Catalogue& catalogue_;
    std::array<ImageViewPage*, kPageCount> pages_{};
    RecordView* phones_ = nullptr;
    RecordView* extendedInputs_ = nullptr;
    RecordView* extendedInputTexts_ = nullptr;
    RecordView* outputs_ = nullptr;
    RecordView* outputs58_ = nullptr;
    QGroupBox* communication_ = nullptr;
    QGroupBox* tamperMains_ = nullptr;
    QGroupBox* notifyRepeat_ = nullptr;
    QGroupBox* phoneMasks30_ = nullptr;
    QLineEdit* simPin_ = nullptr;
    QTableWidget* events_ = nullptr;
    QTableWidget* online_ = nullptr;
};

}  // namespace lumtar
