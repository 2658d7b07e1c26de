#pragma once

#include "features/patient_documents_panel/models/composer_snapshot.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The bodies the composer sends.
namespace document_payloads {

struct DocumentCreation
{
    ComposerContent content;
    std::optional<QString> documentTypeId;
    QString patientId;
    std::optional<qint64> professionalId;
};

// A new document, always a draft: the trimmed title only when there is one, "tag_ids" only when chosen.
QJsonObject documentCreationBody(const DocumentCreation& creation);

struct PrescriptionCreation
{
    ComposerContent content;
    bool controlled = false;
    // Free text: the body goes as the instructions and the medication list stays out.
    bool freeText = true;
    std::optional<qint64> professionalId;
};

QJsonObject prescriptionCreationBody(const PrescriptionCreation& creation);

// A reopened document saved in place; "tag_ids" goes even when empty.
QJsonObject documentUpdateBody(const ComposerContent& content);

} // namespace document_payloads

} // namespace oravela
