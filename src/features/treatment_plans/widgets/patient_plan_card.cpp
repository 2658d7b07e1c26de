/*
 * Turns one plan's JSON into a finished card. buildPatientPlanCard stacks the title block,
 * timeline, budget line, buttons and summary from top to bottom, leaving out a part the plan has
 * nothing for. The plan supplies the facts, the look supplies rights and layout, and the actions
 * are the callbacks that clicks run. The helpers return widgets without a parent, which the
 * layouts adopt, so a widget that is built must also be added. Nothing here updates a card
 * afterwards: a changed plan or look shows only in a newly built card.
 */
#include "features/treatment_plans/widgets/patient_plan_card.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"
#include "features/treatment_plans/utils/plan_schedule.h"
#include "features/treatment_plans/utils/treatment_plan_labels.h"
#include "features/treatment_plans/widgets/plan_widget_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// One line of the small muted text, cut with "…" when it does not fit.
ElidedLabel* smallLine(const QString& text, const QString& name, const QColor& color = appColors().inkMuted)
{
    auto* line = new ElidedLabel(text);
    line->setObjectName(name);
    line->setColor(color);
    line->setFont(scaledFont(line->font(), 0.9));
    return line;
}

// Keeps only the text entries: ["Massagem", 3, null] gives one name. A missing or non-array field
// reads as an empty array, so such a plan shows no warning.
QStringList adriftServices(const QJsonObject& plan)
{
    QStringList names;
    for (const QJsonValue& name : plan.value(u"adrift_services").toArray()) {
        if (name.isString())
            names.append(name.toString());
    }
    return names;
}

AppIconButton* iconButton(const QString& icon, const QString& tooltip, const QString& name, std::function<void()> run)
{
    auto* button = new AppIconButton(AppIconKind::description, tooltip, nullptr, 20, 32);
    button->setIconName(icon);
    button->setObjectName(name);
    // An empty callback stays unconnected, since calling an empty std::function throws. The button
    // is then drawn but a click does nothing. With the button as context, the connection ends with
    // it.
    if (run)
        QObject::connect(button, &AppIconButton::clicked, button, std::move(run));
    return button;
}

// The labelled counterpart of iconButton, with the same rule for an empty callback.
QPushButton* actionButton(
    const QString& label, const QString& icon, bool filled, const QString& name, std::function<void()> run)
{
    QPushButton* button = makePlanIconButton(label, icon, filled);
    button->setObjectName(name);
    if (run)
        QObject::connect(button, &QPushButton::clicked, button, std::move(run));
    return button;
}

// The list order is the order on screen: warning, approval, progress, status, then the icon
// buttons. The caller has to put every part into a layout, as none has a parent yet.
QList<QWidget*> badgesAndButtons(
    const QJsonObject& plan, const PatientPlanCardLook& look, const PatientPlanCardActions& actions)
{
    const AppColorsExt& colors = appColors();
    QList<QWidget*> parts;
    if (const QStringList adrift = adriftServices(plan); !adrift.isEmpty()) {
        auto* warning = new QLabel;
        warning->setObjectName(QStringLiteral("planCardAdrift"));
        warning->setPixmap(themedIcon(u"warning_amber", colors.gold700).pixmap(22, 22));
        // The label holds only a picture, so this name is what a screen reader has to announce.
        warning->setAccessibleName(QStringLiteral("Paciente à deriva"));
        // Names from the service, as written: tooltips draw plain text.
        warning->setToolTip(
            QStringLiteral("Paciente à deriva: sobrou sessão e nada agendado em ") + adrift.join(QStringLiteral(", ")));
        parts.append(warning);
    }
    if (planAwaitingApproval(plan))
        parts.append(new AppBadge(QStringLiteral("Aguardando aprovação"), BadgeTone::gold));
    // Only "%1" is a place marker here; the last "%" has no digit after it and stays, so 40 gives
    // "40%".
    parts.append(new AppBadge(QStringLiteral("%1%").arg(readInt(plan, u"progress_percent")), BadgeTone::neutral));
    // Stays optional so that a missing status reaches planStatusLabel as missing. An empty
    // optional never equals "draft", so the badge is then neutral.
    const std::optional<QString> status = readOptionalText(plan, u"status");
    auto* statusBadge
        = new AppBadge(planStatusLabel(status), status == u"draft" ? BadgeTone::gold : BadgeTone::neutral);
    statusBadge->setObjectName(QStringLiteral("planCardStatus"));
    parts.append(statusBadge);
    if (planHasSchedule(plan))
        parts.append(iconButton(QStringLiteral("event_note"), QStringLiteral("Baixar cronograma (PDF)"),
            QStringLiteral("planCardSchedulePdf"), actions.schedulePdf));
    parts.append(
        iconButton(QStringLiteral("notifications"), QStringLiteral("Notificar: cria uma tarefa sobre este plano"),
            QStringLiteral("planCardNotify"), actions.notify));
    // Icon and tooltip tell what the next click will do, taken from the look at build time. The
    // click itself changes neither; the callback's owner has to build the card again with
    // summaryOpen flipped.
    parts.append(iconButton(look.summaryOpen ? QStringLiteral("unfold_less") : QStringLiteral("unfold_more"),
        look.summaryOpen ? QStringLiteral("Fechar resumo") : QStringLiteral("Ver resumo"),
        QStringLiteral("planCardSummary"), actions.toggleSummary));
    return parts;
}

