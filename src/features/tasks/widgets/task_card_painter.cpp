/*
 * Turns a task's JSON into the facts a card shows, places them for a given width, and paints the
 * card or finds the part under a point from that same placement. Heights take a shorter path that
 * repeats the placement's vertical arithmetic, so the two must change together. The const methods
 * fill several stores as they go: measured facts, deadlines, fonts, icons, card shapes and small
 * stamps. Only height measuring reuses facts by card id; painting and hit testing read the card
 * afresh. The setters empty the measured facts when their value really changes, since those facts
 * depend on them.
 */
#include "features/tasks/widgets/task_card_painter.h"

#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/time/clinic_clock.h"
#include "core/utils/member_options.h"
#include "core/widgets/board/board_card_text.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/one_line_text.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/tasks/models/task_bodies.h"
#include "features/tasks/models/task_due_status.h"
#include "features/tasks/models/task_records.h"
#include "features/tasks/widgets/task_card_metrics.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace oravela {

namespace {

constexpr int taskCardPadding = 10;
constexpr int taskCardGap = 4;
constexpr int taskCardButton = 36;
constexpr int taskCardButtonIcon = 18;
constexpr int taskCardSmallIcon = 14;
constexpr int taskCardWhatsApp = 32;
constexpr int taskCardAvatar = 20;
// A title is shown whole; the bound only keeps a pasted essay from making a card without end.
constexpr int taskCardTitleLines = 200;

// The lines of a title at that width: one when the estimate fits, else as the wrapped layout lays them.
int taskCardTitleLineCount(TaskCardMetrics& metrics, const QString& title, int width)
{
    using Role = TaskCardMetrics::Role;
    // The estimate includes a spare pixel, so a title that just misses the room (181 for 180) may
    // still come back from the real layout as one line.
    if (metrics.width(Role::title, title) <= width)
        return 1;
    return std::max(1, metrics.lineCount(Role::title, title, width, taskCardTitleLines));
}

// Returns an empty text for a blank description, which leaves the whole row and its gap out of the
// card. Line breaks and runs of spaces collapse to single spaces, so only the width decides how
// the text wraps.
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

// One line of a card's text in the role's font, from the layout the metrics keep for it; a text with line breaks
// or tabs is drawn as it always was (a deadline as a rectangle of text, a name at its baseline).
void drawCardLine(QPainter& painter, TaskCardMetrics& metrics, const QRect& box, Qt::Alignment alignment,
    TaskCardMetrics::Role role, const QString& text)
{
    // Set as drawing the text would, for what is drawn after it in the painter's font.
    painter.setFont(metrics.font(role));
    if (!needsFullTextLayout(text)) {
        metrics.drawLine(painter, box, alignment, role, text);
        return;
    }
    if (alignment & Qt::AlignRight)
        painter.drawText(box, int(alignment | Qt::AlignVCenter), text);
    else
        drawBoardCardLine(painter, box, text);
}

} // namespace

// Anything but "high" or "low", including no priority, gets the gold tint. The colour is
// translucent; paintCard mixes it into the surface before drawing.
QColor taskPriorityColor(const std::optional<QString>& priority)
{
    const AppColorsExt& colors = appColors();
    const QColor base = priority == u"high" ? colors.danger : priority == u"low" ? colors.success : colors.gold500;
    return withOpacity(base, 0.16);
}

// What one card shows, free of any width, font or position, so the same facts serve every column
// width. Fields that depend on the painter's settings (places, owner, today, WhatsApp) are why the
// setters clear the kept facts; a new field of that kind needs the same.
struct TaskCardPainter::Facts
{
    QString title;
    QString description;
    bool done = false;
    std::optional<TaskDueStatus> due;
    // Set only for overdue, today and soon. It decides three things together: the card's border,
    // the deadline's colour and whether the deadline uses the bold or the medium font.
    std::optional<QColor> accent;
    QColor fill;
    QString priorityLabel;
    BadgeTone tone = BadgeTone::neutral;
    bool showAssignee = false;
    QString assigneeName;
    QString assigneeAvatar;
    std::optional<QJsonObject> patient;
    QString patientName;
    bool patientWhatsApp = false;
    // Left empty whenever the assignee is shown, so a card names one of the two people, not both.
    QString forwardedBy;
    TaskChecklistCount checklist;
    qint64 comments = 0;
    bool canMoveLeft = false;
    bool canMoveRight = false;
    bool hasOrigin = false;
};

// Rectangles are in the card's own coordinates, starting at 0,0. A part the card lacks keeps its
// default QRect, which is invalid and contains no point, so painting and hit testing can test the
// rectangle itself.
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

TaskCardPainter::TaskCardPainter() = default;

