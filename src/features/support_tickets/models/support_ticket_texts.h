#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

struct TicketCategory
{
    QString key;
    QString label;
};

// The ticket kinds in the order offered; the first is the default.
const QList<TicketCategory>& ticketCategories();

// What the composer sends for a new ticket.
struct TicketSubmission
{
    QString subject;
    QString category;
    QString description;
    QString descriptionHtml;
    QStringList screenshotFileIds;
    QJsonObject diagnostics;
    bool openAsStaff = false;
};

// The body of a new ticket: details left empty send the summary as the description, and "open_as_staff"
// is there only when the ticket goes on the support agent's account.
QJsonObject supportTicketBody(const TicketSubmission& submission);

// The notice once a ticket is opened; a capture that never uploaded is told with the last reason.
QString ticketOpenedNotice(
    const QString& number, int failedShots, const std::optional<QString>& reason, bool openAsStaff);

// The minimised draft's bar: "Chamado em rascunho", then " · N print(s)" once it has captures.
QString draftBarText(qsizetype shots);

// The captures column's heading.
QString shotsHeading(qsizetype shots);

} // namespace oravela
