#pragma once

#include "core/utils/app_select_option.h"
#include "features/payments/models/payment_split.h"

#include <QDate>
#include <QFrame>

#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace oravela {

class AppIconButton;
class AppSelectField;
class FlowLayout;

// One part of a payment: method, where the money went, the card's brand, instalments and fee payer, and the
// amount. Under it, the fee, the net amount and the day a card sale falls, as badges.
class PaymentSplitRow : public QFrame
{
    Q_OBJECT

public:
    PaymentSplitRow(const PaymentSplit& split, qint64 cents, bool isExpense, QWidget* parent = nullptr);

    const PaymentSplit& split() const { return m_split; }
    qint64 cents() const;
    QLineEdit* amountInput() const { return m_amount; }
    // The amount field shows `cents`, or nothing below 1 cent.
    void setAmountCents(qint64 cents);
    // `known`: the lists were loaded, so empty ones mean the clinic has none.
    void setReferences(const PaymentReferences& references, bool known);
    void setPaidAt(QDate paidAt);
    void setRemovable(bool removable);
    // Picks the entry's own account or machine while the row has no destination and the lists offer it.
    void takeDestinationOf(const QJsonObject& entry);
    // The "Cadastrar maquininha" entry of the card destination.
    void setManage(std::optional<AppSelectManage> manage);

    // Whether the controls stand side by side (a wide window) or one under the other.
    bool isSideBySide() const { return m_wide; }

Q_SIGNALS:
    void changed();
    void removeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool wide);
    void chooseMethod(const QVariant& value);
    void chooseDestination(const QVariant& value);
    void fillDestinations();
    void showExtras();
    void showBadges();
    AppSelectField* extraSelect(const QString& label, QList<AppSelectOption> options, const QVariant& value);

    PaymentSplit m_split;
    bool m_isExpense;
    PaymentReferences m_references;
    bool m_referencesKnown = false;
    QDate m_paidAt;
    std::optional<AppSelectManage> m_manage;

    QGridLayout* m_grid;
    AppSelectField* m_method;
    AppSelectField* m_destination;
    QLineEdit* m_amount;
    QWidget* m_amountFrame = nullptr;
    bool m_wide = true;
    AppIconButton* m_remove;
    QWidget* m_extras;
    QWidget* m_badges;
    FlowLayout* m_badgeLayout;
};

} // namespace oravela
