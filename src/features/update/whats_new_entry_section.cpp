/*
 * Lays out one changelog entry from plain labels, choosing a change's icon and colour by its type
 * string. The constructor installs the outer column before it walks the changes, because addChange
 * finds that column again through layout() and appends its row there. The compact flag affects
 * just the head, which stacks title over day instead of setting them side by side.
 */
#include "features/update/whats_new_entry_section.h"

#include "core/theme/app_colors.h"
#include "core/theme/plain_text_labels.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/update/whats_new_title.h"

#include <QBoxLayout>
#include <QLabel>

namespace oravela {

namespace {

struct WhatsNewChangeLook
{
    QString icon;
    QColor color;
};

WhatsNewChangeLook whatsNewChangeLook(const QString& type)
{
    if (type == u"feature")
        return { QStringLiteral("auto_awesome"), WhatsNewTitle::accent() };
    if (type == u"improvement")
        return { QStringLiteral("trending_up"), appColors().blue500 };
    if (type == u"fix")
        return { QStringLiteral("build"), appColors().sage600 };
    // An unlisted type, an empty one included, still gets a row, marked with a muted circle.
    return { QStringLiteral("circle"), appColors().inkMuted };
}

} // namespace

WhatsNewEntrySection::WhatsNewEntrySection(const ChangelogEntry& entry, bool compact, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* head = new QBoxLayout(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    head->setSpacing(compact ? 2 : 12);
    auto* title = new QLabel(entry.title, this);
    // Shown literally: a QLabel left on automatic format would render a title that looks like
    // markup.
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setWordWrap(true);
    head->addWidget(title, 1);
    const QDate day = entry.dateTime();
    auto* date = new QLabel(day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : QString(), this);
    date->setProperty("textRole", QStringLiteral("caption"));
    // The | binds tighter than ?:, so compact uses AlignLeft alone and the wide head uses right
    // and top together.
    head->addWidget(date, 0, compact ? Qt::AlignLeft : Qt::AlignRight | Qt::AlignTop);
    column->addLayout(head);
    for (const ChangelogChange& change : entry.changes)
        addChange(change);
}

void WhatsNewEntrySection::addChange(const ChangelogChange& change)
{
    const WhatsNewChangeLook look = whatsNewChangeLook(change.type);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(themedIcon(look.icon, look.color).pixmap(18, 18));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(this);
    // The description is escaped before it enters the div, so a "<b>" in it shows as typed.
    showOwnMarkup(
        text, QStringLiteral("<div style=\"line-height: 145%\">%1</div>").arg(change.description.toHtmlEscaped()));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

} // namespace oravela

#include "moc_whats_new_entry_section.cpp"
