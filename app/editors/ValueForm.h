#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QSlider>
#include <QSpinBox>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/editors/EditorContext.h"

namespace lumtar {

// The accessor a binding takes, for a plain member of the value struct.
template <typename Values, typename Member>
auto member(Member Values::*field)
{
    return [field](Values& values) -> Member& { return values.*field; };
}

// The controls of a form page bound to the members of a value struct of the core. Like the
// grids, a form stores every change in the image as it is made: the struct is spread afresh,
// the one member changed and the struct gathered, so the image always holds what the form
// shows. Loading fills the controls from the image without counting as an edit.
class FormBindings : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Every control from the image.
    void load();
    // Changes the controls make while `work` runs (new list items, new limits) are no edits.
    void quietly(const std::function<void()>& work);

signals:
    void edited();

protected:
    void addLoader(std::function<void()> loader) { loaders_.push_back(std::move(loader)); }
    bool loading() const { return loading_; }

private:
    std::vector<std::function<void()>> loaders_;
    bool loading_ = false;
};

template <typename Values>
class ValueForm : public FormBindings {
public:
    ValueForm(std::function<Values()> spread, std::function<void(const Values&)> gather, QObject* parent = nullptr)
        : FormBindings(parent), spread_(std::move(spread)), gather_(std::move(gather))
    {
    }

    // `access` gives the bound member of a Values: (Values&) -> T&.
    template <typename Access>
    QSpinBox* spin(QSpinBox* box, Access access)
    {
        addLoader([this, box, access] {
            Values values = spread_();
            box->setValue(access(values));
        });
        connect(box, &QSpinBox::valueChanged, this, [this, access](int value) {
            change([&](Values& values) { access(values) = value; });
        });
        return box;
    }

    template <typename Access>
    QSlider* slider(QSlider* bar, Access access)
    {
        addLoader([this, bar, access] {
            Values values = spread_();
            bar->setValue(access(values));
        });
        connect(bar, &QSlider::valueChanged, this, [this, access](int value) {
            change([&](Values& values) { access(values) = value; });
        });
        return bar;
    }

    template <typename Access>
    QCheckBox* check(QCheckBox* box, Access access)
    {
        addLoader([this, box, access] {
            Values values = spread_();
            box->setChecked(access(values));
        });
        connect(box, &QCheckBox::toggled, this, [this, access](bool on) {
            change([&](Values& values) { access(values) = on; });
        });
        return box;
    }

    // A drop-down over a position in its list; a stored position the list does not have shows
    // no choice and stays as it is until the user picks one.
    template <typename Access>
    QComboBox* choice(QComboBox* box, Access access)
    {
        addLoader([this, box, access] {
            Values values = spread_();
            const int index = access(values);
            box->setCurrentIndex(index < box->count() ? index : -1);
        });
        // Only the user's choice is an edit: new list texts also move the current index.
        connect(box, &QComboBox::activated, this, [this, access](int index) {
            if (index >= 0)
                change([&](Values& values) { access(values) = index; });
        });
        return box;
    }

    // A text of the image (code-page bytes).
    template <typename Access>
    QLineEdit* text(QLineEdit* edit, Access access)
    {
        addLoader([this, edit, access] {
            Values values = spread_();
            edit->setText(EditorContext::fromImage(access(values)));
        });
        connect(edit, &QLineEdit::textEdited, this, [this, access](const QString& text) {
            change([&](Values& values) { access(values) = EditorContext::toImage(text); });
        });
        return edit;
    }

private:
    template <typename Apply>
    void change(Apply apply)
    {
        if (loading())
            return;
        Values values = spread_();
        apply(values);
        gather_(values);
        emit edited();
    }

    std::function<Values()> spread_;
    std::function<void(const Values&)> gather_;
};

}  // namespace lumtar
