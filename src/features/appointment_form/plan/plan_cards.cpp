/*
 * Builds the plan widgets of the appointment form: the card of a matched plan, the card of a full
 * plan with its session tiles, and the protocol schedule. Everything is a free function that reads
 * JSON records and a PlanCardState and returns a new widget owned by the given parent. No builder
 * changes the state: a press calls one of the PlanCardActions with a copy of the record, and the
 * widgets show only the state they were built from. buildPlanCard uses the tile and schedule
 * builders, and the small helpers at the top are shared by the cards.
 */
#include "features/appointment_form/plan/plan_cards.h"

#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/frequency_badge.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "features/appointment_form/plan/plan_widget_parts.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The style is bound to the object name because QLabel is a QFrame too: a plain QFrame rule would
// draw a border around each text inside the card. Renaming the card later would lose its border.
QFrame* planCardFrame(QWidget* parent, const QString& name, int radius = 8)
{
    auto* card = new QFrame(parent);
    card->setObjectName(name);
    card->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: %3px; }")
                            .arg(name, appColors().border.name())
                            .arg(radius));
    return card;
}

// Adds nothing without a frequency code. An empty label is passed as none, so the badge never
// receives an empty text as its label.
void addPlanFrequency(QLayout* row, const QJsonObject& record, QWidget* parent)
{
    const QString code = readText(record, u"frequency");
    if (code.isEmpty())
        return;
    const QString label = readText(record, u"frequency_label");
    row->addWidget(new FrequencyBadge(code, label.isEmpty() ? std::nullopt : std::optional(label), parent));
}

// A status without a label adds no badge, so callers can pass any status without testing it first.
void addPlanStatus(QLayout* row, const SessionStatus& status, QWidget* parent)
{
    if (status.label)
        addPlanBadge(row, { *status.label, status.tone }, parent, status.icon);
}