void TaskCardPainter::paintIcon(
    QPainter& painter, const QRect& rect, const QString& icon, const QColor& color, int size) const
{
    // The device pixel ratio is part of the key, so a card moved to a screen with another scale
    // gets an icon rendered for it.
    const IconKey key { icon, color.rgba(), size, painter.device()->devicePixelRatioF() };
    auto known = m_icons.constFind(key);
    if (known == m_icons.constEnd()) {
        // Themes and screens change rarely: a handful of icons in a few colours.
        if (m_icons.size() > 64)
            m_icons.clear();
        known = m_icons.insert(key, iconPixmap(icon, color, size, key.ratio));
    }
    // QRect::center() rounds down for even sizes, hence the + 1. An 18 px icon in a 36 px button
    // at 0 has its centre at 17, so it starts at 17 - 9 + 1 = 9 and leaves 9 px on both sides.
    const QRect target(rect.center().x() - size / 2 + 1, rect.center().y() - size / 2 + 1, size, size);
    painter.drawPixmap(target, *known);
}

TaskCardPainter::~TaskCardPainter() = default;

// The border is not a stroke: a full rounded rectangle in the border colour is drawn first and the
// fill goes over it, slightly smaller. This relies on an opaque fill, as a translucent one would
// let the border colour through.
void TaskCardPainter::paintShape(
    QPainter& painter, const QRectF& shape, const QColor& fill, const std::optional<QColor>& accent, bool focused) const
{
    painter.setPen(Qt::NoPen);
    if (accent || focused) {
        painter.setBrush(accent.value_or(appColors().sage300));
        painter.drawRoundedRect(shape, 6, 6);
    }
    // An accent wins over focus in both colour and width. With an accent the fill shrinks by 2 px
    // a side and its radius drops from 6 to 5, which keeps the border even around the corners.
    const qreal inset = accent ? 2.0 : (focused ? 1.5 : 0.0);
    painter.setBrush(fill);
    painter.drawRoundedRect(shape.adjusted(inset, inset, -inset, -inset), 6 - inset / 2, 6 - inset / 2);
}

// Draws a small picture once and copies it afterwards. `paint` is called only when no kept image
// matches, so whatever changes its result must be in the look, the size, the font or the ratio;
// otherwise an old image is shown.
void TaskCardPainter::paintStamp(QPainter& painter, const QRect& rect, StampLook look,
    const std::function<void(QPainter&, const QRect&)>& paint) const
{
    const StampKey key { std::move(look), rect.size(), painter.font(), painter.device()->devicePixelRatioF() };
    auto known = m_stamps.constFind(key);
    if (known == m_stamps.constEnd()) {
        // The labels, people and fills of a few screens of cards.
        if (m_stamps.size() >= 256)
            m_stamps.clear();
        QPixmap image(rect.size() * key.ratio);
        image.setDevicePixelRatio(key.ratio);
        // The stamp starts filled with the colour it will lie on, so smoothed edges blend with the
        // card's fill instead of needing transparency.
        image.fill(QColor::fromRgb(key.look.fill));
        QPainter onImage(&image);
        // A new painter starts with the device's default font, so the caller's font, which is also
        // in the key, is handed over.
        onImage.setFont(painter.font());
        paint(onImage, QRect(QPoint(0, 0), rect.size()));
        onImage.end();
        known = m_stamps.insert(key, image);
    }
    painter.drawPixmap(rect.topLeft(), *known);
}

// Returns the card's background as a kept image. The key has no field for focus, so focused cards
// must not come through here. The reference points into m_shapes and holds only until the next
// call.
const QPixmap& TaskCardPainter::shapeOnSurface(
    const ShapeKey& key, const QColor& fill, const std::optional<QColor>& accent) const
{
    auto known = m_shapes.constFind(key);
    if (known != m_shapes.constEnd())
        return *known;
    // A few dozen sizes and colours at most stay between two themes or widths.
    if (m_shapes.size() >= 32)
        m_shapes.clear();
    QPixmap image(key.size * key.ratio);
    image.setDevicePixelRatio(key.ratio);
    // The corners outside the rounded shape take the surface colour, so the image is right only on
    // that surface; the colour is in the key for when the theme changes it.
    image.fill(QColor::fromRgb(key.surface));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintShape(painter, QRectF(QPointF(0, 0), QSizeF(key.size)), fill, accent, false);
    painter.end();
    return *m_shapes.insert(key, image);
}

