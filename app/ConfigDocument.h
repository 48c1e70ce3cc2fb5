#pragma once

#include <QObject>

#include <cstdint>

#include "config/ConfigImage.h"
#include "config/ModelSetup.h"

namespace lumtar {

// The configuration the window works on, with the model state that goes with it. Whoever
// changes the image (a new model, a loaded file, a read from the module) announces it with
// changed(), and the pages show the new contents.
class ConfigDocument : public QObject {
    Q_OBJECT
public:
    explicit ConfigDocument(QObject* parent = nullptr) : QObject(parent) {}

    ConfigImage& image() { return image_; }
    const ConfigImage& image() const { return image_; }
    // Which models still run their initialiser when a module of theirs is first detected.
    DetectionFlags& detectionFlags() { return detectionFlags_; }

    // Replaces the image with one read from a module and announces it: the configuration is
    // now the module's, of its model.
    void setImage(const ConfigImage& image);

    // A configuration is under way (chosen from the menu, loaded, read or adopted from a
    // module): from now on it keeps its model when a module of another model connects.
    bool started() const { return started_; }
    void setStarted() { started_ = true; }

    // Unsaved changes: edits made since the configuration was last started, read, loaded,
    // saved or written. Every edit moves the revision on; a save records the revision it saved.
    bool modified() const { return revision_ != savedRevision_; }
    std::uint64_t revision() const { return revision_; }
    void markEdited();
    void markSaved(std::uint64_t revision);
    void markSaved() { markSaved(revision_); }

    // The editors put what they hold and the image does not yet into the image: before the
    // image is saved, written or compared.
    void gatherEditors() { emit gathering(); }

signals:
    void changed();
    // The whole image was replaced by one of another origin; the pages follow its model.
    void replaced();
    void modifiedChanged(bool modified);
    void gathering();

private:
    ConfigImage image_;
    DetectionFlags detectionFlags_;
    bool started_ = false;
    std::uint64_t revision_ = 0;
    std::uint64_t savedRevision_ = 0;
};

}  // namespace lumtar
