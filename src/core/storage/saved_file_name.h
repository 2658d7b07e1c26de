#pragma once

#include <QString>

namespace oravela {

// A name the service suggested for a file, made safe to save under: only its last path component, without
// control or reserved characters, leading dots or trailing dots and spaces, no device name of Windows, at
// most 120 characters; `fallback` when nothing usable is left. With `extension` (".csv") the name ends in
// it, in place of an extension of another saved type or of a program ("x.pdf_evil.exe" as ".pdf" is
// "x.pdf_evil.pdf"); the extension is cleaned too, and one that is not a dot and a few letters or digits,
// or one of a program, is left out. A program's or a shortcut's extension never ends the name ("evil.dll"
// is "evil_dll"). Files for the user are saved through `DownloadsFolder`, which picks the extension from
// what the bytes are.
QString safeSavedFileName(const QString& suggested, const QString& fallback, const QString& extension = {});

// Whether `name` can be used as it is, in a folder and at the end of an address: cleaning leaves it as it
// is, and it holds no "#" or "%".
bool isSafeFileName(const QString& name);

} // namespace oravela
