/*
 * Builds firmware files for the tests. firmware_bytes lays out the signature, the image, the
 * zero-padded text fields, the type byte and the CRC. counting_image supplies image bytes that can
 * be told apart, and firmware parses such bytes into a FirmwareFile.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/Crc16.h"
#include "firmware/FirmwareFile.h"

namespace lumtar::firmware_test {

// A well-formed firmware file around the image.
inline std::vector<std::uint8_t> firmware_bytes(const std::vector<std::uint8_t>& image, std::uint8_t type,
                                                const std::string& description = "Vexa 4.0",
                                                const std::string& version = "4.12")
{
    const std::string signature = "kvxflash";
    std::vector<std::uint8_t> bytes;
    bytes.reserve(signature.size() + image.size() + FirmwareFile::kDescriptionSize + FirmwareFile::kVersionSize + 3);
    bytes.insert(bytes.end(), signature.begin(), signature.end());
    bytes.insert(bytes.end(), image.begin(), image.end());
    // Both text fields start as zeros, so shorter texts end padded with zero bytes.
    std::vector<std::uint8_t> text(FirmwareFile::kDescriptionSize + FirmwareFile::kVersionSize, 0);
    std::copy(description.begin(), description.end(), text.begin());
    std::copy(version.begin(), version.end(), text.begin() + FirmwareFile::kDescriptionSize);
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(type);
    // The CRC covers only the image and is stored low byte first, so the header and texts can
    // change without breaking it.
    const std::uint16_t crc = crc16_xmodem(image);
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    return bytes;
}

// Bytes that differ from one position to the next, so that a shifted or missed byte shows.
inline std::vector<std::uint8_t> counting_image(std::size_t length)
{
    std::vector<std::uint8_t> image(length);
    for (std::size_t i = 0; i < length; ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return image;
}

inline FirmwareFile firmware(const std::vector<std::uint8_t>& image, std::uint8_t type)
{
    return *parse_firmware(firmware_bytes(image, type)).file;
}

}  // namespace lumtar::firmware_test
