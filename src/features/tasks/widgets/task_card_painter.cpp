#include "features/tasks/widgets/task_card_painter.h"

#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/time/clinic_clock.h"
#include "core/utils/member_options.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/tasks/models/task_bodies.h"
#include "features/tasks/models/task_due_status.h"
#include "features/tasks/models/task_records.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace oravela {

namespace {

constexpr int taskCardPadding = 10;
constexpr int taskCardGap = 4;
constexpr int taskCardButton = 36;
constexpr int taskCardButtonIcon = 18;
constexpr int taskCardSmallIcon = 14;
constexpr int taskCardWhatsApp = 32;
constexpr int taskCardAvatar = 20;

QFont taskTitleFont(QFont font)
{
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont taskSmallFont(QFont font)
{
    font.setPixelSize(12);
    return font;
}

QFont taskDueFont(QFont font, bool accent)
{
    font.setPixelSize(14);
    font.setWeight(accent ? QFont::Bold : QFont::Medium);
    return font;
}

int taskLinesFor(const QFont& font, const QString& text, int width)
{
    return QFontMetrics(font).horizontalAdvance(text) <= width ? 1 : 2;
}

// Up to `maxLines` wrapped lines, the last one cut with "…" when the text goes on.
void paintTaskText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, int maxLines)
{
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int y = rect.top();
    for (int line = 0; line < maxLines; ++line) {
        QTextLine shown = layout.createLine();
        if (!shown.isValid())
            break;
        shown.setLineWidth(rect.width());
        const bool last = line == maxLines - 1;
        const int start = shown.textStart();
        if (last && start + shown.textLength() < text.size()) {
            const QString rest = metrics.elidedText(text.mid(start), Qt::ElideRight, rect.width());
            painter.drawText(
                QRect(rect.left(), y, rect.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, rest);
            break;
        }
        painter.drawText(QRect(rect.left(), y, rect.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
            text.mid(start, shown.textLength()));
        y += metrics.height();
    }
    layout.endLayout();
}

QString taskCardDescription(const QJsonObject& task)
{
    const QString stored = task.value(u"description").toString();
    if (stored.trimmed().isEmpty())
        return {};
    // Older records hold HTML: the card shows its text only.
    const QString text
        = RichTextContent::looksLikeHtml(stored) ? RichTextContent::plainTextFromStored({}, stored) : stored;
    return text.simplified();
}

void paintTaskIcon(QPainter& painter, const QRect& rect, const QString& icon, const QColor& color, int size)
{
    const QPixmap pixmap = iconPixmap(icon, color, size, painter.device()->devicePixelRatioF());
    const QRect target(rect.center().x() - size / 2 + 1, rect.center().y() - size / 2 + 1, size, size);
    painter.drawPixmap(target, pixmap);
}

} // namespace

QColor taskPriorityColor(const std::optional<QString>& priority)
{
    const AppColorsExt& colors = appColors();
    const QColor base = priority == u"high" ? colors.danger : priority == u"low" ? colors.success : colors.gold500;
    return withOpacity(base, 0.16);
}

struct TaskCardPainter::Facts
{
    QString title;
    QString description;
    bool done = false;
    std::optional<TaskDueStatus> due;
    std::optional<QColor> accent;
    QColor fill;
    QString priorityLabel;
    BadgeTone tone = BadgeTone::neutral;
    bool showAssignee = false;
    QString assigneeName;
    QString assigneeAvatar;
    std::optional<QJsonObject> patient;
    bool patientWhatsApp = false;
    QString forwardedBy;
    TaskChecklistCount checklist;
    qint64 comments = 0;
    bool canMoveLeft = false;
    bool canMoveRight = false;
};

struct TaskCardPainter::Layout
{
    struct Button
    {
        QString part;
        QString icon;
        QRect rect;
    };

    int height = 0;
    QRect title;
    int titleLines = 1;
    QRect due;
    QRect description;
    int descriptionLines = 1;
    QRect patientIcon;
    QRect patientName;
    QRect whatsApp;
    QRect forwarder;
    QList<Button> buttons;
    QRect badge;
    QRect avatar;
    QRect assigneeName;
    QRect checklist;
    QRect comments;
    bool footerWraps = false;
};

TaskCardPainter::Facts TaskCardPainter::factsOf(const QJsonObject& card) const
{
    const AppColorsExt& colors = appColors();
    Facts facts;
    facts.title = card.value(u"title").toString();
    facts.description = taskCardDescription(card);
    facts.done = card.value(taskCardInDoneColumnKey).toBool() || isTaskDoneStatus(card);
    facts.due = taskDueStatus(card.value(u"due_date"), facts.done,
        m_today.isValid() ? m_today : readProvider(clinicClockProvider).today(), readProvider(clinicClockProvider));
    if (facts.due && (facts.due->urgency == TaskDueUrgency::overdue || facts.due->urgency == TaskDueUrgency::today))
        facts.accent = colors.danger;
    else if (facts.due && facts.due->urgency == TaskDueUrgency::soon)
        facts.accent = colors.gold500;
    facts.fill = facts.done ? colors.borderSoft : taskPriorityColor(taskPriority(card));
    const std::optional<QString> priority = taskPriority(card);
    if (priority == u"high") {
        facts.priorityLabel = QStringLiteral("Alta");
        facts.tone = BadgeTone::danger;
    } else if (priority == u"low") {
        facts.priorityLabel = QStringLiteral("Baixa");
    }
    const QJsonValue assignee = card.value(u"assigned_user");
    facts.showAssignee = assignee.isObject() && (!m_pipeOwnerId || taskAssigneeId(card) != m_pipeOwnerId);
    if (facts.showAssignee) {
        facts.assigneeName = memberLabel(assignee.toObject()).trimmed();
        facts.assigneeAvatar = assignee.toObject().value(u"avatar_url").toString();
    }
    facts.patient = taskPatient(card);
    facts.patientWhatsApp = facts.patient && m_showWhatsApp && jsonIdAsString(facts.patient->value(u"id"));
    const QJsonValue forwardedBy = card.value(u"forwarded_by");
    if (forwardedBy.isObject() && !facts.showAssignee)
        facts.forwardedBy = QStringLiteral("de ") + memberLabel(forwardedBy.toObject());
    facts.checklist = taskChecklistCount(card);
    facts.comments = jsonWholePart(card.value(u"comments_count")).value_or(0);
    facts.canMoveLeft = card.value(taskCardCanMoveLeftKey).toBool();
    facts.canMoveRight = card.value(taskCardCanMoveRightKey).toBool();
    return facts;
}

TaskCardPainter::Layout TaskCardPainter::layoutOf(
    const QJsonObject&, const Facts& facts, int width, const QFont& font) const
{
    Layout layout;
    const int left = taskCardPadding;
    const int inner = std::max(40, width - 2 * taskCardPadding);
    const QFont title = taskTitleFont(font);
    const QFont small = taskSmallFont(font);
    const int smallHeight = QFontMetrics(small).height();
    int y = taskCardPadding;

    // Title and deadline.
    int dueWidth = 0;
    int rowHeight = QFontMetrics(title).height();
    if (facts.due) {
        const QFont due = taskDueFont(font, facts.accent.has_value());
        dueWidth = QFontMetrics(due).horizontalAdvance(facts.due->label) + 2;
        layout.due = QRect(left + inner - dueWidth, y, dueWidth, QFontMetrics(due).height());
    }
    const int titleWidth = std::max(20, inner - (facts.due ? dueWidth + 8 : 0));
    layout.titleLines = taskLinesFor(title, facts.title, titleWidth);
    layout.title = QRect(left, y, titleWidth, layout.titleLines * QFontMetrics(title).height());
    rowHeight = std::max(layout.title.height(), layout.due.height());
    y += rowHeight;

    if (!facts.description.isEmpty()) {
        y += taskCardGap;
        layout.descriptionLines = taskLinesFor(small, facts.description, inner);
        layout.description = QRect(left, y, inner, layout.descriptionLines * smallHeight);
        y += layout.description.height();
    }
    if (facts.patient) {
        y += taskCardGap;
        const int line = facts.patientWhatsApp ? taskCardWhatsApp : std::max(taskCardSmallIcon, smallHeight);
        layout.patientIcon = QRect(left, y, taskCardSmallIcon, line);
        const int nameRight = left + inner - (facts.patientWhatsApp ? taskCardWhatsApp + 4 : 0);
        const int nameLeft = left + taskCardSmallIcon + 4;
        const QString name = readText(*facts.patient, u"full_name", QStringLiteral("Paciente"));
        const int nameWidth = std::min(nameRight - nameLeft, QFontMetrics(small).horizontalAdvance(name) + 1);
        layout.patientName = QRect(nameLeft, y, std::max(0, nameWidth), line);
        if (facts.patientWhatsApp)
            layout.whatsApp = QRect(left + inner - taskCardWhatsApp, y, taskCardWhatsApp, taskCardWhatsApp);
        y += line;
    }
    if (!facts.forwardedBy.isEmpty()) {
        y += taskCardGap;
        layout.forwarder = QRect(left, y, inner, std::max(taskCardSmallIcon, smallHeight));
        y += layout.forwarder.height();
    }

    // Footer: moves, badge and assignee; counters; actions.
    y += taskCardGap;
    const int actions = 3;
    const int arrows = (facts.canMoveLeft ? 1 : 0) + (facts.canMoveRight ? 1 : 0);
    const bool counters = facts.checklist.total > 0 || facts.comments > 0;
    const int estimate = taskCardButton * (arrows + actions) + (facts.priorityLabel.isEmpty() ? 0 : 60)
        + (facts.showAssignee ? 80 : 0) + (facts.checklist.total > 0 ? 56 : 0) + (facts.comments > 0 ? 40 : 0);
    layout.footerWraps = estimate > inner;
    const int firstLine = y;
    const int secondLine = layout.footerWraps ? y + taskCardButton + taskCardGap : y;

    int x = left;
    if (facts.canMoveLeft) {
        layout.buttons.append({ taskCardPart::moveLeft, QStringLiteral("arrow_back"), QRect(x, firstLine, 36, 36) });
        x += taskCardButton;
    }
    if (facts.canMoveRight) {
        layout.buttons.append(
            { taskCardPart::moveRight, QStringLiteral("arrow_forward"), QRect(x, firstLine, 36, 36) });
        x += taskCardButton;
    }
    if (!facts.priorityLabel.isEmpty()) {
        x += arrows > 0 ? 4 : 0;
        const QSize badge = badgePill::size(font, facts.priorityLabel);
        layout.badge = QRect(x, firstLine + (taskCardButton - badge.height()) / 2, badge.width(), badge.height());
        x += badge.width();
    }
    // The actions sit at the right end of the last footer line.
    int actionsLeft = left + inner - actions * taskCardButton;
    const QStringList actionParts { taskCardPart::forward, taskCardPart::edit, taskCardPart::remove };
    const QStringList actionIcons { QStringLiteral("send"), QStringLiteral("edit"), QStringLiteral("delete") };
    for (int index = 0; index < actions; ++index) {
        layout.buttons.append({ actionParts.at(index), actionIcons.at(index),
            QRect(actionsLeft + index * taskCardButton, secondLine, taskCardButton, taskCardButton) });
    }

    // Counters, measured first so the assignee's name gets what is left of its line.
    const int countersLine = secondLine;
    int countersLeft = layout.footerWraps ? left : 0;
    const auto counterWidth = [&small](const QString& text) {
        return taskCardSmallIcon + 4 + QFontMetrics(small).horizontalAdvance(text) + 1;
    };
    const QString checklistText = QStringLiteral("%1/%2").arg(facts.checklist.done).arg(facts.checklist.total);
    const QString commentsText = QString::number(facts.comments);
    int countersWidth = 0;
    if (facts.checklist.total > 0)
        countersWidth += counterWidth(checklistText) + 8;
    if (facts.comments > 0)
        countersWidth += counterWidth(commentsText);

    if (facts.showAssignee) {
        x += 4;
        const int lineRight = layout.footerWraps ? left + inner : actionsLeft - (counters ? countersWidth + 8 : 0) - 4;
        layout.avatar = QRect(x, firstLine + (taskCardButton - taskCardAvatar) / 2, taskCardAvatar, taskCardAvatar);
        x += taskCardAvatar + 6;
        const int wanted = QFontMetrics(small).horizontalAdvance(facts.assigneeName) + 1;
        const int nameWidth = std::clamp(lineRight - x, 0, wanted);
        if (nameWidth >= 16 && !facts.assigneeName.isEmpty()) {
            layout.assigneeName = QRect(x, firstLine, nameWidth, taskCardButton);
            x += nameWidth;
        }
    }
    if (!layout.footerWraps)
        countersLeft = x + (counters ? 8 : 0);
    int cx = countersLeft;
    if (facts.checklist.total > 0) {
        layout.checklist = QRect(cx, countersLine, counterWidth(checklistText), taskCardButton);
        cx += layout.checklist.width() + 8;
    }
    if (facts.comments > 0)
        layout.comments = QRect(cx, countersLine, counterWidth(commentsText), taskCardButton);

    y = secondLine + taskCardButton;
    layout.height = y + taskCardPadding - 4;
    return layout;
}

int TaskCardPainter::cardHeight(const QJsonObject& card, int width, const QFont& font) const
{
    return layoutOf(card, factsOf(card), width, font).height;
}

bool TaskCardPainter::footerWraps(const QJsonObject& card, int width, const QFont& font) const
{
    return layoutOf(card, factsOf(card), width, font).footerWraps;
}

void TaskCardPainter::paintCard(QPainter& painter, const QRect& rect, const QJsonObject& card,
    const BoardCardPaintState& state, const QFont& font) const
{
    const AppColorsExt& colors = appColors();
    const Facts facts = factsOf(card);
    const Layout layout = layoutOf(card, facts, rect.width(), font);
    painter.setRenderHint(QPainter::Antialiasing);

    // Surface, fill, border.
    QPainterPath shape;
    const qreal border = facts.accent ? 2.0 : 0.0;
    shape.addRoundedRect(QRectF(rect).adjusted(border / 2, border / 2, -border / 2, -border / 2), 6, 6);
    painter.fillPath(shape, colors.surface);
    painter.fillPath(shape, facts.fill);
    if (facts.accent) {
        painter.setPen(QPen(*facts.accent, 2));
        painter.drawPath(shape);
    } else if (state.focused) {
        painter.setPen(QPen(colors.sage300, 1.5));
        painter.drawPath(shape);
    }

    const QFont title = taskTitleFont(font);
    const QFont small = taskSmallFont(font);
    painter.setFont(title);
    painter.setPen(colors.ink);
    paintTaskText(painter, layout.title, facts.title, title, 2);
    if (facts.due) {
        painter.setFont(taskDueFont(font, facts.accent.has_value()));
        painter.setPen(facts.accent.value_or(colors.inkMuted));
        painter.drawText(layout.due, Qt::AlignRight | Qt::AlignVCenter, facts.due->label);
    }
    if (!facts.description.isEmpty()) {
        painter.setFont(small);
        painter.setPen(colors.inkMuted);
        paintTaskText(painter, layout.description, facts.description, small, 2);
    }
    const auto hovered = [&state](const QRect& part) { return state.mouse && part.contains(*state.mouse); };
    if (facts.patient) {
        paintTaskIcon(painter, layout.patientIcon, QStringLiteral("person"), colors.inkMuted, taskCardSmallIcon);
        QFont link = small;
        link.setUnderline(true);
        painter.setFont(link);
        painter.setPen(hovered(layout.patientName) ? colors.ink : colors.inkSoft);
        const QString name = readText(*facts.patient, u"full_name", QStringLiteral("Paciente"));
        painter.drawText(layout.patientName, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(link).elidedText(name, Qt::ElideRight, layout.patientName.width()));
        if (facts.patientWhatsApp) {
            if (hovered(layout.whatsApp)) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(withOpacity(colors.ink, 0.08));
                painter.drawEllipse(layout.whatsApp);
            }
            paintTaskIcon(painter, layout.whatsApp, QStringLiteral("chat"), QColor(0xFF25D366), 18);
        }
    }
    if (!facts.forwardedBy.isEmpty()) {
        paintTaskIcon(painter, QRect(layout.forwarder.topLeft(), QSize(taskCardSmallIcon, layout.forwarder.height())),
            QStringLiteral("restore"), colors.inkMuted, taskCardSmallIcon);
        painter.setFont(small);
        painter.setPen(colors.inkMuted);
        const QRect text = layout.forwarder.adjusted(taskCardSmallIcon + 4, 0, 0, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(small).elidedText(facts.forwardedBy, Qt::ElideRight, text.width()));
    }
    for (const Layout::Button& button : layout.buttons) {
        if (hovered(button.rect)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(colors.ink, 0.08));
            painter.drawEllipse(button.rect.adjusted(2, 2, -2, -2));
        }
        paintTaskIcon(painter, button.rect, button.icon, colors.inkMuted, taskCardButtonIcon);
    }
    if (!facts.priorityLabel.isEmpty())
        badgePill::paint(painter, layout.badge, facts.priorityLabel, badgeColors(facts.tone), font);
    if (facts.showAssignee) {
        paintAvatar(painter, layout.avatar, facts.assigneeName, facts.assigneeAvatar);
        if (layout.assigneeName.isValid()) {
            painter.setFont(small);
            painter.setPen(colors.inkSoft);
            painter.drawText(layout.assigneeName, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(small).elidedText(facts.assigneeName, Qt::ElideRight, layout.assigneeName.width()));
        }
    }
    const auto paintCounter = [&](const QRect& area, const QString& icon, const QString& text) {
        if (!area.isValid())
            return;
        paintTaskIcon(painter, QRect(area.left(), area.top(), taskCardSmallIcon, area.height()), icon, colors.inkMuted,
            taskCardSmallIcon);
        painter.setFont(small);
        painter.setPen(colors.inkMuted);
        painter.drawText(area.adjusted(taskCardSmallIcon + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    paintCounter(layout.checklist, QStringLiteral("checklist"),
        QStringLiteral("%1/%2").arg(facts.checklist.done).arg(facts.checklist.total));
    paintCounter(layout.comments, QStringLiteral("chat"), QString::number(facts.comments));
}

QString TaskCardPainter::partAt(const QJsonObject& card, const QSize& size, QPoint point, const QFont& font) const
{
    const Facts facts = factsOf(card);
    const Layout layout = layoutOf(card, facts, size.width(), font);
    for (const Layout::Button& button : layout.buttons) {
        if (button.rect.contains(point))
            return button.part;
    }
    if (facts.patientWhatsApp && layout.whatsApp.contains(point))
        return taskCardPart::whatsApp;
    if (facts.patient && jsonIdAsString(facts.patient->value(u"id")) && layout.patientName.contains(point))
        return taskCardPart::patient;
    return {};
}

QString TaskCardPainter::toolTipOf(const QJsonObject& card, const QString& part) const
{
    if (part == taskCardPart::moveLeft)
        return QStringLiteral("Mover para coluna anterior");
    if (part == taskCardPart::moveRight)
        return QStringLiteral("Mover para próxima coluna");
    if (part == taskCardPart::forward)
        return QStringLiteral("Encaminhar");
    if (part == taskCardPart::edit)
        return QStringLiteral("Editar");
    if (part == taskCardPart::remove)
        return QStringLiteral("Excluir ou arquivar");
    if (part == taskCardPart::whatsApp)
        return QStringLiteral("Abrir conversa no WhatsApp");
    if (part == taskCardPart::patient)
        return readText(readMap(card, u"patient"), u"full_name", QStringLiteral("Paciente"));
    return {};
}

QList<BoardCardMenuEntry> TaskCardPainter::menuEntries(const QJsonObject& card) const
{
    QList<BoardCardMenuEntry> entries { { QString(), QStringLiteral("Abrir") } };
    if (card.value(taskCardCanMoveLeftKey).toBool())
        entries.append({ taskCardPart::moveLeft, toolTipOf(card, taskCardPart::moveLeft) });
    if (card.value(taskCardCanMoveRightKey).toBool())
        entries.append({ taskCardPart::moveRight, toolTipOf(card, taskCardPart::moveRight) });
    entries.append({ taskCardPart::forward, toolTipOf(card, taskCardPart::forward) });
    entries.append({ taskCardPart::remove, toolTipOf(card, taskCardPart::remove) });
    return entries;
}

} // namespace oravela