// Builds the "more" button, whose menu is created anew on each click and reports the chosen
// entry's value through actions.menu.
QWidget* menuButton(const QJsonObject& plan, const PatientPlanCardLook& look, const PatientPlanCardActions& actions)
{
    auto* more
        = iconButton(QStringLiteral("more_vert"), QStringLiteral("Mais ações"), QStringLiteral("planCardMenu"), {});
    more->setEnabled(!look.menusLocked);
    // Worked out once, when the card is built, and copied into the click handler. The menu
    // therefore offers what the plan and rights allowed then, and needs no reference to the plan
    // later.
    const QList<std::pair<QString, QString>> entries = planCardMenuEntries(plan, look.rights);
    QObject::connect(more, &AppIconButton::clicked, more, [more, entries, run = actions.menu] {
        auto* menu = new QMenu(more);
        // Each click makes a new menu, so a closed one must delete itself or they would pile up
        // under the button until the card goes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const auto& [value, label] : entries)
            menu->addAction(label, more, [run, value] { run(value); });
        // popup returns at once instead of waiting for a choice, which is why the menu lives on
        // the heap. The point (0, height) is the button's lower left corner, so the menu opens
        // right below it.
        menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    });
    return more;
}

// Lays out the same parts in one of two ways: all in one row, or title and menu on top with
// subtitle and badges beneath.
QWidget* titleBlock(const QJsonObject& plan, const PatientPlanCardLook& look, const PatientPlanCardActions& actions)
{
    const AppColorsExt& colors = appColors();
    auto* block = new QWidget;
    auto* title = new ElidedLabel(readText(plan, u"title"));
    title->setObjectName(QStringLiteral("planCardTitle"));
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    // An expired plan's title takes the muted ink of the small lines, so it recedes beside the
    // current plans.
    title->setColor(readText(plan, u"status") == u"expired" ? colors.inkMuted : colors.ink);
    const QString subtitleText = planCardSubtitle(plan);
    // Null stands for "no subtitle". Both layouts below test it, and the one-row layout also lets
    // the title stretch in its place.
    ElidedLabel* subtitle
        = subtitleText.isEmpty() ? nullptr : smallLine(subtitleText, QStringLiteral("planCardSubtitle"));
    auto* badges = new QWidget;
    auto* flow = new FlowLayout(badges, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* part : badgesAndButtons(plan, look, actions))
        flow->addWidget(part);
    if (look.oneRow) {
        auto* row = new QHBoxLayout(block);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        // The title, its line and the badges each take their own width where they fit; the line takes the rest.
        row->addWidget(title, subtitle ? 0 : 1);
        if (subtitle)
            row->addWidget(subtitle, 1);
        row->addWidget(badges, 0);
        // Aligned to the top so the menu stays in the corner when wrapped badges make the row
        // taller.
        row->addWidget(menuButton(plan, look, actions), 0, Qt::AlignTop);
        return block;
    }
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Has no parent until addLayout below hands it to the column; only then do the title and the
    // menu button become children of the block.
    auto* top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(menuButton(plan, look, actions), 0, Qt::AlignTop);
    column->addLayout(top);
    if (subtitle)
        column->addWidget(subtitle);
    column->addWidget(badges);
    return block;
}

// Returns null when there is neither a timeline text nor a delay, so the caller adds no empty
// line. A late plan without a text still gets its badge.
QWidget* timelineLine(const QJsonObject& plan)
{
    const QString text = planTimeline(plan);
    // Only the JSON boolean true counts as late; a missing field, 1 or "true" does not.
    const bool late = plan.value(u"late") == QJsonValue(true);
    if (text.isEmpty() && !late)
        return nullptr;
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    if (!text.isEmpty())
        row->addWidget(smallLine(text, QStringLiteral("planCardTimeline"), appColors().inkSoft));
    if (late)
        row->addWidget(new AppBadge(QStringLiteral("Atrasado"), BadgeTone::danger));
    row->addStretch(1);
    return line;
}