// Does not test for closed_at itself; both callers reach it only when the record has that key.
QString planClosedLine(const QJsonObject& plan, const ClinicClock& clock)
{
    return QStringLiteral("Fechado em ") + planDayText(clock, plan.value("closed_at"), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QWidget* buildPlanMatchCard(
    QWidget* parent, const QJsonObject& match, const PlanCardState& state, const PlanCardActions& actions)
{
    const AppColorsExt& colors = appColors();
    const ClinicClock& clock = state.day.clock;
    QFrame* card = planCardFrame(parent, QStringLiteral("planMatchCard"));
    auto* layout = new QHBoxLayout(card);
    auto* box = new QCheckBox(card);
    const std::optional<QString> planId = jsonIdAsString(match.value("treatment_plan_id"));
    // The planId test keeps a match without an id unchecked even when no plan is linked, as two
    // missing ids would otherwise compare equal. The box is set before toggled is connected, so
    // building the card does not run the action.
    box->setChecked(planId && state.link.planId == planId);
    box->setAccessibleName(readText(match, u"title", QStringLiteral("Plano")));
    // Action and match are captured by value, since the references passed in need not outlive this
    // call. With the card as context, the connection ends when the card is deleted.
    QObject::connect(box, &QCheckBox::toggled, card, [toggle = actions.toggleMatch, match] { toggle(match); });
    layout->addWidget(box, 0, Qt::AlignTop);
    auto* body = new QVBoxLayout;
    layout->addLayout(body, 1);
    QLayout* title = planWrapRow(card, body);
    title->addWidget(planText(readText(match, u"title", QStringLiteral("Plano")), card, {}, true));
    addPlanFrequency(title, match, card);
    addPlanStatus(title, planSessionStatus(match, state.day), card);
    const qint64 remaining = readInt(match, u"remaining");
    const qint64 total = readInt(match, u"total");
    if (const std::optional<PlanBadge> badge = planRemainingBadge(remaining, total))
        addPlanBadge(title, *badge, card);
    // A start label wins over the closing date, and a match with neither gets no line here.
    if (const std::optional<QString> start = planStartLabel(match, clock))
        body->addWidget(planText(*start, card, colors.inkMuted));
    else if (match.contains("closed_at"))
        body->addWidget(planText(planClosedLine(match, clock), card, colors.inkMuted));
    // A missing done count is derived: total 10 with 4 remaining gives 6.
    const qint64 done = readInt(match, u"done", total - remaining);
    body->addWidget(planProgressRow(planProgressFraction(done, total), planProgressText(done, total), card));
    QString next = readText(match, u"next_item_label", QStringLiteral("Serviço"));
    // Going through a variant prints the session number whether the record holds it as a number or
    // as text.
    if (match.contains("next_session_number"))
        next += QStringLiteral(" · próxima sessão: ") + match.value("next_session_number").toVariant().toString();
    body->addWidget(planText(next, card));
    const QString last = planDayText(clock, match.value("last_session_at"), QStringLiteral("dd/MM/yyyy"));
    body->addWidget(planText(
        last.isEmpty() ? QStringLiteral("Nenhuma sessão realizada ainda") : QStringLiteral("Última sessão em ") + last,
        card, colors.inkMuted));
    if (const std::optional<QString> unavailable = planUnavailableMessage(match, clock))
        body->addWidget(planText(*unavailable, card, colors.gold600));
    return card;
}

// The card works out the remaining sessions from the pending items, while the total comes from the
// plan record.
QWidget* buildPlanCard(
    QWidget* parent, const QJsonObject& plan, const PlanCardState& state, const PlanCardActions& actions)
{
    const AppColorsExt& colors = appColors();
    const JsonList items = pendingItemsOf(plan);
    const qint64 total = readInt(plan, u"total");
    // An item without its own count stands for one session: items with 3, 2 and no count give 6
    // remaining. With a total of 10 and no done value in the plan, the progress row below then
    // shows 4 done.
    qint64 remaining = 0;
    for (const QJsonObject& item : items)
        remaining += readInt(item, u"remaining", 1);
    const std::optional<QString> planId = jsonIdAsString(plan.value("id"));
    // A plan without an id can never be open, even though openSchedulePlanId may be empty as well.
    const bool open = planId && state.openSchedulePlanId == planId;
    QFrame* card = planCardFrame(parent, QStringLiteral("planCard"));
    auto* layout = new QVBoxLayout(card);
    // The whole header opens and closes the schedule, not only its arrow.
    auto* headerRow = new PressableWidget(card);
    headerRow->setObjectName(QStringLiteral("planCardHeader"));
    auto* header = new QHBoxLayout(headerRow);
    header->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(headerRow);
    auto* opener = new QToolButton(card);
    opener->setAutoRaise(true);
    // The arrow tells where the schedule appears. In the wide layout it opens beside the card, so
    // the arrow points left, doubled while open; in the narrow one it opens inside the card, so
    // the arrow points right when closed and down when open.
    if (open && state.wide)
        opener->setIcon(themedIcon(u"keyboard_double_arrow_left", colors.inkMuted));
    else
        opener->setIcon(appIcon(state.wide ? AppIconKind::chevronLeft
                : open                     ? AppIconKind::expandMore
                                           : AppIconKind::chevronRight,
            colors.inkMuted, 20));
    opener->setIconSize(QSize(20, 20));
    opener->setAccessibleName(QStringLiteral("Cronograma"));
    opener->setEnabled(planId.has_value());
    // Arrow and header share this one handler. The empty id it would hold for a plan without one
    // goes with both being disabled, so neither offers a schedule that cannot be looked up.
    const auto toggleSchedule = [toggle = actions.toggleSchedule, id = planId.value_or(QString())] { toggle(id); };
    QObject::connect(opener, &QToolButton::clicked, card, toggleSchedule);
    headerRow->setEnabled(planId.has_value());
    QObject::connect(headerRow, &PressableWidget::clicked, card, toggleSchedule);
    header->addWidget(opener);
    QLabel* planTitle = planText(readText(plan, u"title", QStringLiteral("Plano")), card, {}, true);
    planTitle->setWordWrap(false);
    header->addWidget(planTitle);
    if (const std::optional<PlanBadge> badge = planRemainingBadge(remaining, total))
        addPlanBadge(header, *badge, card);
    header->addStretch(1);
    const std::optional<QString> start = planStartLabel(plan, state.day.clock);
    // The cases are tried in order: schedule open at the side, start label, never closed, closed.
    // The closing date is therefore shown only when there is no start label.
    const QString hint = open && state.wide ? QStringLiteral("Cronograma aberto ao lado · toque para fechar")
        : start                             ? *start + QStringLiteral(" · toque para ver o cronograma")
        : !plan.contains("closed_at")
        ? QStringLiteral("Toque para ver o cronograma")
        : planClosedLine(plan, state.day.clock) + QStringLiteral(" · toque para ver o cronograma");
    QLabel* hintLabel = planText(hint, card, colors.inkMuted);
    hintLabel->setContentsMargins(28, 0, 0, 0);
    layout->addWidget(hintLabel);
    const qint64 done = readInt(plan, u"done", total - remaining);
    layout->addWidget(planProgressRow(planProgressFraction(done, total), planProgressText(done, total), card));
    // Offered only outside editing and while the plan still has open weeks; the handler passes on
    // the whole plan record, not just its id.
    if (!state.editing && planHasOpenWeeks(plan)) {
        QPushButton* whole = makeOutlinedButton(QStringLiteral("Agendar o plano todo"), card);
        whole->setIcon(themedIcon(u"event_repeat", colors.ink));
        whole->setIconSize(QSize(16, 16));
        QObject::connect(
            whole, &QPushButton::clicked, card, [schedule = actions.scheduleWholePlan, plan] { schedule(plan); });
        layout->addWidget(whole, 0, Qt::AlignLeft);
    }
    // In the wide layout the schedule stands beside the card, so building it here too would show
    // it twice.
    if (open && !state.wide)
        layout->addWidget(buildPlanScheduleTable(card, plan, state.day.clock));
    for (const QJsonObject& item : items)
        layout->addWidget(buildPlanItemTile(card, plan, item, state, actions));
    return card;
}

// One pending session as a pressable tile. The flags linked, scheduled and booked are settled
// first, because they decide the status, the badges and whether the tile can be pressed.
QWidget* buildPlanItemTile(QWidget* parent, const QJsonObject& plan, const QJsonObject& item,
    const PlanCardState& state, const PlanCardActions& actions)
{
    const AppColorsExt& colors = appColors();
    const QString id = jsonIdAsString(item.value("id")).value_or(QString());
    // An item counts as linked when it is the link's own session, one of its extra stock items, or
    // listed in activityItemIds. The test for an empty id keeps an item without one from matching
    // an empty entry there.
    const bool linked = !id.isEmpty()
        && (state.link.planItemId == id || state.link.isExtraStockItem(id) || state.activityItemIds.contains(id));
    // Linked wins over scheduled: a session that this appointment holds may carry an appointment
    // id too, and must stay enabled so it can be released.
    const bool scheduled = !linked && item.contains("scheduled_appointment_id");
    // booked_for is preferred over scheduled_for, and the choice goes by the key being present,
    // not by its value.
    const QJsonValue bookedValue = item.contains("booked_for") ? item.value("booked_for") : item.value("scheduled_for");
    const std::optional<QDateTime> booked = planClinicTime(state.day.clock, bookedValue);
    const qint64 quantity = readInt(item, u"sessions_quantity", 1);
    const qint64 consumed = readInt(item, u"consumed_sessions", 0);
    SessionStatus status = planSessionStatus(item, state.day, linked, scheduled);
    // Replaces only the shown status. The tile stays enabled unless the item is also scheduled,
    // because setEnabled looks at that flag alone.
    if (!linked && booked && bookedCoversSelectedDate(item, booked->date(), state.day.appointmentDay))
        status = { BadgeTone::info, QStringLiteral("event"), QStringLiteral("Indisponível") };

    // Pressing anywhere on the tile picks the session, like its box; a session booked elsewhere takes nothing.
    auto* tile = new PressableWidget(parent);
    tile->setObjectName(QStringLiteral("planItemTile"));
    tile->setEnabled(!scheduled);
    auto* layout = new QHBoxLayout(tile);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* icon = new QLabel(tile);
    icon->setObjectName(QStringLiteral("planItemStatusIcon"));
    icon->setProperty("icon", status.icon);
    icon->setPixmap(iconPixmap(status.icon, planToneColor(status.tone), 22));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* body = new QVBoxLayout;
    layout->addLayout(body, 1);
    QLayout* title = planWrapRow(tile, body);
    const QString label = readText(item, u"label", QStringLiteral("Atividade"));
    QLabel* labelText = planText(label, tile, {}, true);
    labelText->setWordWrap(false);
    title->addWidget(labelText);
    const QString mode = readText(item, u"item_mode", QStringLiteral("service"));
    // The tone follows item_mode while the text comes from mode_label; an unlisted mode falls to
    // sage, like a service.
    const BadgeTone modeTone = mode == u"type" || mode == u"type_subtype" ? BadgeTone::info
        : mode == u"stock"                                                ? BadgeTone::gold
                                                                          : BadgeTone::sage;
    addPlanBadge(title, { readText(item, u"mode_label", QStringLiteral("Serviço")), modeTone }, tile);
    // Either the badge or the plain progress text is shown, never both; the bar with its count
    // follows in both cases.
    const ItemProgress progress = planItemProgress(consumed, quantity);
    if (progress.badge)
        addPlanBadge(title, *progress.badge, tile, QStringLiteral("priority_high"));
    else
        title->addWidget(planText(progress.text, tile, colors.inkMuted));
    title->addWidget(planProgressRow(progress.fraction, progress.count, tile, 96, 6));
    addPlanFrequency(title, item, tile);
    if (booked && !linked)
        addPlanBadge(title, { QStringLiteral("Agendado ") + booked->toString(u"dd/MM HH:mm"), BadgeTone::info }, tile,
            QStringLiteral("event"));
    addPlanStatus(title, status, tile);
    if (!readArray(item, u"next_composition").isEmpty()) {
        // The edited composition belongs to the next session not yet booked, so consumed and
        // booked ones are skipped: 2 consumed and 1 booked out of 10 give "Sessão 4/10 editada".
        const qint64 session = consumed + readInt(item, u"booked_count", 0) + 1;
        addPlanBadge(title, { QStringLiteral("Sessão %1/%2 editada").arg(session).arg(quantity), BadgeTone::gold },
            tile, QStringLiteral("edit_note"));
    }
    const QString last = planDayText(state.day.clock, item.value("last_session_at"), QStringLiteral("dd/MM/yyyy"));
    body->addWidget(planText(
        last.isEmpty() ? QStringLiteral("Nenhuma sessão realizada ainda") : QStringLiteral("Última sessão em ") + last,
        tile, colors.inkMuted));
    auto* box = new QCheckBox(tile);
    // Must stay ahead of the toggled connection below, or drawing an already linked session would
    // apply it again.
    box->setChecked(linked);
    box->setAccessibleName(
        QStringLiteral("Sessão %1 · %2").arg(item.value("session_number").toVariant().toString(), label));
    box->setEnabled(!scheduled);
    // The handler ignores the new check state, so the action has to decide from its own data
    // whether to link or release. A press on the tile calls it directly instead of toggling the
    // box, which would run it through toggled.
    const auto applyItem = [apply = actions.applyItem, plan, item] { apply(plan, item); };
    QObject::connect(box, &QCheckBox::toggled, tile, applyItem);
    QObject::connect(tile, &PressableWidget::clicked, tile, applyItem);
    layout->addWidget(box, 0, Qt::AlignTop);
    return tile;
}

// Lists the protocol's weeks under month headings. A plan without a schedule gets an explaining
// line in the same frame, so the caller always has a widget to add.
QWidget* buildPlanScheduleTable(QWidget* parent, const QJsonObject& plan, const ClinicClock& clock)
{
    const AppColorsExt& colors = appColors();
    QFrame* box = planCardFrame(parent, QStringLiteral("planScheduleTable"), 6);
    auto* layout = new QVBoxLayout(box);
    const JsonList weeks = readList(plan, u"schedule");
    if (weeks.isEmpty()) {
        layout->addWidget(
            planText(QStringLiteral("Este plano não tem protocolo montado — as sessões seguem a frequência vendida."),
                box, colors.inkMuted));
        return box;
    }
    layout->addWidget(planText(QStringLiteral("Cronograma do protocolo"), box, {}, true));
    // The whole week list is read again for each month, so weeks of one month need not stand
    // together; within a month they keep the order of the record.
    for (const int month : scheduleMonths(weeks)) {
        layout->addWidget(planText(QStringLiteral("%1º mês").arg(month), box, {}, true));
        for (const QJsonObject& week : weeks) {
            if (scheduleWeekMonth(week) != month)
                continue;
            const QString status = readText(week, u"status", QStringLiteral("planned"));
            // A missing status is read as planned, and an unknown one also ends as "Previsto", so
            // each week gets a badge.
            const PlanBadge badge = status == u"done" ? PlanBadge { QStringLiteral("Realizado"), BadgeTone::success }
                : status == u"scheduled"              ? PlanBadge { QStringLiteral("Agendado"), BadgeTone::info }
                : status == u"late"                   ? PlanBadge { QStringLiteral("Atrasado"), BadgeTone::danger }
                                                      : PlanBadge { QStringLiteral("Previsto"), BadgeTone::neutral };
            auto* row = new QHBoxLayout;
            layout->addLayout(row);
            QLabel* weekLabel
                = planText(QStringLiteral("Semana ") + week.value("week").toVariant().toString(), box, colors.inkMuted);
            // Each week is a separate row layout, so nothing lines the columns up by itself. The
            // fixed widths of week, date and badge do that, and the activity takes the space left.
            weekLabel->setFixedWidth(72);
            row->addWidget(weekLabel);
            auto* activity = new ElidedLabel(readText(week, u"label", QStringLiteral("Atividade")), box);
            activity->setObjectName(QStringLiteral("planScheduleActivity"));
            activity->setMaxLines(2);
            row->addWidget(activity, 1);
            // The badges keep their words; the activity gives up its room first.
            if (week.value("composition_edited").toBool()) {
                addPlanBadge(row, { QStringLiteral("Editada"), BadgeTone::gold }, box, QStringLiteral("edit_note"))
                    ->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            }
            // The real date is used when the record has one, otherwise the expected one. Only done
            // and scheduled weeks use the full ink; late and planned ones stay muted, as their day
            // is not settled.
            const QJsonValue dateValue = week.contains("date") ? week.value("date") : week.value("expected_at");
            const bool firm = status == u"done" || status == u"scheduled";
            QLabel* date = planText(
                planDayText(clock, dateValue, QStringLiteral("dd/MM")), box, firm ? colors.ink : colors.inkMuted);
            date->setFixedWidth(52);
            date->setAlignment(Qt::AlignRight);
            row->addWidget(date);
            auto* badgeBox = new QHBoxLayout;
            badgeBox->setContentsMargins(0, 0, 0, 0);
            badgeBox->addStretch(1);
            addPlanBadge(badgeBox, badge, box);
            // The holder gives the badge column its width, while the stretch before the badge
            // pushes it to the right edge. setLayout also makes the holder the badge's parent in
            // place of box.
            auto* badgeHolder = new QWidget(box);
            badgeHolder->setLayout(badgeBox);
            badgeHolder->setFixedWidth(96);
            row->addWidget(badgeHolder);
        }
    }
    return box;
}

} // namespace oravela
