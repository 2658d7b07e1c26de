#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/financial/models/card_machine_rules.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace oravela {

class AppSelectField;
class AppSwitch;
class CardBrandEditor;
class SaveAction;

// A new card machine ("Nova maquininha") or one being edited: name, operator, anticipation, the deposit
// account, the Pix fee, the settlement days, the fee table per brand and the labelled rates. Closes once
// the service kept the machine.
class CardMachineDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a bool.
    static inline const QString dialogKey = QStringLiteral("card_machine");

    CardMachineDialog(QWidget* context, std::optional<QJsonObject> editing, const JsonList& bankAccounts);

    CardMachineForm form() const;
    QList<CardBrandEditor*> brandEditors() const;
    // Set once a save's answer was lost: the machine may be stored even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const { return m_answerLost; }

private:
    void buildFields(const CardMachineForm& form, const JsonList& bankAccounts);
    QWidget* buildSection(const QString& title, const QString& note, QVBoxLayout*& rows, const QString& add);
    void addBrand(const CardBrandDraft& draft);
    void addRate(const CardRateDraft& draft);
    void save();

    std::optional<QJsonObject> m_editing;
    std::optional<QString> m_account;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_provider = nullptr;
    AppSwitch* m_anticipates = nullptr;
    AppSelectField* m_accountField = nullptr;
    QLineEdit* m_pix = nullptr;
    QLineEdit* m_debitDays = nullptr;
    QLineEdit* m_creditDays = nullptr;
    QVBoxLayout* m_brandRows = nullptr;
    QVBoxLayout* m_rateRows = nullptr;
    QPushButton* m_save = nullptr;
    SaveAction* m_saveAction = nullptr;
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);
};

// Opens the dialog; true once the service kept the machine, or may have (a save's answer was lost): the list
// is to be read again.
QCoro::Task<bool> showCardMachineDialog(QWidget* context, std::optional<QJsonObject> editing, JsonList bankAccounts);

} // namespace oravela
