#pragma once

#include <QJsonObject>
#include <QWidget>

#include <functional>

namespace oravela {

// One bank account as the settings and the reconciliation list it: name, bank, number, balance and its
// day, with "Editar" and, for users who may delete, "Excluir".
class BankAccountTile : public QWidget
{
    Q_OBJECT

public:
    BankAccountTile(const QJsonObject& account, bool canDelete, QWidget* parent = nullptr);

signals:
    void editRequested(const QJsonObject& account);
    void deleteRequested(const QJsonObject& account);
};

// The account dialog, then `saved` once the service kept the account.
void editBankAccount(
    QObject* owner, QWidget* context, const std::optional<QJsonObject>& account, std::function<void()> saved);
// The confirmation, the deletion, then `deleted`; a refused deletion is told.
void deleteBankAccount(QObject* owner, QWidget* context, const QJsonObject& account, std::function<void()> deleted);

} // namespace oravela
