#pragma once

#include "core/api/write_action.h"
#include "core/json/json_read.h"
#include "features/terms_settings/models/legal_concierge_config.h"

#include <QJsonObject>
#include <QVariant>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppBadge;
class BusyButtonIcon;
class ElidedLabel;
class AppMultiChipSelect;
class AppSelectField;
class AppSwitch;
class ErrorState;

// "Envio" of the terms tab: the number that sends contracts, the legal concierge's text and charges, and who
// is told when a patient signs. Three records meet here (the contract messages, the WhatsApp routes and the
// "termos" flow that other screens write too), so the flow is read again before each save and only this
// tab's keys go over it.
class ContractMessagesSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit ContractMessagesSettingsTab(QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    bool isLoaded() const { return m_loaded; }
    const LegalConciergeConfig& config() const { return m_config; }
    QPushButton* saveButton() const { return m_save; }

private:
    QWidget* buildForm();
    QWidget* dispatchCard();
    QWidget* conciergeCard();
    QWidget* notifyCard();
    QCoro::Task<> load();
    QCoro::Task<> loadWhatsApp();
    QCoro::Task<> save();
    QCoro::Task<> editConcierge();
    void offerInstances();
    void manageWhatsApp();
    void showConcierge();
    void redraw();
    QJsonObject typedSettings() const;
    QJsonObject typedFlow() const;

    bool m_loading = false;
    bool m_loaded = false;
    bool m_saving = false;
    // A save tried again after an answer was lost sends each write under the key it had.
    WriteAction m_writes;
    bool m_whatsAppAvailable = false;
    JsonList m_members;
    JsonList m_instances;
    LegalConciergeConfig m_config;
    // What a save would have sent as the tab was read: a save writes only what differs from it.
    QJsonObject m_openedSettings;
    QJsonObject m_openedFlow;
    QVariant m_openedRoute;
    QStackedWidget* m_pages;
    ErrorState* m_error;
    QProgressBar* m_progress = nullptr;
    QWidget* m_dispatch = nullptr;
    AppSelectField* m_route = nullptr;
    AppBadge* m_activeBadge = nullptr;
    AppBadge* m_inactiveBadge = nullptr;
    QLabel* m_summary = nullptr;
    ElidedLabel* m_messagePreview = nullptr;
    QWidget* m_messageBox = nullptr;
    AppSwitch* m_conciergeEnabled = nullptr;
    QPushButton* m_configure = nullptr;
    AppSwitch* m_notify = nullptr;
    AppMultiChipSelect* m_notifyMembers = nullptr;
    QPushButton* m_save = nullptr;
    BusyButtonIcon* m_saveBusy = nullptr;
};

} // namespace oravela