TaskCardPainter::Facts TaskCardPainter::factsOf(const QJsonObject& card) const
{
    const AppColorsExt& colors = appColors();
    Facts facts;
    facts.title = card.value(u"title").toString();
    facts.description = taskCardDescription(card);
    const TaskCardPlace place = placeOf(card);
    // Either sign is enough: the column the card stands in or the task's own status. It is settled
    // before the deadline and the fill because both depend on it.
    facts.done = place.inDoneColumn || isTaskDoneStatus(card);
    facts.due = dueStatusOf(card, facts.done);
    if (facts.due && (facts.due->urgency == TaskDueUrgency::overdue || facts.due->urgency == TaskDueUrgency::today))
        facts.accent = colors.danger;
    else if (facts.due && facts.due->urgency == TaskDueUrgency::soon)
        facts.accent = colors.gold500;
    const std::optional<QString> priority = taskPriority(card);
    // A done card loses its priority tint but keeps the badge, whose label is set from the
    // priority alone.
    facts.fill = facts.done ? colors.borderSoft : taskPriorityColor(priority);
    if (priority == u"high") {
        facts.priorityLabel = QStringLiteral("Alta");
        facts.tone = BadgeTone::danger;
    } else if (priority == u"low") {
        facts.priorityLabel = QStringLiteral("Baixa");
    }
    const QJsonValue assignee = card.value(u"assigned_user");
    // An assignee who is also the pipe's owner is left out. With no owner set, every assigned user
    // is shown.
    facts.showAssignee = assignee.isObject() && (!m_pipeOwnerId || taskAssigneeId(card) != m_pipeOwnerId);
    if (facts.showAssignee) {
        facts.assigneeName = memberLabel(assignee.toObject()).trimmed();
        facts.assigneeAvatar = assignee.toObject().value(u"avatar_url").toString();
    }
    facts.patient = taskPatient(card);
    if (facts.patient)
        facts.patientName = readText(*facts.patient, u"full_name", QStringLiteral("Paciente"));
    // A patient without an id gets no WhatsApp button even when the setting is on.
    facts.patientWhatsApp = facts.patient && m_showWhatsApp && jsonIdAsString(facts.patient->value(u"id"));
    const QJsonValue forwardedBy = card.value(u"forwarded_by");
    if (forwardedBy.isObject() && !facts.showAssignee)
        facts.forwardedBy = QStringLiteral("de ") + memberLabel(forwardedBy.toObject());
    facts.checklist = taskChecklistCount(card);
    facts.comments = jsonWholePart(card.value(u"comments_count")).value_or(0);
    facts.canMoveLeft = place.canMoveLeft;
    facts.canMoveRight = place.canMoveRight;
    facts.hasOrigin = taskOriginRoute(card).has_value();
    return facts;
}

