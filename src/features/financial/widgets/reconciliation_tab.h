#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QJsonObject>
#include <QSet>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace oravela {

class KpiCard;

// What the reconciliation tab draws from: the page's batch and its period.
struct ReconciliationInputs
{
    QJsonObject dashboard;
    JsonList accounts;
    JsonList entries;
    std::optional<QDate> periodFirst;
    std::optional<QDate> periodLast;
    bool canDelete = false;
};

// The "Conciliação" tab: the period's key figures, the bank accounts, and the paid movements of all
// accounts or of the chosen one with what came in and went out in the period.
class ReconciliationTab : public QWidget
{
    Q_OBJECT

public:
    explicit ReconciliationTab(QWidget* parent = nullptr);

    void setInputs(ReconciliationInputs inputs);
    void chooseAccount(const std::optional<QString>& accountId);
    const std::optional<QString>& chosenAccount() const { return m_accountId; }
    // Titles of the movements shown, in order.
    QStringList shownMovements() const;
    QString totalsLine() const;

signals:
    void reloadRequested();
    void entryChosen(const QJsonObject& entry);

private:
    void rebuild();
    QWidget* buildAccounts();
    QWidget* buildChips(bool chosenExists);
    QWidget* buildMovements(bool chosenExists);

    ReconciliationInputs m_inputs;
    std::optional<QString> m_accountId;
    // The bank accounts whose deletion is asked or on its way.
    QSet<QString> m_deletingAccounts;
    QList<KpiCard*> m_kpis;
    QVBoxLayout* m_body;
};

} // namespace oravela
