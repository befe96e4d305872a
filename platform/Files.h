// Files of the program folder: the path resolver, whole-file reads and safe whole-file writes.
//
// The game names its files the old way, relative to the program folder and with "\" separators
// ("data\data12.dtx", "\Sound\glow.ogg", "Log\errorlog.txt"), and its files were made on a file
// system that ignores case. ResolvePath turns such a name into a real path; every other function
// here takes a real path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// Maps one of the game's file names below folder: "\" becomes "/", duplicate separators
// collapse, and each part is found case-insensitively when the exact case does not exist. Parts
// that exist in no case are kept as written, so the result also names a file about to be made.
// An empty folder means the current folder.
std::string ResolvePath(const std::string& folder, const std::string& name);

// True for an existing file that is not a folder.
bool FileExists(const std::string& path);
// Size in bytes, or -1 when the file does not exist.
std::int64_t FileSize(const std::string& path);
bool DeleteFile(const std::string& path);
// True when the folder exists afterwards (made now or already there).
bool CreateDirectory(const std::string& path);
bool DirectoryExists(const std::string& path);
// The old read-only attribute: the owner's write permission. Safe writes refuse such a file.
bool SetFileReadOnly(const std::string& path, bool readOnly);
bool IsFileReadOnly(const std::string& path);

// Whole-file reads; throw std::runtime_error when the file cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
// The rest of an open binary stream in one read sized from the stream, not byte by byte.
std::vector<std::uint8_t> ReadStreamBytes(std::istream& in);
// Text lines split at CR LF, LF or CR; no trailing empty line for a final line break.
std::vector<std::string> ReadTextLines(const std::string& path);

// Writes to a temporary file in the same folder and renames it over the old one, so an
// interrupted write loses nothing. A read-only file is not replaced. Throws std::runtime_error
// on failure, leaving the old file as it was.
void WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes);
// Each line ended by CR LF.
void WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines);
// The length of the lines joined with CR LF between them (the size the logs' limits count).
std::size_t JoinedLength(const std::vector<std::string>& lines);
