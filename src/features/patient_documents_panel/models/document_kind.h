#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QString>

#include <optional>

namespace oravela {

// What one kind of document ("prescricao", "exames", "dieta", "laudo", "atestado", "outros") is called and
// where it lives in the clinic's library.
namespace document_kind {

bool isPrescription(const QString& kind);
// "Receita Simples", "Solicitação Exame", "Laudo", "Atestado", "Dieta"; "outros" has none and needs a title.
std::optional<QString> standardTitle(const QString& kind);
// The title the service gives an untitled document: "<standard> - <patient or Paciente> ddMMyy".
QString standardTitleExample(const QString& kind, const QString& patientName, const QDate& day);
// "<patient id>:<kind>": one draft per patient and kind.
QString draftScope(const QString& patientId, const QString& kind);
// The first type whose `slug` is the kind.
std::optional<QString> documentTypeIdOf(const JsonList& types, const QString& kind);
// The kind's system folder: `icon` "system-doc-" and the slug.
std::optional<QString> systemFolderIdOf(const JsonList& folders, const QString& kind);
// The name of the type `typeId`, or "esta aba".
QString kindName(const JsonList& types, const std::optional<QString>& typeId);
// The title a record's files carry: its own, else "Receituário de controle especial" or "Receita" for a
// prescription, "Documento" otherwise.
QString fileTitle(const QJsonObject& record, bool prescription);
// The title a finished record is shown and saved under: for a prescription "Receituário de controle
// especial" when it is controlled, else its title, else "Receita"; for a document its title or "Documento".
QString recordTitle(const QJsonObject& record, bool prescription);
// Where the preview remembers the print template: "prescription", or "document:" and the type (its id,
// else its `document_type`, else "other").
QString printTemplateMemoryKey(const QJsonObject& record, bool prescription);
// The record's `prescription_date` or `document_date`; none when absent or not a real day.
std::optional<QDate> documentDay(const QJsonObject& record, bool prescription);

} // namespace document_kind

} // namespace oravela
