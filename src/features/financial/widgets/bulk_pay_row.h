#pragma once

#include "core/utils/app_select_option.h"

#include <QJsonObject>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace oravela {

class AppSelectField;

// Column widths of the batch payment table (wide layout).
struct BulkPayColumns
{
    static constexpr int description = 220;
    static constexpr int due = 90;
    static constexpr int value = 110;
    static constexpr int method = 160;
    static constexpr int account = 180;
    static constexpr int fine = 110;
    static constexpr int interest = 110;
    static constexpr int total = 130;
    static constexpr int tableWidth = 1110;
};

// One expense of a batch payment: its method, source account, fine, interest and total paid. Typing a
// fine or interest sets the total to the balance plus both; a total typed by hand is kept until then.
class BulkPayRow : public QWidget
{
    Q_OBJECT

public:
    BulkPayRow(QJsonObject entry, bool compact, QWidget* parent = nullptr);

    const QJsonObject& entry() const { return m_entry; }
    QString entryId() const;
    qint64 baseCents() const { return m_baseCents; }
    qint64 fineCents() const;
    qint64 interestCents() const;
    qint64 totalCents() const;
    QString method() const { return m_method; }
    std::optional<QString> accountId() const { return m_accountId; }
    void setMethod(const QString& method);
    void setAccountId(const std::optional<QString>& accountId);
    void setAccountOptions(const QList<AppSelectOption>& options);
    // The reason of the last failed attempt; none clears it.
    void setError(const std::optional<QString>& error);
    void setStriped(bool striped);
    QLineEdit* fineEdit() const { return m_fine; }
    QLineEdit* interestEdit() const { return m_interest; }
    QLineEdit* totalEdit() const { return m_total; }
    AppSelectField* methodField() const { return m_methodField; }
    AppSelectField* accountField() const { return m_accountField; }

Q_SIGNALS:
    void totalChanged();

private:
    void buildWide();
    void buildCompact();
    QWidget* buildDescription(QWidget* parent) const;
    void recomputeTotal();
    void showNote();

    QJsonObject m_entry;
    qint64 m_baseCents;
    QString m_method;
    std::optional<QString> m_accountId;
    std::optional<QString> m_error;
    AppSelectField* m_methodField;
    AppSelectField* m_accountField;
    QLineEdit* m_fine;
    QLineEdit* m_interest;
    QLineEdit* m_total;
    QLabel* m_note;
};

} // namespace oravela