// Places the parts from top to bottom with a running y; an optional row adds its gap only when it
// exists. Whatever changes y here must change in heightOf too, or columns reserve the wrong room
// for their cards.
TaskCardPainter::Layout TaskCardPainter::layoutOf(const Facts& facts, int width, TaskCardMetrics& metrics) const
{
    using Role = TaskCardMetrics::Role;
    Layout layout;
    const int left = taskCardPadding;
    // A 240 px card leaves 220 px inside. The floor of 40 keeps very narrow widths from producing
    // negative rooms.
    const int inner = std::max(40, width - 2 * taskCardPadding);
    const int smallHeight = metrics.height(Role::small);
    // Chooses one or two lines from the width estimate alone, with no text layout. Two is the most
    // a description gets; drawBlock cuts the rest with "…".
    const auto lines
        = [&metrics](Role role, const QString& text, int room) { return metrics.width(role, text) <= room ? 1 : 2; };
    int y = taskCardPadding;

    // Title and deadline.
    int dueWidth = 0;
    if (facts.due) {
        const Role due = facts.accent ? Role::dueAccent : Role::dueMuted;
        dueWidth = metrics.width(due, facts.due->label) + 2;
        layout.due = QRect(left + inner - dueWidth, y, dueWidth, metrics.height(due));
    }
    // The title gives way to the deadline: with 220 px inside and a deadline estimated at 48, the
    // deadline takes 50 and the title 220 - 50 - 8 = 162.
    const int titleWidth = std::max(20, inner - (facts.due ? dueWidth + 8 : 0));
    layout.titleLines = taskCardTitleLineCount(metrics, facts.title, titleWidth);
    layout.title = QRect(left, y, titleWidth, layout.titleLines * metrics.height(Role::title));
    y += std::max(layout.title.height(), layout.due.height());

    if (!facts.description.isEmpty()) {
        y += taskCardGap;
        layout.descriptionLines = lines(Role::small, facts.description, inner);
        layout.description = QRect(left, y, inner, layout.descriptionLines * smallHeight);
        y += layout.description.height();
    }
    if (facts.patient) {
        y += taskCardGap;
        const int line = facts.patientWhatsApp ? taskCardWhatsApp : std::max(taskCardSmallIcon, smallHeight);
        layout.patientIcon = QRect(left, y, taskCardSmallIcon, line);
        // With 220 px inside and the WhatsApp button, the name may run from 28 to 230 - 36 = 194,
        // at most 166 px.
        const int nameRight = left + inner - (facts.patientWhatsApp ? taskCardWhatsApp + 4 : 0);
        const int nameLeft = left + taskCardSmallIcon + 4;
        // The rectangle shrinks to a short name's width, so the link's underline, hover and click
        // area end with the text and not at the card's edge.
        const int nameWidth = std::min(nameRight - nameLeft, metrics.width(Role::small, facts.patientName));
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
    const int actions = facts.hasOrigin ? 4 : 3;
    const int arrows = (facts.canMoveLeft ? 1 : 0) + (facts.canMoveRight ? 1 : 0);
    const bool counters = facts.checklist.total > 0 || facts.comments > 0;
    // Decided from fixed allowances, not from the widths measured below, so that heightOf reaches
    // the same answer without measuring the footer.
    layout.footerWraps = footerEstimate(facts) > inner;
    const int firstLine = y;
    // When the footer does not wrap, both lines share one y and the counters sit between the
    // assignee and the actions.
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
        // The gap separates the badge from the arrows, so without arrows the badge starts at the
        // card's padding.
        x += arrows > 0 ? 4 : 0;
        const QSize badge = metrics.badgeSize(facts.priorityLabel);
        layout.badge = QRect(x, firstLine + (taskCardButton - badge.height()) / 2, badge.width(), badge.height());
        x += badge.width();
    }
    // The actions sit at the right end of the last footer line.
    const int actionsLeft = left + inner - actions * taskCardButton;
    QStringList actionParts { taskCardPart::forward, taskCardPart::edit, taskCardPart::remove };
    QStringList actionIcons { QStringLiteral("forward"), QStringLiteral("edit"), QStringLiteral("delete") };
    if (facts.hasOrigin) {
        actionParts.prepend(taskCardPart::origin);
        actionIcons.prepend(QStringLiteral("open_in_new"));
    }
    // `actions` must equal the length of both lists: three entries, plus the origin prepended to
    // each when there is one.
    for (int index = 0; index < actions; ++index) {
        layout.buttons.append({ actionParts.at(index), actionIcons.at(index),
            QRect(actionsLeft + index * taskCardButton, secondLine, taskCardButton, taskCardButton) });
    }

    // Counters, measured first so the assignee's name gets what is left of its line.
    const auto counterWidth
        = [&metrics](const QString& text) { return taskCardSmallIcon + 4 + metrics.width(Role::small, text); };
    // Must stay the same text that paintCard draws, since its width sizes the counter's rectangle.
    const QString checklistText = QStringLiteral("%1/%2").arg(facts.checklist.done).arg(facts.checklist.total);
    const QString commentsText = QString::number(facts.comments);
    int countersWidth = 0;
    if (facts.checklist.total > 0)
        countersWidth += counterWidth(checklistText) + 8;
    if (facts.comments > 0)
        countersWidth += counterWidth(commentsText);

    if (facts.showAssignee) {
        x += 4;
        // On a wrapped footer the name may reach the right edge, because the actions are on the
        // line below. Otherwise it stops before the counters and actions: with three actions at
        // 122 and no counters, the limit is 118.
        const int lineRight = layout.footerWraps ? left + inner : actionsLeft - (counters ? countersWidth + 8 : 0) - 4;
        layout.avatar = QRect(x, firstLine + (taskCardButton - taskCardAvatar) / 2, taskCardAvatar, taskCardAvatar);
        x += taskCardAvatar + 6;
        const int wanted = metrics.width(Role::small, facts.assigneeName);
        // The upper bound is at least 1, because the width estimate never returns 0, so std::clamp
        // gets a valid range even for an empty name. A negative remainder becomes 0.
        const int nameWidth = std::clamp(lineRight - x, 0, wanted);
        // Below 16 px the name is dropped and the avatar stands alone; the invalid rectangle tells
        // paintCard to skip the text.
        if (nameWidth >= 16 && !facts.assigneeName.isEmpty()) {
            layout.assigneeName = QRect(x, firstLine, nameWidth, taskCardButton);
            x += nameWidth;
        }
    }
    // A wrapped footer starts the counters at the left edge of the second line. Otherwise they
    // follow whatever x has reached after the arrows, badge and assignee.
    int cx = layout.footerWraps ? left : x + (counters ? 8 : 0);
    if (facts.checklist.total > 0) {
        layout.checklist = QRect(cx, secondLine, counterWidth(checklistText), taskCardButton);
        cx += layout.checklist.width() + 8;
    }
    if (facts.comments > 0)
        layout.comments = QRect(cx, secondLine, counterWidth(commentsText), taskCardButton);

    layout.height = secondLine + taskCardButton + taskCardPadding - 4;
    return layout;
}

