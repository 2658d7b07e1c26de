#pragma once

#include "features/stock/services/stock_settings_fetch.h"

#include <QSet>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;

namespace oravela {

class DataCardList;
class StockQuickAddForm;

// One tab of the stock settings: a quick-add card, the records as cards, a text when there are none.
// A tab tells `changed` after a write the service took, and the dialog loads everything again.
class StockSettingsListTab : public QWidget
{
    Q_OBJECT

public:
    DataCardList* list() const { return m_list; }
    StockQuickAddForm* quickAdd() const { return m_quickAdd; }
    virtual void setData(const StockSettingsData& data) = 0;

Q_SIGNALS:
    void changed();

protected:
    StockSettingsListTab(QString emptyText, QWidget* parent);
    void build(QWidget* top, DataCardList* list);
    void setRecords(const JsonList& records);
    // Asks "Excluir <title>" for the record's name; `remove` runs only on "Excluir", once while it is under
    // way for the record `id`. A removal whose answer was lost is a change too: the record may be gone.
    void confirmRemoval(const QString& id, const QString& title, const QString& name,
        std::function<QCoro::Task<>()> remove, const QString& failurePrefix);
    // A record it adds, or may have added (its answer lost), is a change.
    void setQuickAdd(StockQuickAddForm* form);

private:
    QString m_emptyText;
    DataCardList* m_list = nullptr;
    QLabel* m_empty = nullptr;
    StockQuickAddForm* m_quickAdd = nullptr;
    QSet<QString> m_removing;
};

} // namespace oravela
