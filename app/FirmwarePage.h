#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace lumtar {

// The firmware page ("Update"): loading a firmware file from disk or from the update server's
// list, saving a downloaded file, writing the firmware into the module, the firmware log, and
// the program's own update check. Its buttons stay disabled until the firmware update is wired.
class FirmwarePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListRows = 29;  // file entries under the header row
    static constexpr int kListColumns = 5;

    explicit FirmwarePage(QWidget* parent = nullptr);

    QPushButton* openFlash() const { return openFlash_; }
    QPushButton* serverList() const { return serverList_; }
    QPushButton* saveFlash() const { return saveFlash_; }
    QPushButton* chipWrite() const { return chipWrite_; }
    QPushButton* programUpdate() const { return programUpdate_; }
    QTableWidget* fileList() const { return fileList_; }
    QPlainTextEdit* log() const { return log_; }
    // The update server chosen in the window; empty for the default.
    QLineEdit* serverAddress() const { return serverAddress_; }

private:
    QPushButton* openFlash_;
    QPushButton* serverList_;
    QPushButton* saveFlash_;
    QPushButton* chipWrite_;
    QPushButton* programUpdate_;
    QTableWidget* fileList_;
    QPlainTextEdit* log_;
    QLineEdit* serverAddress_;
};

}  // namespace lumtar
