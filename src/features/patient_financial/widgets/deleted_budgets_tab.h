#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

namespace oravela {

class DataCardList;
class PageBody;

// A patient's deleted budgets, asked for the first time the tab is opened, restored or deleted for good.
class DeletedBudgetsTab : public QWidget
{
    Q_OBJECT

public:
    struct Inputs
    {
        QString patientId;
        bool canRestore = false;
        bool canDelete = false;
    };
    // Money as the panel shows it ("****" when prices are hidden).
    using MoneyText = std::function<QString(qint64 cents)>;

    DeletedBudgetsTab(Inputs inputs, MoneyText money, QWidget* parent = nullptr);

    const LoadState<JsonList>& budgets() const { return m_budgets; }
    qsizetype count() const { return m_budgets.hasValue() ? m_budgets.value()->size() : 0; }
    DataCardList* list() const { return m_list; }
    // Its loading, empty state and cards, which the wheel pulled at their top reads again.
    PageBody* body() const { return m_body; }
    // Loads unless a list is held or on its way.
    void loadOnce();
    // Another patient: the list held goes, and loads again when the tab is next opened.
    void setPatientId(QString patientId);

Q_SIGNALS:
    void countChanged();
    // A budget came back: the panel's figures change.
    void restored();

private:
    void load();
    void redraw();
    // Sends a write; false when it failed (told under `failureContext`) or the tab is gone.
    // How a write ended: refused (told), done, or with its answer lost (told; it may have been done).
    enum class Sent { refused, done, unknown };
    QCoro::Task<Sent> sent(QCoro::Task<> write, QString failureContext);
    // False when a write of that budget is already on its way.
    bool beginWrite(const QString& budgetId);
    void endWrite(const QString& budgetId);
    QCoro::Task<> restore(QJsonObject budget);
    QCoro::Task<> deleteForGood(QJsonObject budget);

    Inputs m_inputs;
    MoneyText m_money;
    LoadState<JsonList> m_budgets;
    PageBody* m_body = nullptr;
    DataCardList* m_list = nullptr;
    QSet<QString> m_writing;
};

} // namespace oravela
