/*
 * Builds one budget's card from its JSON: a name block, a status badge, a strip of action buttons
 * and the body from buildBudgetBody, laid out for a narrow or a wide window. The budget's status
 * and the options together pick the buttons, and the handlers hold their own copies of the budget
 * and of the callback they run. Nothing here updates a card once it is built, so a changed budget
 * or a new busy state needs another call to buildBudgetCard.
 */
#include "features/budgets/widgets/budget_card.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/budgets/models/budget_record.h"
#include "features/budgets/models/budget_views.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A budget created on 5 March 2024 by Ana gets the byline "Criado em 05/03/2024 · Ana". Without a
// creator name the line ends at the date; without a readable created_at there is no byline, even
// when the creator is known.
QWidget* nameBlock(const QJsonObject& budget)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(readText(budget, u"budget_name"));
    name->setObjectName(QStringLiteral("budgetName"));
    // QLabel guesses the format by default, so a name that looks like HTML would be rendered as
    // markup; plain text shows it as typed.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    name->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(name);
    if (const std::optional<QDateTime> created = serviceClinicTime(budget.value(u"created_at"))) {
        QString line = QStringLiteral("Criado em ") + created->toString(QStringLiteral("dd/MM/yyyy"));
        const QString author = readText(readMap(budget, u"creator"), u"name");
        if (!author.isEmpty())
            line += QStringLiteral(" · ") + author;
        auto* byline = new QLabel(line);
        byline->setTextFormat(Qt::PlainText);
        byline->setObjectName(QStringLiteral("budgetByline"));
        byline->setProperty("textRole", QStringLiteral("muted"));
        column->addWidget(byline);
    }
    // The lines stay together at the top when the actions beside them wrap onto a second row.
    column->addStretch(1);
    return block;
}

// Captures `run` and `budget` by value because both arrive as references that may be gone by the
// time of the click. `run` must hold a function: calling an empty std::function throws.
QPushButton* actionButton(QPushButton* button, const QJsonObject& budget, const BudgetCardActions::Action& run)
{
    QObject::connect(button, &QPushButton::clicked, button, [run, budget] { run(budget); });
    return button;
}

// The list's order is the order in which the card adds the controls to its flow. A pending budget
// gives Aprovar, Ver, Editar, Histórico and Mais, with Excluir before Mais when deleting is
// allowed.
QList<QWidget*> actionStrip(
    const QJsonObject& budget, const BudgetCardOptions& options, const BudgetCardActions& actions)
{
    const QString status = budgetStatus(budget);
    const bool running = status == u"approved" || status == u"in_progress";
    // A narrow window shows the label alone; a wider one the icon before it.
    const auto plain = [&options](const QString& label, const QString& icon) {
        if (options.narrow)
            return makeTextButton(label);
        QPushButton* button = makeOutlinedButton(label);
        button->setIcon(themedIcon(icon, appColors().ink));
        return button;
    };
    QList<QWidget*> strip;
    if (status == u"pending")
        strip.append(actionButton(makeFilledButton(QStringLiteral("Aprovar")), budget, actions.approve));
    // Needs a running budget, visible prices, the caller's permission and at least one open cent:
    // 1 cent still offers the button, 0 does not.
    if (running && budgetOpenCents(budget) >= 1 && !pricesHidden(budget) && options.mayReceive)
        strip.append(actionButton(makeTonalButton(QStringLiteral("Receber")), budget, actions.receive));
    strip.append(actionButton(plain(QStringLiteral("Ver"), QStringLiteral("visibility")), budget, actions.view));
    strip.append(actionButton(plain(QStringLiteral("Editar"), QStringLiteral("edit")), budget, actions.edit));
    strip.append(actionButton(plain(QStringLiteral("Histórico"), QStringLiteral("history")), budget, actions.history));
    if (running)
        strip.append(actionButton(plain(QStringLiteral("Cancelar"), QStringLiteral("cancel")), budget, actions.cancel));
    if (options.mayDelete && budgetStatusAllowsDelete(status)) {
        auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir"), nullptr, 18, 32);
        remove->setIconName(QStringLiteral("delete"));
        remove->setIconColor(appColors().danger);
        remove->setObjectName(QStringLiteral("budgetDelete"));
        QObject::connect(remove, &AppIconButton::clicked, remove, [run = actions.remove, budget] { run(budget); });
        strip.append(remove);
    }
    // A paid budget gets this menu although it is not running, so it has neither Receber nor
    // Cancelar. The menu holds one entry: sending for acceptance while pending, the follow-up plan
    // otherwise.
    if (status == u"pending" || running || status == u"paid") {
        QPushButton* more = makeTextButton(QStringLiteral("Mais"));
        more->setObjectName(QStringLiteral("budgetMenu"));
        const bool pending = status == u"pending";
        const BudgetCardActions::Action run = pending ? actions.sendForAcceptance : actions.generatePlan;
        // popup() returns at once, so the menu has to outlive this handler: it is made anew for
        // each click and deletes itself on closing.
        QObject::connect(more, &QPushButton::clicked, more, [more, run, budget, pending] {
            auto* menu = new QMenu(more);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->addAction(
                pending ? QStringLiteral("Enviar para aceite") : QStringLiteral("Gerar plano de acompanhamento"), more,
                [run, budget] { run(budget); });
            menu->popup(more->mapToGlobal(QPoint(0, more->height())));
        });
        strip.append(more);
    }
    // Comes after the last append so that busy also covers the controls added conditionally,
    // including the ones that only view.
    for (QWidget* control : strip)
        control->setEnabled(!options.busy);
    return strip;
}

} // namespace

QWidget* buildBudgetCard(const QJsonObject& budget, const BudgetCardOptions& options, const BudgetCardActions& actions)
{
    auto* card = new AppSurfaceCard;
    card->setObjectName(QStringLiteral("budgetCard"));
    // An id that cannot be read leaves an empty string here, not an unset property.
    card->setProperty("budgetId", jsonIdAsString(budget.value(u"id")).value_or(QString()));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->addWidget(nameBlock(budget), 1);
    const QString status = budgetStatus(budget);
    auto* badge = new StatusBadge(budgetDisplayStatusLabel(budget), budgetStatusTone(status));
    badge->setObjectName(QStringLiteral("budgetStatusBadge"));
    auto* strip = new QWidget;
    auto* flow = new FlowLayout(strip);
    flow->setContentsMargins(0, 0, 0, 0);
    // In a wide window the badge is the first piece of the flow and wraps along with the buttons;
    // in a narrow one it stays beside the name and the strip gets a row of its own below.
    if (!options.narrow)
        flow->addWidget(badge);
    for (QWidget* control : actionStrip(budget, options, actions))
        flow->addWidget(control);
    if (options.narrow) {
        top->addWidget(badge, 0, Qt::AlignTop);
        column->addLayout(top);
        column->addWidget(strip);
    } else {
        // The same stretch as the name block's, so the two share the row's width evenly as far as
        // their minimum sizes allow.
        top->addWidget(strip, 1, Qt::AlignTop);
        column->addLayout(top);
    }
    column->addWidget(buildBudgetBody(budget, actions.body, options.narrow));
    card->setContent(content);
    return card;
}

} // namespace oravela
