#pragma once

#include <QByteArray>
#include <QString>

namespace oravela {

// What a file the program saves for the user is, told by its bytes rather than by the name the service
// gave it, and the extension it is saved under. Known by their signature: PDF (".pdf"), PNG, JPEG, GIF and
// WebP pictures (".png", ".jpg", ".gif", ".webp"), XLSX sheets (".xlsx") and MP3, WAV, Ogg, WebM and M4A
// sound (".mp3", ".wav", ".ogg", ".webm", ".m4a"). Text is saved as the text type asked for (".csv",
// ".json", ".xml", ".txt"), as ".csv" when a sheet was asked for, else as ".xml" when it reads as XML and
// ".txt" otherwise. Anything else is ".bin", which nothing on the desktop runs or opens; so a file saved
// through here is never a program or a shortcut, whatever it is called.
QString savedFileExtension(const QByteArray& bytes, const QString& intendedExtension);

// Whether the file at `path` is of a type the program knows and may hand to the desktop: its extension is
// one of the above (but ".bin") and its bytes are of that type.
bool isKnownSavedFile(const QString& path);

// Whether an extension (".pdf", "csv") is one `savedFileExtension` answers.
bool isSavedFileExtension(const QString& extension);

// Whether an extension (".exe", "lnk", "desktop.ini"'s "ini") names a program, a script, a shortcut or a
// file the desktop reads settings from.
bool isExecutableExtension(const QString& extension);

} // namespace oravela
