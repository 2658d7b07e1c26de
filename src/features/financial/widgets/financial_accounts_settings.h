#pragma once

#include "core/api/latest_value_writer.h"
#include "core/json/json_read.h"

#include <QJsonObject>
#include <QSet>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppSwitch;

// The "Contas" settings: the clinic's pricing defaults (ISS rate, card fee, whether attendances without a
// value are settled at once) and its bank accounts. The defaults are saved with the rest of the pricing map
// the page loaded; when that map could not be loaded nothing is saved over it.
class FinancialAccountsSettings : public QWidget
{
    Q_OBJECT

public:
    explicit FinancialAccountsSettings(QWidget* parent = nullptr);
    ~FinancialAccountsSettings() override;

    void setData(const QJsonObject& pricingConfig, bool pricingLoaded, const JsonList& accounts, bool canDelete);
    // The notice preferences saved meanwhile, so a pricing save does not send the old ones back.
    void setNoticePreferences(const QJsonObject& preferences);

    QLineEdit* taxField() const { return m_tax; }
    QLineEdit* cardFeeField() const { return m_cardFee; }
    QPushButton* pricingSave() const { return m_pricingSave; }
    AppSwitch* zeroSettledSwitch() const { return m_zeroSettled; }
    QWidget* accountList() const { return m_list; }

signals:
    void reloadRequested();

private:
    QWidget* buildPricingCard();
    void showAccounts(const JsonList& accounts, bool canDelete);
    void savePricing();
    void sendPricing();
    QCoro::Task<void> sendZeroSettled(bool value);
    void editAccount(const std::optional<QJsonObject>& account);
    void deleteAccount(const QJsonObject& account);

    QJsonObject m_pricing;
    bool m_pricingLoaded = false;
    bool m_pricingSaving = false;
    bool m_pricingQueued = false;
    QLineEdit* m_tax;
    QLineEdit* m_cardFee;
    QPushButton* m_pricingSave;
    AppSwitch* m_zeroSettled;
    QLabel* m_blocked;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    std::unique_ptr<LatestValueWriter<bool>> m_zeroWriter;
    // The bank accounts whose deletion is asked or on its way.
    QSet<QString> m_deletingAccounts;
};

} // namespace oravela
