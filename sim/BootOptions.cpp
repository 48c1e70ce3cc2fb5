/*
 * Maps a fault's spelled name to its BootFault by exact, case-sensitive comparison against a fixed
 * table; a name absent from the table gives no value.
 */
#include "sim/BootOptions.h"

#include <utility>

namespace lumtar::sim {

std::optional<BootFault> boot_fault_named(const std::string& name)
{
    static const std::pair<const char*, BootFault> kNames[] = {
        {"none", BootFault::None},
        {"silence", BootFault::Silence},
        {"nak-once", BootFault::NakOnce},
        {"bad-checksum-once", BootFault::BadChecksumOnce},
        {"status-fail", BootFault::StatusFail},
        {"crc-once", BootFault::CrcOnce},
        {"crc-always", BootFault::CrcAlways},
        {"late-s", BootFault::LateRequest},
    };
    // A linear scan over the eight distinct words, so at most one row can match.
    for (const auto& [word, fault] : kNames)
        if (name == word)
            return fault;
    return std::nullopt;
}

}  // namespace lumtar::sim