// Holds the metrics of one font at a time. Another font replaces the object with all its kept
// layouts, and references returned earlier dangle, so callers that alternate between fonts lose
// the benefit of the stores.
TaskCardMetrics& TaskCardPainter::metricsFor(const QFont& font) const
{
    // Compared as fonts, not by key: every card of a column asks, and a key is a string built anew.
    if (!m_metrics || font != m_metricsFont) {
        m_metrics = std::make_unique<TaskCardMetrics>(font);
        m_metricsFont = font;
    }
    return *m_metrics;
}

std::optional<TaskDueStatus> TaskCardPainter::dueStatusOf(const QJsonObject& card, bool done) const
{
    const ClinicClock& clock = readProvider(clinicClockProvider);
    // A day given through setToday takes precedence over the clock, which is asked only for the
    // time zone rules and when no valid day is set.
    const QDate today = m_today.isValid() ? m_today : clock.today();
    const QJsonValue stored = card.value(u"due_date");
    if (!stored.isString())
        return taskDueStatus(stored, done, today, clock);
    // Statuses are relative to today, so the first question on a new day empties both stores.
    if (today != m_dueDay) {
        m_dues.clear();
        m_doneDues.clear();
        m_dueDay = today;
    }
    // The same date can give another status on a finished task, so finished and open tasks keep
    // separate stores keyed by the stored text.
    QHash<QString, std::optional<TaskDueStatus>>& known = done ? m_doneDues : m_dues;
    const QString text = stored.toString();
    auto found = known.constFind(text);
    if (found == known.constEnd()) {
        // Dates, not cards: a few hundred at most stay between two days.
        if (known.size() > 1000)
            known.clear();
        found = known.insert(text, taskDueStatus(stored, done, today, clock));
    }
    return *found;
}

void TaskCardPainter::setShowWhatsApp(bool show)
{
    // The button raises the patient row to 32 px, so kept facts would give the wrong height.
    if (show != m_showWhatsApp)
        m_measured.clear();
    m_showWhatsApp = show;
}

void TaskCardPainter::setPipeOwnerId(std::optional<QString> ownerId)
{
    // The owner decides whether the assignee is shown, and through that whether the forwarder's
    // row exists.
    if (ownerId != m_pipeOwnerId)
        m_measured.clear();
    m_pipeOwnerId = std::move(ownerId);
}

void TaskCardPainter::setToday(QDate today)
{
    // Kept facts include the deadline's label and urgency, which feed the title's width and so the
    // height.
    if (today != m_today)
        m_measured.clear();
    m_today = today;
}

void TaskCardPainter::setPlaces(QHash<QString, TaskCardPlace> placesById)
{
    // The facts kept are of the same card objects, which a move leaves as they were.
    if (placesById != m_places)
        m_measured.clear();
    m_places = std::move(placesById);
}

// Without places, or for an id they do not hold, the card gets a default TaskCardPlace.
TaskCardPlace TaskCardPainter::placeOf(const QJsonObject& card) const
{
    if (m_places.isEmpty())
        return {};
    return m_places.value(taskRecordId(card));
}

// Keeps a card's facts by id together with the card they were read from, so an edited task with
// the same id is noticed by comparison. Width and font are not part of the check because facts do
// not depend on them, and resizing a column reuses them.
std::shared_ptr<const TaskCardPainter::Facts> TaskCardPainter::measuredFactsOf(const QJsonObject& card) const
{
    const QString id = jsonIdAsString(card.value(u"id")).value_or(QString());
    // Cards without an id would all share one entry, so they are read every time.
    if (id.isEmpty())
        return std::make_shared<const Facts>(factsOf(card));
    auto known = m_measured.constFind(id);
    // The same card object compares at once; a changed one is read again.
    if (known != m_measured.constEnd() && known->card == card)
        return known->facts;
    if (m_measured.size() > 5000)
        m_measured.clear();
    // Shared ownership lets a caller go on using the facts after the store is cleared or the entry
    // replaced.
    auto facts = std::make_shared<const Facts>(factsOf(card));
    m_measured.insert(id, { card, facts });
    return facts;
}

