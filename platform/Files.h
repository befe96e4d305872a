// Files of the program folder: the path resolver, whole-file reads and safe whole-file writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Maps one of the game's file names ("data\data12.dtx", "\Sound\glow.ogg") below folder:
// "\" becomes "/", duplicate separators collapse, and each part is found case-insensitively when
// the exact case does not exist.
std::string ResolvePath(const std::string& folder, const std::string& name);

bool FileExists(const std::string& path);
// Size in bytes, or -1 when the file does not exist.
std::int64_t FileSize(const std::string& path);
bool DeleteFile(const std::string& path);
bool CreateDirectory(const std::string& path);
bool DirectoryExists(const std::string& path);
bool SetFileReadOnly(const std::string& path, bool readOnly);
bool IsFileReadOnly(const std::string& path);

// Whole-file reads; throw std::runtime_error when the file cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
// Text lines split at CR LF, LF or CR; no trailing empty line for a final line break.
std::vector<std::string> ReadTextLines(const std::string& path);

// Writes to a temporary file in the same folder and renames it over the old one, so an
// interrupted write loses nothing. Throws std::runtime_error on failure.
void WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes);
// Lines joined with CR LF, each line ended by CR LF.
void WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines);
