#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// "Atestado", "Declaração", "Laudo"; "—" without a kind; any other kind as stored.
QString certificateKindLabel(const QJsonValue& kind);
// The kind, " — " and the reason.
QString certificateTitle(const QJsonObject& certificate);
// Issue day (dd/MM/yyyy when readable, else as stored), validity and author, joined by " · ".
QString certificateSubtitle(const QJsonObject& certificate);
// A whole number of days from 1 up; none for anything else.
std::optional<int> certificateValidity(const QString& typed);

// What the form sends. The issue day is the chosen one, or the stored text when it could not be read
// and was left alone.
struct CertificateForm
{
    QString kind = QStringLiteral("atestado");
    std::optional<QDate> issueDate;
    QString storedIssueDate;
    int validityDays = 1;
    QString reason;
};

QJsonObject certificateBody(const CertificateForm& form);

} // namespace oravela
