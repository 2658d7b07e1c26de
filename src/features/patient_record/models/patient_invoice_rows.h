#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QStringList>

namespace oravela {

struct PatientInvoiceBadge
{
    QString text;
    BadgeTone tone;
};

PatientInvoiceBadge patientInvoiceBadge(const QString& status);
// "NFS-e <number>", else the service description, else "Nota fiscal".
QString patientInvoiceTitle(const QJsonObject& invoice);
// The amount and, when the invoice has a readable date, " · dd/MM/yyyy".
QString patientInvoiceSubtitle(const QJsonObject& invoice);
bool patientInvoiceIssued(const QJsonObject& invoice);

// The invoices chosen for a resend, in the order they were chosen. Only issued invoices can be chosen,
// and after a reload only those still issued stay chosen.
class PatientInvoiceSelection
{
public:
    const QStringList& ids() const { return m_ids; }
    bool contains(const QString& id) const { return m_ids.contains(id); }
    bool isEmpty() const { return m_ids.isEmpty(); }
    void toggle(const QString& id);
    void clear() { m_ids.clear(); }
    void selectIssued(const JsonList& invoices);
    bool holdsEveryIssued(const JsonList& invoices) const;
    void keepIssued(const JsonList& invoices);

private:
    QStringList m_ids;
};

} // namespace oravela
