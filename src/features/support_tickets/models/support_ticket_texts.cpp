/*
 * Supplies the fixed ticket categories, the JSON body of a new ticket and the Portuguese texts
 * shown about tickets and their captures. The functions keep no state besides the constant
 * category list, so each result depends on the arguments alone. The composer dialog fills its
 * category field from the list, sends the body and shows the opened notice.
 */
#include "features/support_tickets/models/support_ticket_texts.h"

#include <QJsonArray>

namespace oravela {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QList<TicketCategory>& ticketCategories()
{
    static const QList<TicketCategory> categories {
        { QStringLiteral("bug"), QStringLiteral("Algo não funciona") },
        { QStringLiteral("question"), QStringLiteral("Dúvida de uso") },
        { QStringLiteral("financial"), QStringLiteral("Cobrança / financeiro") },
        { QStringLiteral("feature_request"), QStringLiteral("Sugestão de melhoria") },
        { QStringLiteral("training"), QStringLiteral("Treinamento") },
    };
    return categories;
}

QJsonObject supportTicketBody(const TicketSubmission& submission)
{
    // Trimming only decides whether the description counts as empty: "  " sends the subject
    // instead, while " a " goes out with its spaces.
    QJsonObject body { { "subject", submission.subject }, { "category", submission.category },
        { "description", submission.description.trimmed().isEmpty() ? submission.subject : submission.description },
        { "description_html", submission.descriptionHtml },
        { "screenshot_stored_file_ids", QJsonArray::fromStringList(submission.screenshotFileIds) },
        { "diagnostics", submission.diagnostics } };
    if (submission.openAsStaff)
        body.insert(QStringLiteral("open_as_staff"), true);
    return body;
}

QString ticketOpenedNotice(
    const QString& number, int failedShots, const std::optional<QString>& reason, bool openAsStaff)
{
    // A failed capture wins over the staff text, so a staff ticket with one failure gets this
    // notice. Both values go in through a single arg call, so a "%1" inside the reason is not
    // replaced in turn.
    if (failedShots > 0)
        return QStringLiteral("Chamado %1 aberto, mas o print não subiu: %2")
            .arg(number, reason.value_or(QStringLiteral("erro desconhecido")));
    if (openAsStaff)
        return QStringLiteral("Chamado %1 aberto na sua conta da equipe. Ele não aparece para esta clínica.")
            .arg(number);
    return QStringLiteral("Chamado %1 aberto. Respondemos por aqui mesmo.").arg(number);
}

QString draftBarText(qsizetype shots)
{
    const QString draft = QStringLiteral("Chamado em rascunho");
    if (shots <= 0)
        return draft;
    // One capture gives " · 1 print", two give " · 2 prints".
    return draft + QStringLiteral(" · %1 print%2").arg(shots).arg(shots >= 2 ? QStringLiteral("s") : QString());
}

QString shotsHeading(qsizetype shots)
{
    // Only exactly one capture takes the singular; zero reads "Telas do problema (0)".
    if (shots == 1)
        return QStringLiteral("Tela do problema");
    return QStringLiteral("Telas do problema (%1)").arg(shots);
}

} // namespace oravela
