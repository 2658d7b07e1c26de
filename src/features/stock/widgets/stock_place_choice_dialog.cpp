/*
 * Shows candidate places as cards and closes with the id of the one pressed; chooseStockPlace runs
 * the dialog and returns that id. An unanswered dialog and an empty id both come back as nullopt,
 * so a caller that receives a value has a non-empty id.
 */
#include "features/stock/widgets/stock_place_choice_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

StockPlaceChoiceDialog::StockPlaceChoiceDialog(QWidget* context, const QString& text, JsonList candidates)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("stockPlaceChoiceDialog"));
    resize(int(DialogMetrics::dialogWidth(context, 420)), 420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    auto* title = new AppDialogTitle(QStringLiteral("Para onde vão os itens?"), this);
    title->setCloseAction([this] { reject(); });
    column->addWidget(title);
    auto* label = new QLabel(text, this);
    // The caller's sentence can contain a place's name, as in StockPlacesDialog::remove, and a
    // name must not be read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    column->addWidget(label);
    RecordCardContent content;
    content.icon = [](const QJsonObject&) { return QStringLiteral("place"); };
    content.title = [](const QJsonObject& place) { return readText(place, u"name"); };
    m_list = new DataCardList(content, this);
    m_list->setObjectName(QStringLiteral("stockPlaceChoices"));
    m_list->setRecords(std::move(candidates));
    // A press on a card is the choice itself, with no confirming button. A record without a
    // readable id closes with an empty string.
    connect(m_list, &DataCardList::cardActivated, this,
        [this](const QJsonObject& place) { closeWith(jsonIdAsString(place.value(u"id")).value_or(QString())); });
    column->addWidget(m_list, 1);
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(new DialogActions({ cancel }, this));
}

QCoro::Task<std::optional<QString>> chooseStockPlace(QWidget* context, QString text, JsonList candidates)
{
    const std::optional<QVariant> answer = co_await runAppDialog(
        new StockPlaceChoiceDialog(context, text, std::move(candidates)), StockPlaceChoiceDialog::dialogKey);
    // Treats the empty id as no choice, so it cannot reach a caller as the place to move items
    // into.
    if (!answer || answer->toString().isEmpty())
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_stock_place_choice_dialog.cpp"
