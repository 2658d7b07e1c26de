/*
 * Lays out the column shared by the settings tabs: an optional card, the record list, and a text
 * that takes the list's place when there is nothing to show. A subclass calls build() before
 * setRecords(), because the latter fills widgets that build() creates. Removals and the quick-add
 * form never touch the list here: they end in changed(), and fresh records come back through
 * setRecords().
 */
#include "features/stock/widgets/stock_settings_list_tab.h"

#include "core/diagnostics/error_message.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/widgets/stock_quick_add_form.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

StockSettingsListTab::StockSettingsListTab(QString emptyText, QWidget* parent)
    : QWidget(parent)
    , m_emptyText(std::move(emptyText))
{
}

void StockSettingsListTab::build(QWidget* top, DataCardList* list)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (top) {
        top->setProperty("surface", QStringLiteral("card"));
        column->addWidget(top);
    }
    m_list = list;
    m_list->setParent(this);
    m_list->setShowActions(true);
    m_list->setActivatable(false);
    column->addWidget(m_list, 1);
    m_empty = new QLabel(m_emptyText, this);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_empty);
    // While the list is visible its stretch of 1 takes the spare height. With the list hidden this
    // spacer takes it instead, so the text stays at the top.
    column->addStretch(0);
}

void StockSettingsListTab::setRecords(const JsonList& records)
{
    m_list->setRecords(records);
    m_list->setVisible(!records.isEmpty());
    m_empty->setVisible(records.isEmpty());
}

void StockSettingsListTab::confirmRemoval(const QString& id, const QString& title, const QString& name,
    std::function<QCoro::Task<>()> remove, const QString& failurePrefix)
{
    ConfirmedWrite write;
    write.question = ConfirmOptions { title, QStringLiteral("Excluir \"%1\"?").arg(name), QStringLiteral("Excluir"),
        QStringLiteral("Cancelar"), true };
    write.write = std::move(remove);
    write.done = [this] { Q_EMIT changed(); };
    // The prefix is captured by value because the callback may run after confirmRemoval() has
    // returned.
    write.failed = [this, failurePrefix](
                       std::exception_ptr error) { AppNotice::error(this, errorNotice(failurePrefix, error)); };
    write.reload = [this] { Q_EMIT changed(); };
    confirmThenWriteOnce(this, m_removing, id, std::move(write));
}

void StockSettingsListTab::setQuickAdd(StockQuickAddForm* form)
{
    // Meant for one call per tab: a second would replace the pointer but leave the earlier form
    // connected.
    m_quickAdd = form;
    connect(form, &StockQuickAddForm::added, this, &StockSettingsListTab::changed);
    connect(form, &StockQuickAddForm::unconfirmed, this, &StockSettingsListTab::changed);
}

} // namespace oravela

#include "moc_stock_settings_list_tab.cpp"
