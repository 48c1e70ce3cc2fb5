#pragma once

#include <QWidget>

#include <vector>

class QTabWidget;

namespace lumtar {

class FirmwarePage;
class InfoPage;

// The window's pages. The page control `info` holds the editor pages and stays hidden until a
// configuration is loaded, read or started; until then the firmware page, which is always
// there, and the hidden "Info" tab stand in a tab control of their own, and they move to the
// end of `info` when it is first shown.
class PageArea : public QWidget {
    Q_OBJECT
public:
    explicit PageArea(QWidget* parent = nullptr);

    QTabWidget* info() const { return info_; }
    FirmwarePage* firmware() const { return firmware_; }
    InfoPage* about() const { return about_; }

    // Adds an editor page to `info`, before the firmware page.
    void addEditorPage(QWidget* page);
    // Adds a page that, like the firmware page, is there before any configuration: it stands
    // before the firmware page and moves into `info` with it.
    void addStartPage(QWidget* page);
    // Shows `info` with every editor page; the first call moves the firmware and Info tabs in.
    void showConfiguration();
    bool configurationShown() const;

    // The "Info" tab: made visible and selected, or hidden again.
    void showAbout();
    void hideAbout();

    // Selects the next (+1) or previous (-1) visible page, round the end; the keys Ctrl+Tab and
    // Ctrl+PgDn go forward, Ctrl+Shift+Tab and Ctrl+PgUp back, wherever the focus is.
    void stepPage(int step);

private:
    QTabWidget* host() const;
    void addPageKeys();
    void moveTab(QWidget* page, QTabWidget* to);

    QTabWidget* info_;
    QTabWidget* start_;
    FirmwarePage* firmware_;
    InfoPage* about_;
    std::vector<QWidget*> startPages_;
};

}  // namespace lumtar
