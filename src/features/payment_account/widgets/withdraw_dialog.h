#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace oravela {

class AppSegmentedBar;
class OutflowAttempt;
class SaveAction;

// "Sacar para o banco": money out of the account's balance to a Pix key or to another account at the same
// provider, with the quote's balance and Pix fee, sent with the confirmation code.
class WithdrawDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("withdraw");

    // `onUnconfirmed` runs when a withdrawal's answer was lost (the balance may have moved).
    WithdrawDialog(QWidget* context, std::function<void()> onUnconfirmed);
    ~WithdrawDialog() override;

    QLineEdit* amountField() const { return m_amount; }
    QLineEdit* pixKeyField() const { return m_pixKey; }
    QLineEdit* walletField() const { return m_wallet; }
    QPushButton* sendButton() const { return m_send; }
    bool isLoadingQuote() const { return m_loading; }
    void chooseOtherAccount(bool otherAccount);

private:
    QCoro::Task<> loadQuote();
    bool destinationFilled() const;
    void send();
    void edited();
    void render();
    void renderActions();
    QWidget* buildSummary();

    std::function<void()> m_onUnconfirmed;
    std::optional<QJsonObject> m_quote;
    bool m_loading = false;
    bool m_otherAccount = false;
    QLabel* m_explanation;
    AppSegmentedBar* m_choice;
    QWidget* m_progress;
    QWidget* m_form;
    QWidget* m_pixKeyFrame;
    QWidget* m_walletFrame;
    QLineEdit* m_amount;
    QLineEdit* m_pixKey;
    QLineEdit* m_wallet;
    QVBoxLayout* m_summaryHolder;
    QWidget* m_summary = nullptr;
    QPushButton* m_cancel;
    QPushButton* m_send;
    SaveAction* m_save;
    OutflowAttempt* m_attempt;
};

// True once a withdrawal was accepted, false on "Cancelar", none when closed otherwise.
QCoro::Task<std::optional<bool>> showWithdrawDialog(QWidget* context, std::function<void()> onUnconfirmed);

} // namespace oravela
