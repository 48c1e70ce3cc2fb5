#pragma once

#include <QWidget>

namespace lumtar {

class ConfigImage;

// A page of the page control `info` that shows part of the configuration image. refresh()
// fills the page from the image; every page is refreshed whenever the image changes.
class EditorPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void refresh(const ConfigImage& image) = 0;
};

}  // namespace lumtar
