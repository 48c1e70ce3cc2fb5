#pragma once

#include <QWidget>

namespace lumtar {

class ConfigImage;
struct ModelLayout;

// A page of the page control `info` over part of the configuration image. The image-wide steps
// call every page: spread fills the page from the image; gather finishes what the page has not
// yet put into the image; applyLayout shows what the model has; relabel follows a language
// switch, keeping the values.
class EditorPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void applyLayout(const ModelLayout& layout);
    virtual void spread(const ConfigImage& image) = 0;
    virtual void gather();
    virtual void relabel();

signals:
    // The user changed a value of the configuration.
    void edited();
};

}  // namespace lumtar