int TaskCardPainter::heightOf(const Facts& facts, int width, TaskCardMetrics& metrics) const
{
    // The heights of layoutOf without placing anything: more cards are measured than painted.
    using Role = TaskCardMetrics::Role;
    const int inner = std::max(40, width - 2 * taskCardPadding);
    const int smallHeight = metrics.height(Role::small);
    int y = taskCardPadding;
    int dueWidth = 0;
    int dueHeight = 0;
    if (facts.due) {
        const Role due = facts.accent ? Role::dueAccent : Role::dueMuted;
        dueWidth = metrics.width(due, facts.due->label) + 2;
        dueHeight = metrics.height(due);
    }
    const int titleWidth = std::max(20, inner - (facts.due ? dueWidth + 8 : 0));
    const int titleLines = taskCardTitleLineCount(metrics, facts.title, titleWidth);
    y += std::max(titleLines * metrics.height(Role::title), dueHeight);
    if (!facts.description.isEmpty())
        y += taskCardGap + (metrics.width(Role::small, facts.description) <= inner ? 1 : 2) * smallHeight;
    if (facts.patient)
        y += taskCardGap + (facts.patientWhatsApp ? taskCardWhatsApp : std::max(taskCardSmallIcon, smallHeight));
    if (!facts.forwardedBy.isEmpty())
        y += taskCardGap + std::max(taskCardSmallIcon, smallHeight);
    y += taskCardGap;
    const bool wraps = footerEstimate(facts) > inner;
    const int secondLine = wraps ? y + taskCardButton + taskCardGap : y;
    // With a 20 px title line and nothing else but the footer: 10 + 20 + 4 = 34, then 34 + 36 + 10
    // - 4 = 76. A wrapped footer adds 40.
    return secondLine + taskCardButton + taskCardPadding - 4;
}

// Sums fixed allowances for the footer, whatever the real texts measure. Two arrows, three
// actions, a badge and an assignee give 5 * 36 + 60 + 80 = 320, which wraps on a card with 220 px
// inside; three actions with both counters give 204 and stay on one line. layoutOf and heightOf
// both rely on it.
int TaskCardPainter::footerEstimate(const Facts& facts)
{
    const int actions = facts.hasOrigin ? 4 : 3;
    const int arrows = (facts.canMoveLeft ? 1 : 0) + (facts.canMoveRight ? 1 : 0);
    return taskCardButton * (arrows + actions) + (facts.priorityLabel.isEmpty() ? 0 : 60)
        + (facts.showAssignee ? 80 : 0) + (facts.checklist.total > 0 ? 56 : 0) + (facts.comments > 0 ? 40 : 0);
}

int TaskCardPainter::cardHeight(const QJsonObject& card, int width, const QFont& font) const
{
    const std::shared_ptr<const Facts> facts = measuredFactsOf(card);
    TaskCardMetrics& metrics = metricsFor(font);
    const int height = heightOf(*facts, width, metrics);
    // Checks in debug builds that the short height path agrees with the full placement. Release
    // builds do not evaluate it, so a mismatch there shows only as a card drawn taller or shorter
    // than its room.
    Q_ASSERT(height == layoutOf(*facts, width, metrics).height);
    return height;
}

bool TaskCardPainter::footerWraps(const QJsonObject& card, int width, const QFont& font) const
{
    return layoutOf(factsOf(card), width, metricsFor(font)).footerWraps;
}

