#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/financial/models/financial_settings_rules.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace oravela {

class AppDateField;
class AppSelectField;
class BankSelectField;
class SaveAction;

// Creates or edits one bank account: name, bank, branch, number, type, balances and their day, and the
// account's fees. Closes with true once the service saved it; a refused save keeps everything typed.
class BankAccountDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a bool.
    static inline const QString dialogKey = QStringLiteral("bank_account");

    BankAccountDialog(QWidget* context, std::optional<QJsonObject> editing);

    BankAccountForm form() const;
    QJsonObject payload() const { return bankAccountBody(form(), m_editing); }
    QLineEdit* field(const QString& objectName) const;
    // Set once a save's answer was lost: the account may be stored even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const { return m_answerLost; }

private:
    QLineEdit* addLine(
        const QString& name, const QString& caption, const QString& text, bool money, const QString& help = {});
    void save();

    std::optional<QJsonObject> m_editing;
    BankSelectField* m_bank;
    AppSelectField* m_type;
    AppDateField* m_day;
    QDate m_balanceDay;
    QString m_openedInitial;
    QString m_openedCurrent;
    QPushButton* m_saveButton;
    SaveAction* m_saveAction;
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);
};

// True once the account was saved, or may have been (a save's answer was lost): the list is to be read again.
QCoro::Task<bool> showBankAccountDialog(QWidget* context, std::optional<QJsonObject> editing);

} // namespace oravela
