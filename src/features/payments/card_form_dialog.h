#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QHash>
#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace oravela {

class AppFieldFrame;
class SaveAction;

// Collects a payment card and its holder. The caller's save gets one map shaped as the payment provider
// expects ("number", "ccv", "holder" {…}); the dialog never closes before that save succeeded, so a card
// typed once is never lost to a failed request. The number and the security code stay out of notices and
// logs, and the inputs are wiped when the dialog closes.
class CardFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    using SaveCard = std::function<QCoro::Task<>(QJsonObject card)>;
    // ModalAnswers key; the answer is a bool.
    static inline const QString dialogKey = QStringLiteral("card_form");

    CardFormDialog(QWidget* context, SaveCard save, const QString& note);
    ~CardFormDialog() override;

    QString failureText() const;
    bool isSaving() const;
    void save();
    // Set once a save's answer was lost: the card may be stored even if the dialog is then left.
    void noteLostAnswersIn(std::shared_ptr<bool> lost) { m_lost = std::move(lost); }

    // "Use MM/AAAA", "Cartão vencido" or nullopt; `today` is the local date.
    static std::optional<QString> expiryError(const QString& text, QDate today);
    // "Número do cartão inválido" unless `text` holds 13 to 19 digits (the payment service judges the rest).
    static std::optional<QString> numberError(const QString& text);

private:
    // `name` is the input's object name ("cardNumber").
    QLineEdit* addInput(const QString& label, const char* name, bool fullRow = false);
    AppFieldFrame* frameOf(const QLineEdit* input) const { return m_frames.value(input); }
    QJsonObject cardMap() const;
    void showFailure(const QString& reason);
    void wipeCardInputs();

    SaveCard m_save;
    QLineEdit* m_number;
    QLineEdit* m_printedName;
    QLineEdit* m_expiry;
    QLineEdit* m_cvv;
    QLineEdit* m_fullName;
    QLineEdit* m_document;
    QLineEdit* m_email;
    QLineEdit* m_phone;
    QLineEdit* m_postcode;
    QLineEdit* m_addressNumber;
    // The frame of each input, kept rather than found through the widget tree the kit builds.
    QHash<const QLineEdit*, AppFieldFrame*> m_frames;
    QLabel* m_failure;
    QWidget* m_failureBox = nullptr;
    QPushButton* m_saveButton;
    QPushButton* m_cancelButton;
    SaveAction* m_saveAction;
    std::shared_ptr<bool> m_lost = std::make_shared<bool>(false);
};

// Opens the dialog: true when saved, false on "Cancelar", nullopt when closed otherwise. `answerLost`, when given,
// is set once a save's answer was lost, so a caller left without "saved" still reads its cards again.
QCoro::Task<std::optional<bool>> showCardFormDialog(
    QWidget* context, CardFormDialog::SaveCard save, QString note, std::shared_ptr<bool> answerLost = {});

} // namespace oravela
