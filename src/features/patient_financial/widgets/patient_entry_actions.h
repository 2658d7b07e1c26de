#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

struct PatientFinancialData;

// What the actions read from the panel they serve, and how they ask it to load again.
struct PatientEntryActionsHost
{
    std::function<QString()> patientId;
    // What the panel shows; nullptr before its first load.
    std::function<const PatientFinancialData*()> shown;
    std::function<void(bool silent)> reload;
};

// What can be done to one patient's entries and appointments from their financial panel: pay, charge,
// receive, see the receipts and payments, undo a receipt, delete; the panel loads again when one changed
// something. Dialogs and notices open over the given widget, whose child this is.
class PatientEntryActions : public QObject
{
    Q_OBJECT

public:
    PatientEntryActions(QWidget* host, PatientEntryActionsHost hooks);

    // key: the table's action ("pay", "charge", "view-receipts", "history", "reverse", "delete", …).
    void run(const QJsonObject& entry, const QString& key);
    void receivePayment();
    void chargeAppointment(const QJsonObject& appointment);

private:
    // Runs one payment, charge or history flow at a time; a press while one runs is ignored.
    void openOnce(const std::function<QCoro::Task<>()>& flow);
    void openReceipt(const QJsonObject& entry, bool viewable);
    void showPayments(const QJsonObject& entry, bool receiptView);
    QCoro::Task<> registerPayment(QJsonObject entry);
    QCoro::Task<> receive();
    QCoro::Task<> charge(QJsonObject appointment);
    // Charges an open entry through the payment account; reloads when something changed.
    QCoro::Task<> chargeEntry(QJsonObject entry);
    QCoro::Task<> reverseReceipt(QJsonObject entry);
    QCoro::Task<> deleteEntry(QJsonObject entry);
    bool pricesHidden() const;
    JsonList shownBudgets() const;

    QWidget* m_host;
    PatientEntryActionsHost m_hooks;
    bool m_opening = false;
    // Entries whose deletion is on its way: a press meanwhile would send it again.
    QSet<QString> m_deleting;
};

} // namespace oravela
