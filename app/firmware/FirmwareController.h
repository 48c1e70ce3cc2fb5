#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "firmware/FirmwareList.h"
#include "firmware/FirmwareSink.h"
#include "firmware/FirmwareStore.h"
#include "firmware/UpdateServer.h"
#include "platform/HttpClient.h"

namespace lumtar {

class FirmwarePage;
class GuiFirmwareSink;
class Tokno;

// The firmware page on the window: loading a file from disk or from the update server's list,
// saving a fetched file, and the confirmed update, which every new worker can run. The page is
// locked while an update runs. Server answers come from the client's thread and are posted here.
class FirmwareController : public QObject, private FirmwareSink {
    Q_OBJECT
public:
    FirmwareController(Tokno& window, FirmwarePage& page);
    ~FirmwareController() override;

    FirmwareStore& store() { return store_; }

private:
    void openFile();
    void fetchList();
    void fetchFile(int row);
    void saveFile();
    void startUpdate();
    void listArrived(const HttpResult& result);
    void fileArrived(const HttpResult& result);
    // Takes an accepted file (or clears the loaded flag); false, told, while an update runs.
    bool keep(std::optional<FirmwareFile> file);
    void showList(const FirmwareList& list);
    void updateWriteButton();
    void log(const Message& line);
    std::string serverAddress() const;

    // FirmwareSink, on the window's thread.
    void firmware_log(const Message& line) override;
    void update_running(bool running) override;

    Tokno& window_;
    FirmwarePage& page_;
    FirmwareStore store_;
    std::unique_ptr<GuiFirmwareSink> bridge_;
    UpdateServerClient server_;
    bool updating_ = false;
};

}  // namespace lumtar
