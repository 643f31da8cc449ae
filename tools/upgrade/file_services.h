// Upcrane's file services: unpacking a zip, rar or 7z archive (told by its
// first bytes) without writing outside the target folder, packing a folder
// tree into a 7z archive, copying a folder tree on a worker thread, writing
// a text file and the MD5 digest of a file.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace upcrane {

enum class ArchiveKind { Unknown, Zip, Rar, SevenZip };
// "PK" zip, "Ra" rar, "7z" 7z; anything else (a missing file too) Unknown.
ArchiveKind ArchiveKindOfFile(const std::string& file);

// Unpacks every entry of the archive into dest (made when missing). Before
// anything is written every entry is checked: an absolute name, a ".."
// component or a link refuses the whole archive. False with the error text.
// `pump` (when given) runs between pieces of the work, so that a window
// stays painted during a long unpacking or packing.
bool ExtractCompressFile(const std::string& archive, const std::string& dest, std::string& error,
                         const std::function<void()>& pump = {});

// Packs the files and folders below `folder` (at the archive's root) into a
// 7z archive. The archive is written beside the target and renamed over it
// only when complete. False with the error text.
bool CreateSevenZipArchive(const std::string& folder, const std::string& archive, std::string& error,
                           const std::function<void()>& pump = {});

// Copies the tree below src into dst (both made when missing). A folder or
// file whose last path component matches one of the masks ("*" and "?"
// wildcards, ASCII case ignored) is left out. Stops at the first file that
// cannot be copied and answers false; true when everything was copied.
bool CopyDir(const std::string& src, const std::string& dst, const std::vector<std::string>& fileMasks,
             const std::vector<std::string>& folderMasks);
// The same on a worker thread; `pump` (when given) runs every 20 ms on the
// caller's thread until the copy is done, so a window stays responsive.
bool CopyDirInThread(const std::string& src, const std::string& dst, const std::vector<std::string>& fileMasks,
                     const std::vector<std::string>& folderMasks, const std::function<void()>& pump = {});

// Writes the text's bytes (folder made when missing). An empty text writes
// nothing and answers false.
bool SaveTextToFile(const std::string& file, const std::string& text);

// The MD5 of the whole file as 32 upper-case hex digits; the digest of no
// bytes when the file cannot be read.
std::string Md5FileHex(const std::string& file);

}  // namespace upcrane