// Paints from the back forwards: the card's shape, then its texts, icons and badges. The placement
// uses only the rectangle's width; the height is expected to be the one cardHeight gave for the
// same width and font.
void TaskCardPainter::paintCard(QPainter& painter, const QRect& rect, const QJsonObject& card,
    const BoardCardPaintState& state, const QFont& font) const
{
    using Role = TaskCardMetrics::Role;
    const AppColorsExt& colors = appColors();
    const Facts facts = factsOf(card);
    TaskCardMetrics& metrics = metricsFor(font);
    const Layout layout = layoutOf(facts, rect.width(), metrics);
    painter.setRenderHint(QPainter::Antialiasing);

    // Opaque shapes only (the tint is mixed into the surface): blending a whole card costs many times more.
    const QColor fill = blendColor(colors.surface, QColor(facts.fill.rgb()), facts.fill.alphaF());
    // Focus changes the border, which the kept images do not record, so a focused card is drawn
    // directly.
    if (state.onSurface && !state.focused) {
        const ShapeKey key { rect.size(), colors.surface.rgb(), fill.rgb(),
            facts.accent ? std::optional<QRgb>(facts.accent->rgb()) : std::nullopt,
            painter.device()->devicePixelRatioF() };
        painter.drawPixmap(rect.topLeft(), shapeOnSurface(key, fill, facts.accent));
    } else {
        paintShape(painter, QRectF(rect), fill, facts.accent, state.focused);
    }

    painter.setFont(metrics.font(Role::title));
    painter.setPen(colors.ink);
    // A title counted as one line is held to one, so a slight miss of the estimate ends in "…" and
    // does not spill into the row below. Longer titles pass the limit used for counting and find
    // the block already laid out.
    metrics.drawBlock(painter, layout.title, Role::title, facts.title, layout.titleLines == 1 ? 1 : taskCardTitleLines);
    if (facts.due) {
        painter.setPen(facts.accent.value_or(colors.inkMuted));
        drawCardLine(painter, metrics, layout.due, Qt::AlignRight, facts.accent ? Role::dueAccent : Role::dueMuted,
            facts.due->label);
    }
    const QFont& small = metrics.font(Role::small);
    if (!facts.description.isEmpty()) {
        painter.setFont(small);
        painter.setPen(colors.inkMuted);
        metrics.drawBlock(painter, layout.description, Role::small, facts.description, layout.descriptionLines);
    }
    // False for every part when the state carries no mouse position.
    const auto hovered = [&state](const QRect& part) { return state.mouse && part.contains(*state.mouse); };
    const auto roundHover = [&painter, &colors](const QRect& area) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(blendColor(colors.surface, colors.ink, 0.08));
        painter.drawEllipse(area);
    };
    if (facts.patient) {
        paintIcon(painter, layout.patientIcon, QStringLiteral("person"), colors.inkMuted, taskCardSmallIcon);
        // The name in the card's text colour over a line in the muted colour (the text's own underline would
        // take the text's colour); the line darkens under the mouse.
        painter.setFont(small);
        painter.setPen(colors.ink);
        const QFontMetricsF linkMetrics(small);
        const QString name
            = QFontMetrics(small).elidedText(facts.patientName, Qt::ElideRight, layout.patientName.width());
        drawBoardCardLine(painter, layout.patientName, name);
        const QRectF line = layout.patientName;
        // Finds where the vertically centred text has its baseline: in a 32 px row at 100, with
        // ascent 11 and descent 3, that is 100 + 9 + 11 = 120.
        const qreal baseline
            = line.top() + (line.height() - linkMetrics.ascent() - linkMetrics.descent()) / 2 + linkMetrics.ascent();
        // At least 1 px below the baseline, for fonts that report a smaller underline offset.
        const qreal under = baseline + std::max(1.0, linkMetrics.underlinePos());
        painter.setPen(QPen(hovered(layout.patientName) ? colors.ink : colors.inkMuted, 1));
        // Measured on the elided name, so the line ends where the visible text does.
        painter.drawLine(
            QPointF(line.left(), under), QPointF(line.left() + linkMetrics.horizontalAdvance(name), under));
        if (facts.patientWhatsApp) {
            if (hovered(layout.whatsApp))
                roundHover(layout.whatsApp);
            paintIcon(painter, layout.whatsApp, QStringLiteral("chat"), QColor(0xFF25D366), 18);
        }
    }
    if (!facts.forwardedBy.isEmpty()) {
        paintIcon(painter, QRect(layout.forwarder.topLeft(), QSize(taskCardSmallIcon, layout.forwarder.height())),
            QStringLiteral("undo"), colors.inkMuted, taskCardSmallIcon);
        painter.setFont(small);
        painter.setPen(colors.inkMuted);
        // Starts 18 px in, past the 14 px icon and its gap, and the name is elided to what
        // remains.
        const QRect text = layout.forwarder.adjusted(taskCardSmallIcon + 4, 0, 0, 0);
        drawCardLine(painter, metrics, text, Qt::AlignLeft, Role::small,
            QFontMetrics(small).elidedText(facts.forwardedBy, Qt::ElideRight, text.width()));
    }
    for (const Layout::Button& button : layout.buttons) {
        if (hovered(button.rect))
            roundHover(button.rect.adjusted(2, 2, -2, -2));
        paintIcon(painter, button.rect, button.icon, colors.inkMuted, taskCardButtonIcon);
    }
    // On the card's own image, the badge and the initials are copies of the same few drawn once on its fill.
    const qreal ratio = painter.device()->devicePixelRatioF();
    // Stamps need a whole pixel ratio: at 1.5 a badge 33 px wide would take 49.5 pixels, and a
    // copy could not match it exactly. On such screens, or off the card's own image, the badge and
    // avatar are drawn directly.
    const bool stamps = state.onSurface && ratio == std::floor(ratio);
    if (!facts.priorityLabel.isEmpty()) {
        const BadgeColors tone = badgeColors(facts.tone);
        // One function serves both ways of drawing. It must place everything by `area`, which
        // starts at 0,0 on a stamp and at the badge's position on the card.
        const auto badge = [&facts, &tone, &font](QPainter& on, const QRect& area) {
            badgePill::paint(on, area, facts.priorityLabel, tone, font);
        };
        if (stamps)
            paintStamp(
                painter, layout.badge, { facts.priorityLabel, fill.rgb(), tone.fill.rgba(), tone.text.rgba() }, badge);
        else
            badge(painter, layout.badge);
    }
    if (facts.showAssignee) {
        const auto avatar = [&facts](QPainter& on, const QRect& area) {
            paintAvatar(on, area, facts.assigneeName, facts.assigneeAvatar);
        };
        // A photo arrives later and is drawn over the initials: only the initials are kept.
        if (stamps && facts.assigneeAvatar.isEmpty())
            paintStamp(painter, layout.avatar,
                { facts.assigneeName, fill.rgb(), colors.sage50.rgba(), colors.sage800.rgba(), true }, avatar);
        else
            avatar(painter, layout.avatar);
        // Invalid when the layout found less than 16 px for the name or the name was empty.
        if (layout.assigneeName.isValid()) {
            painter.setFont(small);
            painter.setPen(colors.inkSoft);
            drawCardLine(painter, metrics, layout.assigneeName, Qt::AlignLeft, Role::small,
                QFontMetrics(small).elidedText(facts.assigneeName, Qt::ElideRight, layout.assigneeName.width()));
        }
    }
    // An invalid area means a count of zero, for which the layout set no rectangle. The text
    // starts 18 px in, matching the icon and gap that the counter's width includes.
    const auto paintCounter = [&](const QRect& area, const QString& icon, const QString& text) {
        if (!area.isValid())
            return;
        paintIcon(painter, QRect(area.left(), area.top(), taskCardSmallIcon, area.height()), icon, colors.inkMuted,
            taskCardSmallIcon);
        painter.setFont(small);
        painter.setPen(colors.inkMuted);
        drawCardLine(painter, metrics, area.adjusted(taskCardSmallIcon + 4, 0, 0, 0), Qt::AlignLeft, Role::small, text);
    };
    paintCounter(layout.checklist, QStringLiteral("checklist"),
        QStringLiteral("%1/%2").arg(facts.checklist.done).arg(facts.checklist.total));
    paintCounter(layout.comments, QStringLiteral("chat"), QString::number(facts.comments));
}

