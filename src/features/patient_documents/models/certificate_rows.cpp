/*
 * Turns a certificate's JSON into the texts of its list row, and the form's values back into the
 * JSON that is sent. The row texts read the object leniently: a missing or wrongly typed field
 * becomes a dash, an empty text or a part left out, never an error. No function keeps state or
 * changes its input.
 */
#include "features/patient_documents/models/certificate_rows.h"

#include "core/time/service_instant.h"
#include "core/utils/plural_text.h"

#include <QStringList>

namespace oravela {

QString certificateKindLabel(const QJsonValue& kind)
{
    if (kind.isNull() || kind.isUndefined())
        return QStringLiteral("—");
    const QString text = kind.toString();
    if (text == u"atestado")
        return QStringLiteral("Atestado");
    if (text == u"declaracao")
        return QStringLiteral("Declaração");
    if (text == u"laudo")
        return QStringLiteral("Laudo");
    return text;
}

QString certificateTitle(const QJsonObject& certificate)
{
    return certificateKindLabel(certificate.value(u"certificate_type")) + QStringLiteral(" — ")
        + certificate.value(u"reason").toString();
}

QString certificateSubtitle(const QJsonObject& certificate)
{
    QStringList parts;
    const QJsonValue issued = certificate.value(u"issue_date");
    if (issued.isString() && !issued.toString().isEmpty()) {
        // An unreadable issue date still shows as its raw text; only a missing, non-string or
        // empty one drops this part.
        const std::optional<QDate> day = parseServiceDate(issued);
        parts.append(
            QStringLiteral("Emitido em ") + (day ? day->toString(QStringLiteral("dd/MM/yyyy")) : issued.toString()));
    }
    const QJsonValue validity = certificate.value(u"validity_days");
    // A validity stored as JSON text is not a double, so it is left out.
    if (validity.isDouble())
        parts.append(countedText(validity.toInteger(), QStringLiteral("dia"), QStringLiteral("dias")));
    const QString author = certificate.value(u"author").toObject().value(u"name").toString().trimmed();
    if (!author.isEmpty())
        parts.append(QStringLiteral("Por ") + author);
    return parts.join(QStringLiteral(" · "));
}

std::optional<int> certificateValidity(const QString& typed)
{
    bool ok = false;
    // toInt takes the whole trimmed text or fails: " 7 " gives 7, "7 dias" and "1.5" give none,
    // and "0" falls to the lower bound.
    const int days = typed.trimmed().toInt(&ok);
    if (!ok || days < 1)
        return std::nullopt;
    return days;
}

QJsonObject certificateBody(const CertificateForm& form)
{
    // With neither a chosen nor a stored day, issue_date goes out as an empty string, not as null.
    return { { "certificate_type", form.kind },
        { "issue_date", form.issueDate ? form.issueDate->toString(Qt::ISODate) : form.storedIssueDate },
        { "validity_days", form.validityDays }, { "reason", form.reason.trimmed() } };
}

} // namespace oravela
