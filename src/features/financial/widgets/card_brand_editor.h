#pragma once

#include "features/financial/models/card_machine_rules.h"

#include <QFrame>

class QLineEdit;

namespace oravela {

// One brand of a card machine's fee table: its name, the debit fee and the credit fees from 1x to 18x.
class CardBrandEditor : public QFrame
{
    Q_OBJECT

public:
    explicit CardBrandEditor(const CardBrandDraft& draft, QWidget* parent = nullptr);

    CardBrandDraft draft() const;
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* debitField() const { return m_debit; }
    // The fee of `installments` (1 to 18) instalments.
    QLineEdit* creditField(int installments) const;

signals:
    void removeRequested();

private:
    QLineEdit* m_name;
    QLineEdit* m_debit;
    QList<QLineEdit*> m_credit;
};

// A rate field: digits with a decimal comma or point.
QLineEdit* cardRateEdit(const QString& objectName, const QString& text);
// A muted unit ("%", "dias") at the field's right end, inside its frame; typed text stops before it.
QLineEdit* withFieldSuffix(QLineEdit* edit, const QString& suffix);

} // namespace oravela
