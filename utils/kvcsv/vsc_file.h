// The .vsc form of a data table: the four characters "CVSC", then every byte
// of the .csv file XORed with one fixed key. kvcsv converts both ways and
// kvpak writes .vsc files while it copies the loose files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "sys/result.h"

inline constexpr std::uint8_t kVscKey = 0xA7;
inline constexpr char kVscMagic[4] = {'C', 'V', 'S', 'C'};

enum class TableDirection { CsvToVsc, VscToCsv };

// Reads source to its end and writes each byte XORed with the key; XOR
// undoes itself, so this serves both directions. False on a read or write
// error.
bool ScrambleCopy(std::FILE* source, std::FILE* target);

// Writes the other form of the table in source to target, replacing it. On
// failure removes an incomplete target and gives a failure that names the
// file ("could not open ... for reading").
sys::Outcome ConvertTable(const std::string& source, const std::string& target, TableDirection direction);
