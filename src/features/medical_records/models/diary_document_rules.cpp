/*
 * Builds the texts the diary shows for prescriptions and generated documents, and the notice after
 * sending them. Labels and subtitles are read straight from the service's JSON, with empty parts
 * left out. The sending notice first words what is known, sent or failed, and then adds what
 * stayed unconfirmed.
 */
#include "features/medical_records/models/diary_document_rules.h"

#include "core/diagnostics/error_message.h"
#include "core/time/service_instant.h"

#include <QJsonArray>
#include <QStringList>

namespace oravela {

QString classifyGeneratedDocument(const QJsonObject& document)
{
    const QString text = (readText(document, u"document_type_name") + u' ' + readText(document, u"title")).toLower();
    // The order of the checks decides when several words occur: "Laudo nutricional" gives "dieta",
    // because "nutri" is tested before "laudo".
    if (text.contains(u"exame"))
        return QStringLiteral("exames");
    if (text.contains(u"dieta") || text.contains(u"nutri"))
        return QStringLiteral("dieta");
    if (text.contains(u"laudo"))
        return QStringLiteral("laudo");
    return QStringLiteral("outros");
}

QString diaryPrescriptionLabel(const QJsonObject& prescription)
{
    QStringList names;
    for (const QJsonValue& medication : readArray(prescription, u"medications")) {
        const QString name = readText(medication.toObject(), u"name");
        // Empty names do not use up one of the three places: "A", "", "B", "C", "D" gives "A, B,
        // C".
        if (!name.isEmpty() && names.size() < 3)
            names.append(name);
    }
    const QString base = readText(prescription, u"type") == u"controlled" ? QStringLiteral("Receituário controlado")
                                                                          : QStringLiteral("Prescrição");
    return names.isEmpty() ? base : base + QStringLiteral(": ") + names.join(QStringLiteral(", "));
}

QString diaryDateLabel(const QJsonValue& value)
{
    const std::optional<QDate> day = serviceClinicDay(value);
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

namespace {

QString joinedParts(const QStringList& parts)
{
    // Dropping empty parts first keeps the separator from standing alone: without a date, a
    // subtitle is just the author's name.
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(QStringLiteral(" · "));
}

} // namespace

QString diaryPrescriptionSubtitle(const QJsonObject& prescription)
{
    return joinedParts({ diaryDateLabel(prescription.value(u"prescription_date")),
        readText(readMap(prescription, u"author"), u"name") });
}

QString diaryDocumentSubtitle(const QJsonObject& document)
{
    return joinedParts({ diaryDateLabel(document.value(u"created_at")), readText(document, u"document_type_name") });
}

namespace {

QString diarySettledSummary(const DiarySendOutcome& outcome)
{
    if (!outcome.lastFailure)
        return outcome.sent == 1 ? QStringLiteral("Documento enviado.")
                                 : QStringLiteral("%1 documentos enviados.").arg(outcome.sent);
    // The failure text goes in last, so a percent sign followed by a digit inside it is not taken
    // for a placeholder.
    if (outcome.sent > 0)
        return QStringLiteral("%1 enviados; houve falha em pelo menos um: %2")
            .arg(outcome.sent)
            .arg(*outcome.lastFailure);
    // The first check has returned when there was no failure, so lastFailure holds a text here.
    return QStringLiteral("Falha ao enviar: ") + *outcome.lastFailure;
}

} // namespace

QString diarySendSummary(const DiarySendOutcome& outcome)
{
    if (!outcome.unconfirmed)
        return diarySettledSummary(outcome);
    // An item whose answer was lost is neither sent nor failed: the notice says it is not known.
    if (outcome.sent == 0 && !outcome.lastFailure)
        return ErrorTexts::unconfirmedSave;
    // The settled part comes first: two sent and one unconfirmed reads "2 documentos enviados."
    // followed by the unconfirmed text.
    return diarySettledSummary(outcome) + u' ' + ErrorTexts::unconfirmedSave;
}

} // namespace oravela
