/*
 * Turns status keys and issue maps read from JSON into Portuguese badges and rows. Two constant
 * tables pair a key with its label and tone, and the lookups take the table as a parameter, so
 * guides and batches share the same code. A lookup for a label can come back empty, while the one
 * for a badge has an answer for whatever value it is given. The issues list builds its rows once,
 * in its constructor, from the entries that pass its own filter.
 */
#include "features/convenios/widgets/tiss_labels.h"

#include "core/theme/app_colors.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

const QList<TissStatus>& tissGuideStatuses()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const QList<TissStatus> statuses {
        { QStringLiteral("draft"), QStringLiteral("Rascunho"), BadgeTone::gold },
        { QStringLiteral("ready"), QStringLiteral("Pronta"), BadgeTone::success },
        { QStringLiteral("batched"), QStringLiteral("Em lote"), BadgeTone::info },
        { QStringLiteral("paid"), QStringLiteral("Paga"), BadgeTone::success },
        { QStringLiteral("partially_paid"), QStringLiteral("Paga em parte"), BadgeTone::gold },
        { QStringLiteral("denied"), QStringLiteral("Negada"), BadgeTone::danger },
        { QStringLiteral("cancelled"), QStringLiteral("Cancelada"), BadgeTone::neutral },
    };
    return statuses;
}

const QList<TissStatus>& tissBatchStatuses()
{
    // "paid" and "partially_paid" are keys of both tables with different wording: a guide reads
    // "Paga", a batch "Pago". The table passed to a lookup must therefore match the kind of
    // record.
    static const QList<TissStatus> statuses {
        { QStringLiteral("closed"), QStringLiteral("Aguardando envio"), BadgeTone::gold },
        { QStringLiteral("sent"), QStringLiteral("Enviado"), BadgeTone::info },
        { QStringLiteral("paid"), QStringLiteral("Pago"), BadgeTone::success },
        { QStringLiteral("partially_paid"), QStringLiteral("Pago em parte"), BadgeTone::gold },
    };
    return statuses;
}

std::optional<QString> tissStatusLabel(const QList<TissStatus>& table, const QString& status)
{
    // The match is exact, case included: "paid" finds its label, "Paid" gives nullopt.
    for (const TissStatus& entry : table) {
        if (entry.key == status)
            return entry.label;
    }
    return std::nullopt;
}

TissStatus tissStatusBadge(const QList<TissStatus>& table, const QJsonValue& status)
{
    // A number or a boolean ends here too, not only an absent or null status, since just strings
    // are looked up.
    if (!status.isString())
        return { QString(), QStringLiteral("—"), BadgeTone::neutral };
    for (const TissStatus& entry : table) {
        if (entry.key == status.toString())
            return entry;
    }
    // A key the table does not list stays readable: "archived" comes back as both key and label.
    return { status.toString(), status.toString(), BadgeTone::neutral };
}

StatusBadge* makeTissStatusBadge(const QList<TissStatus>& table, const QJsonValue& status, QWidget* parent)
{
    const TissStatus badge = tissStatusBadge(table, status);
    auto* shown = new StatusBadge(badge.label, badge.tone, {}, parent);
    shown->setObjectName(QStringLiteral("tissStatusBadge"));
    return shown;
}

TissIssuesList::TissIssuesList(const QJsonValue& issues, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tissIssuesList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // A value that is not an array gives no entries, so the list is then an empty widget without
    // rows.
    for (const QJsonObject& issue : issuesOf(issues)) {
        const bool blocking = isBlocking(issue);
        // The colour is read once and fixed into the pixmap and the style sheet below, so a row
        // keeps it for as long as it exists.
        const QColor color = blocking ? appColors().danger : appColors().inkMuted;
        auto* row = new QWidget(this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto* icon = new QLabel(row);
        icon->setObjectName(blocking ? QStringLiteral("tissIssueBlocking") : QStringLiteral("tissIssueInfo"));
        const QString iconName = blocking ? QStringLiteral("error_outline") : QStringLiteral("info_outline");
        // The pixmap alone does not tell which icon it was drawn from; the property keeps the name
        // readable on the label.
        icon->setProperty("iconName", iconName);
        icon->setPixmap(themedIcon(iconName, color).pixmap(16, 16));
        line->addWidget(icon, 0, Qt::AlignTop);
        auto* text = new QLabel(issue.value(u"message").toString(), row);
        text->setObjectName(QStringLiteral("tissIssueText"));
        // Without this QLabel guesses the format, and a message containing something like "<b>"
        // would be shown as markup instead of as written.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setProperty("textRole", QStringLiteral("caption"));
        // The first line stays beside the icon whatever height the row is given.
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
        line->addWidget(text, 1);
        column->addWidget(row);
    }
}

JsonList TissIssuesList::issuesOf(const QJsonValue& issues)
{
    JsonList shown;
    for (const QJsonValue& entry : issues.toArray()) {
        if (entry.isObject())
            shown.append(entry.toObject());
    }
    return shown;
}

// Comparing whole JSON values keeps the type in the test: 1, "true" and a missing key are all not
// blocking.
bool TissIssuesList::isBlocking(const QJsonObject& issue) { return issue.value(u"blocking") == QJsonValue(true); }

} // namespace oravela

#include "moc_tiss_labels.cpp"
