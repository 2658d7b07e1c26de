/*
 * Turns the service's JSON records for connectors, drivers and device imports into the Portuguese
 * texts and badges the page shows. The functions keep no state; those that show a time take the
 * clinic clock from the caller. Text fields are read through textOf, where a missing value becomes
 * an empty string, and the callers then drop that part of the line or use a fallback.
 */
#include "features/device_connectors/models/device_connector_display.h"

#include "core/time/service_instant.h"

#include <QDate>
#include <QStringList>

namespace oravela::DeviceConnectorDisplay {

namespace {

// Missing, null and non-text values all read as an empty string, so callers need one test only.
QString textOf(const QJsonObject& record, QStringView key) { return record.value(key).toString(); }

} // namespace

// An empty result means there is no usable time; hasLastContact and connectorDetail both rely on
// that.
QString formatDate(const QJsonValue& value, const ClinicClock& clock)
{
    const std::optional<QDateTime> time = serviceClinicTime(value, clock);
    return time ? time->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

QString sourceLabel(const QString& source)
{
    if (source == u"zscan")
        return QStringLiteral("Zscan");
    if (source == u"inbody")
        return QStringLiteral("InBody");
    if (source == u"upload")
        return QStringLiteral("Enviado pela tela");
    if (source == u"email")
        return QString::fromUtf8("Recebido por e-mail");
    // Any other source lands here, an empty one included. The comparisons are case-sensitive, so
    // "Zscan" would too.
    return QStringLiteral("Pasta do aparelho");
}

bool isRevoked(const QJsonObject& connector) { return !textOf(connector, u"revoked_at").isEmpty(); }

// Goes through the formatted text so that the badge and connectorDetail agree: a time that can't
// be read counts as no contact in both.
bool hasLastContact(const QJsonObject& connector, const ClinicClock& clock)
{
    return !formatDate(connector.value(u"last_seen_at"), clock).isEmpty();
}

// The order decides. A revoked connector is shown as switched off even if it still reports online,
// and an online one as working even without a contact time. The danger badge is left for a
// connector that was seen before and is now offline.
Badge connectorBadge(const QJsonObject& connector, const ClinicClock& clock)
{
    if (isRevoked(connector))
        return { QStringLiteral("Desligado"), BadgeTone::neutral };
    if (connector.value(u"online").toBool())
        return { QStringLiteral("Funcionando"), BadgeTone::success };
    if (!hasLastContact(connector, clock))
        return { QString::fromUtf8("Aguardando instalação"), BadgeTone::info };
    return { QStringLiteral("Sem sinal"), BadgeTone::danger };
}

// The contact part is always there, the others only when known: with no contact, no host and
// version 1.2 the line is "Ainda não se conectou · versão 1.2".
QString connectorDetail(const QJsonObject& connector, const ClinicClock& clock)
{
    const QString seen = formatDate(connector.value(u"last_seen_at"), clock);
    QStringList parts { seen.isEmpty() ? QString::fromUtf8("Ainda não se conectou")
                                       : QString::fromUtf8("Último contato ") + seen };
    const QString host = textOf(connector, u"hostname");
    if (!host.isEmpty())
        parts.append(QStringLiteral("no computador ") + host);
    const QString version = textOf(connector, u"agent_version");
    if (!version.isEmpty())
        parts.append(QString::fromUtf8("versão ") + version);
    return parts.join(QString::fromUtf8(" · "));
}

QString driverLine(const QJsonObject& driver)
{
    const QString status = textOf(driver, u"status");
    QString state;
    if (status == u"ok") {
        state = QString::fromUtf8("enviou documentos na última verificação");
    } else if (status == u"idle") {
        // Every status other than "ok" and "idle", a missing one included, is worded as a problem.
        state = QString::fromUtf8("nada novo na última verificação");
    } else {
        const QString error = textOf(driver, u"last_error");
        state = QStringLiteral("com problema: ") + (error.isEmpty() ? QStringLiteral("sem detalhe") : error);
    }
    return textOf(driver, u"name") + QStringLiteral(": ") + state;
}

// Matches the exact status "error" and does not look at last_error.
bool isDriverFailing(const QJsonObject& driver) { return textOf(driver, u"status") == u"error"; }

// The title falls back from the description to the exam tag and then to a plain word, so the line
// never starts empty.
QString importTitle(const QJsonObject& deviceImport, const ClinicClock& clock)
{
    QString title = textOf(deviceImport, u"description");
    if (title.isEmpty())
        title = textOf(deviceImport, u"exam_tag");
    if (title.isEmpty())
        title = QStringLiteral("Documento");
    QStringList parts { title, sourceLabel(textOf(deviceImport, u"source")) };
    const QJsonValue documentDate = deviceImport.value(u"document_date");
    // created_at stands in only when document_date is missing or empty. A document date that is
    // present but can't be read leaves the date out.
    const QString date
        = formatDate(documentDate.toString().isEmpty() ? deviceImport.value(u"created_at") : documentDate, clock);
    if (!date.isEmpty())
        parts.append(date);
    return parts.join(QString::fromUtf8(" · "));
}

// Answers nullopt when the document named no name, CPF or birth date, so the prefix never stands
// alone.
std::optional<QString> hintLine(const QJsonObject& deviceImport)
{
    const QJsonObject hint = deviceImport.value(u"patient_hint").toObject();
    QStringList parts;
    const QString name = textOf(hint, u"name");
    if (!name.isEmpty())
        parts.append(name);
    const QString cpf = textOf(hint, u"cpf");
    if (!cpf.isEmpty())
        parts.append(QStringLiteral("CPF ") + cpf);
    // A calendar day with no clock time, so no zone may move it; a malformed one keeps its raw text.
    const QString birth = textOf(hint, u"birth_date");
    if (!birth.isEmpty()) {
        // The first ten characters are the year, month and day in ISO form, so a value with a time
        // after them still parses.
        const QDate day = QDate::fromString(birth.left(10), Qt::ISODate);
        parts.append(QStringLiteral("nasc. ") + (day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : birth));
    }
    if (parts.isEmpty())
        return std::nullopt;
    return QStringLiteral("No documento: ") + parts.join(QString::fromUtf8(" · "));
}

// Counts of zero are left out and the rest joined by commas: 1 attached, 2 waiting and 0 failed
// give "1 exame foi para o prontuário, 2 esperando você escolher o paciente." Only the attached
// part has a singular wording of its own.
QString uploadSummary(int attached, int waiting, int failed)
{
    QStringList parts;
    if (attached == 1)
        parts.append(QString::fromUtf8("1 exame foi para o prontuário"));
    else if (attached > 1)
        parts.append(QString::number(attached) + QString::fromUtf8(" exames foram para o prontuário"));
    if (waiting > 0)
        parts.append(QString::number(waiting) + QString::fromUtf8(" esperando você escolher o paciente"));
    if (failed > 0)
        parts.append(QString::number(failed) + QString::fromUtf8(" não subiram"));
    return parts.join(QStringLiteral(", ")) + QStringLiteral(".");
}

} // namespace oravela::DeviceConnectorDisplay
