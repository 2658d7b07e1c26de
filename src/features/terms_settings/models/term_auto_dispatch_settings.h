#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// A choice of the editor's selects: the stored key and what the option reads.
struct TermDispatchOption
{
    QString key;
    QString label;
};

// How a term template goes out by itself to patients with an appointment for one of its activities. Read
// from and written into the template record; the service does the sending.
struct TermAutoDispatchSettings
{
    bool enabled = false;
    QString moment = QStringLiteral("scheduled");
    QString dedupe = QStringLiteral("term");
    QString resend = QStringLiteral("edited");
    std::optional<qint64> resendDays;

    // Only the boolean true turns it on; a moment this client does not know is kept as stored.
    static TermAutoDispatchSettings fromTemplate(const QJsonObject& record);
    // The five keys for the template's save body; the days only go with the "days" resend (null otherwise).
    QJsonObject toPayload() const;
    QString summary(int linkedActivities) const;

    static const QList<TermDispatchOption>& moments();
    static const QList<TermDispatchOption>& dedupeOptions();
    static const QList<TermDispatchOption>& resendOptions();

    bool operator==(const TermAutoDispatchSettings&) const = default;
};

} // namespace oravela