// Repeats the placement used for painting, so a click lands on what is drawn; it needs the same
// width and font, and a point in the card's coordinates. An empty result means the card itself,
// the same empty part that the menu's "Abrir" entry carries.
QString TaskCardPainter::partAt(const QJsonObject& card, const QSize& size, QPoint point, const QFont& font) const
{
    const Facts facts = factsOf(card);
    const Layout layout = layoutOf(facts, size.width(), metricsFor(font));
    for (const Layout::Button& button : layout.buttons) {
        if (button.rect.contains(point))
            return button.part;
    }
    if (facts.patientWhatsApp && layout.whatsApp.contains(point))
        return taskCardPart::whatsApp;
    // The name answers as a link only when the patient has an id to open.
    if (facts.patient && jsonIdAsString(facts.patient->value(u"id")) && layout.patientName.contains(point))
        return taskCardPart::patient;
    return {};
}

// These texts also label the menu's entries, so a change here shows in both places. An unknown or
// empty part has no tooltip.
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
    // The origin and the patient are named from the card's own data, with a fixed text when it has
    // none.
    if (part == taskCardPart::origin)
        return readText(readMap(card, u"origin"), u"label", QStringLiteral("Abrir origem"));
    if (part == taskCardPart::patient)
        return readText(readMap(card, u"patient"), u"full_name", QStringLiteral("Paciente"));
    return {};
}

QList<BoardCardMenuEntry> TaskCardPainter::menuEntries(const QJsonObject& card) const
{
    // The empty part stands for the card as a whole, as in partAt.
    QList<BoardCardMenuEntry> entries { { QString(), QStringLiteral("Abrir") } };
    // The patient line's link and WhatsApp button, for whoever reaches the card by keyboard.
    if (const std::optional<QJsonObject> patient = taskPatient(card);
        patient && jsonIdAsString(patient->value(u"id"))) {
        entries.append({ taskCardPart::patient, QStringLiteral("Abrir ficha") });
        if (m_showWhatsApp)
            entries.append({ taskCardPart::whatsApp, toolTipOf(card, taskCardPart::whatsApp) });
    }
    // The same place decides which arrows the layout draws, so the menu offers a move exactly when
    // the card shows its button.
    const TaskCardPlace place = placeOf(card);
    if (place.canMoveLeft)
        entries.append({ taskCardPart::moveLeft, toolTipOf(card, taskCardPart::moveLeft) });
    if (place.canMoveRight)
        entries.append({ taskCardPart::moveRight, toolTipOf(card, taskCardPart::moveRight) });
    if (taskOriginRoute(card))
        entries.append({ taskCardPart::origin, toolTipOf(card, taskCardPart::origin) });
    entries.append({ taskCardPart::forward, toolTipOf(card, taskCardPart::forward) });
    entries.append({ taskCardPart::remove, toolTipOf(card, taskCardPart::remove) });
    return entries;
}

} // namespace oravela