// The budget's name decides: without one the result is null, even if the budget carries a status.
QWidget* budgetLine(const QJsonObject& plan)
{
    const QJsonObject budget = readMap(plan, u"budget");
    const QString name = readText(budget, u"budget_name");
    if (name.isEmpty())
        return nullptr;
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("planCardBudget"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(line);
    icon->setPixmap(themedIcon(u"receipt", appColors().inkMuted).pixmap(16, 16));
    row->addWidget(icon);
    row->addWidget(smallLine(name, QStringLiteral("planCardBudgetName")));
    const std::optional<QString> status = readOptionalText(budget, u"status");
    row->addWidget(new AppBadge(planBudgetStatusLabel(status), planBudgetStatusTone(status)));
    row->addStretch(1);
    return line;
}

QList<QWidget*> cardButtons(
    const QJsonObject& plan, const PatientPlanCardLook& look, const PatientPlanCardActions& actions)
{
    QList<QWidget*> buttons;
    if (readText(plan, u"status") == u"draft" && look.rights.update)
        buttons.append(actionButton(QStringLiteral("Continuar"), QStringLiteral("edit"), true,
            QStringLiteral("planCardContinue"), actions.edit));
    if (planCanScheduleWhole(plan))
        buttons.append(actionButton(QStringLiteral("Agendar o plano todo"), QStringLiteral("event_repeat"), false,
            QStringLiteral("planCardScheduleWhole"), actions.scheduleWhole));
    // Decided by whoever fills the look; the plan itself is not consulted here.
    if (look.mayBookSessions)
        buttons.append(actionButton(QStringLiteral("Agendar sessões"), QStringLiteral("event_available"), false,
            QStringLiteral("planCardBookSessions"), actions.bookSessions));
    // Both are needed: the plan must be waiting and the user must hold the right. Without the
    // right, the card still shows the waiting badge in its title block.
    if (planAwaitingApproval(plan) && look.rights.approve) {
        QPushButton* approve = actionButton(QStringLiteral("Aprovar"), QStringLiteral("verified"), true,
            QStringLiteral("planCardApprove"), actions.approve);
        // Visible but disabled while this plan's request runs, so the approval cannot be asked for
        // twice from this card.
        approve->setEnabled(!look.busy);
        buttons.append(approve);
    }
    if (planHoldsStockItems(plan)) {
        auto* soon = new AppBadge(
            QStringLiteral("Receitas · Em breve"), BadgeTone::gold, themedIcon(u"medication", appColors().gold700));
        soon->setObjectName(QStringLiteral("planCardPrescriptionsSoon"));
        buttons.append(soon);
    }
    return buttons;
}

// Wide cards wrap the buttons onto further lines; compact ones keep a single line inside a
// sideways scroller. The caller must add the returned widget, which in the compact case is the
// scroller around the row.
QWidget* buttonsRow(const QList<QWidget*>& buttons, bool compact)
{
    auto* row = new QWidget;
    if (compact) {
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        for (QWidget* button : buttons)
            line->addWidget(button);
        // Takes up the spare width, so a few buttons keep their size at the left.
        line->addStretch(1);
        auto* scroll = new HorizontalDragScrollView;
        scroll->setContent(row);
        return scroll;
    }
    auto* flow = new FlowLayout(row, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* button : buttons)
        flow->addWidget(button);
    return row;
}

} // namespace

// The summary may be null; otherwise it goes into the card's layout and belongs to the card from
// then on, so one summary widget cannot serve two cards.
AppSurfaceCard* buildPatientPlanCard(
    const QJsonObject& plan, const PatientPlanCardLook& look, const PatientPlanCardActions& actions, QWidget* summary)
{
    auto* card = new AppSurfaceCard;
    card->setObjectName(QStringLiteral("patientPlanCard"));
    // Ties the widget to its plan for code that looks cards up. An id that cannot be read leaves
    // an empty string, so the property always exists.
    card->setProperty("planId", jsonIdAsString(plan.value(u"id")).value_or(QString()));
    card->setTappable(true);
    // Its "Ver resumo" button is the keyboard's way to the summary.
    card->setFocusPolicy(Qt::NoFocus);
    if (look.focused) {
        card->setBorderColor(appColors().sage600);
        card->setBorderWidth(2);
    }
    // The same callback serves the summary button and the card's surface, so both ways of toggling
    // stay in step. Without it the surface does nothing.
    if (actions.toggleSummary)
        QObject::connect(card, &AppSurfaceCard::clicked, card, actions.toggleSummary);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(titleBlock(plan, look, actions));
    if (QWidget* timeline = timelineLine(plan))
        column->addWidget(timeline);
    if (QWidget* budget = budgetLine(plan))
        column->addWidget(budget);
    // An empty list is tested first, as an empty row would still take the column's spacing.
    if (const QList<QWidget*> buttons = cardButtons(plan, look, actions); !buttons.isEmpty())
        column->addWidget(buttonsRow(buttons, look.compact));
    if (summary) {
        column->addWidget(new DividerLine);
        // Clicks inside the summary are its own, not the card's toggle.
        summary->setAttribute(Qt::WA_NoMousePropagation);
        column->addWidget(summary);
    }
    card->setContent(content);
    return card;
}

} // namespace oravela
