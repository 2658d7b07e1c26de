#pragma once

#include "core/api/retried_write.h"

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

struct AdIntegrationInputs;
class AppSwitch;
class BusySpinner;
class ErrorState;
class MetaLeadsPagesSection;
class MetaLeadsSettingsState;

// How leads of Meta and Google lead forms reach the CRM and how conversions go back to the platforms:
// "Conversões Meta (CAPI)", "Google Lead Ads" and "Meta Lead Ads" with the linked pages. Only administrators
// change anything; the others see the fields disabled and no save button.
class MetaLeadsSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit MetaLeadsSettingsTab(QWidget* parent = nullptr);
    ~MetaLeadsSettingsTab() override;

    MetaLeadsSettingsState& tabState() const { return *m_state; }
    MetaLeadsPagesSection* pagesSection() const { return m_pages; }
    void load();
    void saveIntegrations(bool regenerateGoogleKey = false);

private:
    QWidget* buildMetaSection(QWidget* parent);
    QWidget* buildGoogleSection(QWidget* parent);
    QPushButton* saveButton(const QString& label, const QString& name, bool regenerate, bool filled);
    void fillFields();
    void markFieldsSaved(const AdIntegrationInputs& sent);
    void showLoadFailure(const QString& notice);
    void redraw();
    void rebuildGoogleValues();
    void openMapping(std::optional<QJsonObject> existing);
    void removeMapping(const QString& id);
    QCoro::Task<> saveFlow(bool regenerateGoogleKey);
    void showSavingOnMetaButton(bool saving);
    QCoro::Task<> mappingFlow(std::optional<QJsonObject> existing);
    QCoro::Task<> removeFlow(QString id);

    MetaLeadsSettingsState* m_state;
    bool m_administrator = false;
    QStackedWidget* m_stack;
    ErrorState* m_error = nullptr;
    // The first load failed: its failure stands in for the empty fields and list until a load succeeds.
    bool m_firstLoadFailed = false;
    QLineEdit* m_pixel = nullptr;
    AppSwitch* m_capi = nullptr;
    AppSwitch* m_googleLeads = nullptr;
    AppSwitch* m_googleOffline = nullptr;
    QLineEdit* m_customer = nullptr;
    QLineEdit* m_conversionAction = nullptr;
    QList<QPushButton*> m_saveButtons;
    BusySpinner* m_metaSpinner = nullptr;
    QVBoxLayout* m_googleValues = nullptr;
    QString m_shownGoogleValues;
    MetaLeadsPagesSection* m_pages = nullptr;
    // The settings save whose answer was lost keeps its key for the same body sent again.
    RetriedWrite<QJsonObject> m_integrationWrites;
    RetriedWrite<QString> m_mappingRemovals;
};

} // namespace oravela
