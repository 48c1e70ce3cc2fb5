/*
 * Registers the command-line options for the configuration memory and builds the ConfigMemory from
 * them. attach_memory creates the memory with the chosen faults and attaches it to the module.
 * With --memory-file, it saves the image once at start and again through on_write after every
 * write. Saving writes a ".part" file and renames it over the target, so the old file stays as it
 * was if writing fails.
 */
#include "sim/MemoryOptions.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "sim/SimModule.h"

namespace lumtar::sim {

namespace {

// Whole or not at all: a reader never sees half a memory.
void save(const std::string& path, const Bytes& image)
{
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        // Checked after the write so that a failed open and a failed write both end here. The
        // target is then left untouched, and only the ".part" file may remain.
        if (!out) {
            std::cerr << "lumtar-sim: cannot write " << temporary << '\n';
            return;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        std::cerr << "lumtar-sim: cannot replace " << path << '\n';
}

}  // namespace

void add_memory_options(CLI::App& app, MemorySetup& setup)
{
    app.add_flag("--empty-memory", setup.faults.empty, "Start with an empty configuration memory");
    app.add_option("--memory-file", setup.file,
                   "Write the configuration memory to this file at start and after every write");
    app.add_flag("--wrong-checksum-once", setup.faults.wrong_checksum_once,
                 "Fault: answers the first configuration write with a wrong checksum");
    app.add_flag("--wrong-checksum", setup.faults.wrong_checksum,
                 "Fault: answers every configuration write with a wrong checksum");
    app.add_flag("--wrong-password", setup.faults.wrong_password, "Fault: refuses every read password");
    app.add_option("--truncate-read", setup.faults.truncate_read,
                   "Fault: withholds the last N bytes of every configuration read");
    app.add_flag("--silent-transfer", setup.faults.silent_request,
                 "Fault: says nothing after a configuration read or write request");
    app.add_option("--ack-delay-ms", setup.faults.acknowledge_delay_ms,
                   "Answers a configuration read or write request this much later");
}

std::unique_ptr<ConfigMemory> attach_memory(SimModule& module, const SimOptions& options, const MemorySetup& setup)
{
    auto memory = std::make_unique<ConfigMemory>(options, setup.faults);
    memory->attach(module);
    if (!setup.file.empty()) {
        save(setup.file, memory->image());
        // The path is copied into the callback, so it does not depend on setup living on.
        memory->on_write = [path = setup.file](const Bytes& image) { save(path, image); };
    }
    return memory;
}

}  // namespace lumtar::sim
