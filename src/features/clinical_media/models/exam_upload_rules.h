#pragma once

#include "core/navigation/permissions.h"

#include <QString>
#include <QStringList>

namespace oravela {

// The file types the service's AI reads.
inline const QStringList aiExamExtensions { QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
    QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("webp") };

// The text after the last dot, lower-cased; a name without a dot is its own extension.
QString examFileExtension(const QString& fileName);
// Whether a picked file's row offers reading it with the AI (never without a patient).
bool offersExamAiExtraction(const QString& fileName, bool hasPatient);

// Who manages the clinic's exam tags from the upload dialog's tag field: "settings.write", or the exam right
// to create tags (the panel's "Etiquetas" asks "settings.write" alone).
bool mayManageExamTags(const UserMap& user);

} // namespace oravela
