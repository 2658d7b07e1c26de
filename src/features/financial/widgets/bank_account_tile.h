#pragma once

#include "core/json/json_read.h"
#include "core/widgets/foundation/pressable_widget.h"

#include <QJsonObject>
#include <QSet>
#include <QString>

#include <functional>

namespace oravela {

// One bank account as the settings and the reconciliation list it: a bank icon, name, bank, number, balance and
// its day; a click opens it, and its menu offers "Editar" and, for users who may delete, "Excluir".
class BankAccountTile : public PressableWidget
{
    Q_OBJECT

public:
    BankAccountTile(const QJsonObject& account, bool canDelete, QWidget* parent = nullptr);

    // The menu its three dots open (shown until a choice or a click elsewhere).
    void showMenu();

signals:
    void editRequested(const QJsonObject& account);
    void deleteRequested(const QJsonObject& account);

private:
    QJsonObject m_account;
    bool m_canDelete;
    QWidget* m_menuButton;
};

// The accounts in one card, a line between tiles; `edit` and `remove` get the account asked for.
QWidget* bankAccountList(const JsonList& accounts, bool canDelete, QObject* receiver,
    std::function<void(const QJsonObject&)> edit, std::function<void(const QJsonObject&)> remove);

// The account dialog, then `saved` once the service kept the account.
void editBankAccount(
    QObject* owner, QWidget* context, const std::optional<QJsonObject>& account, std::function<void()> saved);
// The confirmation, the deletion, then `changed`; a refused deletion is told, and one whose answer was lost
// told as unconfirmed before `changed`. The account stays in `inFlight` (held by `owner`) until the answer, and
// a press for it meanwhile asks and sends nothing.
void deleteBankAccount(
    QWidget* owner, QSet<QString>& inFlight, const QJsonObject& account, std::function<void()> changed);

} // namespace oravela
