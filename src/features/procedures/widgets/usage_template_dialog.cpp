/*
 * Lets the user pick one usage template in a modal dialog and hands it back as its whole JSON
 * object. The awaiting function at the end starts the dialog; a builder lays out one tappable card
 * per template. A click on a card closes the dialog with that template, while "Fechar" rejects it,
 * and the awaiting function turns that answer into an optional. Nothing is kept between calls.
 */
#include "features/procedures/widgets/usage_template_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Joins the item names in their stored order, such as "Soro, Equipo, Jelco"; a template whose
// "items" is missing or not an array gives an empty text.
QString usageTemplateItemNames(const QJsonObject& usageTemplate)
{
    QStringList names;
    for (const QJsonValue& item : usageTemplate.value(u"items").toArray())
        names.append(item.toObject().value(u"name").toString());
    return names.join(QStringLiteral(", "));
}

QWidget* usageTemplateEntry(AppDialog* dialog, const QJsonObject& usageTemplate, QWidget* parent)
{
    auto* card = new AppSurfaceCard(parent);
    card->setObjectName(QStringLiteral("usageTemplateEntry"));
    card->setTappable(true);
    card->setAccessibleName(usageTemplate.value(u"name").toString());
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(content);
    icon->setPixmap(iconPixmap(u"checklist", appColors().sage600, 22));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeWrappedLabel(usageTemplate.value(u"name").toString(), content));
    auto* items = new ElidedLabel(usageTemplateItemNames(usageTemplate), content);
    items->setMaxLines(2);
    items->setColor(appColors().inkMuted);
    texts->addWidget(items);
    row->addLayout(texts, 1);
    card->setContent(content);
    // The template is captured by value, so the card can still answer with it once the list it was
    // read from is gone.
    QObject::connect(card, &AppSurfaceCard::clicked, dialog,
        [dialog, usageTemplate] { dialog->closeWith(QVariant::fromValue(usageTemplate)); });
    return card;
}

AppDialog* usageTemplateDialog(QWidget* context, const JsonList& templates)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("usageTemplateDialog"));
    dialog->setWindowTitle(QStringLiteral("Usar modelo de uso"));
    dialog->resize(int(DialogMetrics::dialogWidth(context, 420)), 420);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 20);
    column->addWidget(new AppDialogTitle(QStringLiteral("Usar modelo de uso"), dialog));
    auto* list = new QWidget;
    auto* entries = new QVBoxLayout(list);
    entries->setContentsMargins(0, 0, 0, 0);
    // With no templates the loop below adds nothing, so this notice is all the list shows.
    if (templates.isEmpty()) {
        entries->addWidget(makeWrappedLabel(QStringLiteral("Nenhum modelo disponível. Crie em Estoque › Modelos de uso "
                                                           "(ex.: Venoso com soro, equipo e jelco)."),
            list, "muted"));
    }
    for (const QJsonObject& usageTemplate : templates)
        entries->addWidget(usageTemplateEntry(dialog, usageTemplate, list));
    // Takes up the spare height, so that a few cards stay together at the top instead of spreading
    // out.
    entries->addStretch(1);
    auto* scroll = new QScrollArea(dialog);
    // The list follows the viewport's width, and with the horizontal bar off long names wrap or
    // are cut rather than scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    auto* close = makeTextButton(QStringLiteral("Fechar"), dialog);
    QObject::connect(close, &QPushButton::clicked, dialog, &AppDialog::reject);
    column->addWidget(new DialogActions({ close }, dialog));
    return dialog;
}

} // namespace

// The list is taken by value because the coroutine outlives the call that starts it.
QCoro::Task<std::optional<QJsonObject>> pickUsageTemplate(QWidget* context, JsonList templates)
{
    auto dialog = runAppDialog(usageTemplateDialog(context, templates), usageTemplateDialogKey);
    const std::optional<QVariant> answer = co_await std::move(dialog);
    // No answer and an answer that holds no JSON object both come back as no choice, so callers
    // have one case to handle.
    if (!answer || !answer->canConvert<QJsonObject>())
        co_return std::nullopt;
    co_return answer->toJsonObject();
}

} // namespace oravela
