#pragma once

#include <QObject>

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

    // Replaces the image and announces it.
    void setImage(const ConfigImage& image);

signals:
    void changed();

private:
    ConfigImage image_;
    DetectionFlags detectionFlags_;
};

}  // namespace lumtar
