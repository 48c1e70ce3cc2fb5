#pragma once

#include <iostream>
#include <optional>

#include <string>

#include <CLI/CLI.hpp>

#include "base/Catalogue.h"
#include "base/Message.h"
#include "firmware/FirmwareSink.h"

namespace lumtar::cli {

// The firmware log on a terminal: one line per entry on the given stream.
class FirmwareLog final : public FirmwareSink {
public:
    FirmwareLog(const Catalogue& catalogue, std::ostream& out = std::cout) : catalogue_(catalogue), out_(out) {}

    void firmware_log(const Message& line) override { out_ << line.render(catalogue_) << std::endl; }
    void update_ended(UpdateOutcome ended) override { outcome = ended; }

    std::optional<UpdateOutcome> outcome;

private:
    const Catalogue& catalogue_;
    std::ostream& out_;
};

// The server option of the commands that fetch from the update server.
CLI::Option* add_server_option(CLI::App& command, std::string& server);

}  // namespace lumtar::cli
