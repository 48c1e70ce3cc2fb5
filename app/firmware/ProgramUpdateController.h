#pragma once

#include <QObject>

#include "firmware/UpdateServer.h"

namespace lumtar {

class FirmwarePage;
class Tokno;

// The firmware page's "Update LUMTAR GSM software": asks the update server whether a newer
// program exists and tells the answer in a box. Nothing is downloaded or installed; the box
// names the download page and leaves installing to the system's package tools. The request
// runs on the server client's thread; its answer is posted back here.
class ProgramUpdateController : public QObject {
    Q_OBJECT
public:
    ProgramUpdateController(Tokno& window, FirmwarePage& page);

private:
    void check();
    void answered(const HttpResult& answer);

    Tokno& window_;
    FirmwarePage& page_;
    UpdateServerClient server_;
};

}  // namespace lumtar
