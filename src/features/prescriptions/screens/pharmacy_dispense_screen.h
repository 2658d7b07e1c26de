#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "features/prescriptions/models/pharmacy_dispense.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppIconButton;
class BusyButtonIcon;
class AppTabBar;
class PharmacistSessionNotifier;

// Reached through a prescription's dispensing link, without a clinic session: a pharmacist signs in,
// sees the prescription, ticks what is handed over, adds notes and confirms; a second tab lists their own
// past dispensations, and "Meu cadastro" edits their professional data.
class PharmacyDispenseScreen : public QWidget
{
    Q_OBJECT

public:
    explicit PharmacyDispenseScreen(QString token, QWidget* parent = nullptr);
    ~PharmacyDispenseScreen() override;

    const std::optional<DispenseState>& dispense() const { return m_dispense; }
    const QHash<QString, bool>& selected() const { return m_selected; }
    void setSelected(const QString& name, bool ticked);
    const std::optional<QString>& error() const { return m_error; }
    bool isLoading() const { return m_loading; }
    bool isSubmitting() const { return m_submitting; }
    const JsonList& history() const { return m_history; }
    QPlainTextEdit* notesField() const { return m_notes; }
    QPushButton* confirmButton() const { return m_confirm; }
    AppTabBar* tabs() const { return m_tabs; }

    void submit();
    void openSettings();
    void signIn();
    void signOut();

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    void buildTopBar(QVBoxLayout* column);
    QWidget* buildGate();
    QWidget* buildDispensePage();
    QWidget* buildHistoryPage();
    void sessionChanged();
    void forget();
    void render();
    void renderPrescription();
    void renderPharmacist();
    void renderHistory();
    void loadGoogleConfig();
    void loadAll();
    QCoro::Task<> loadBoth();
    // `keepChoices`: after a dispensing that did not go through, the ticks the pharmacist set stay.
    QCoro::Task<> load(bool keepChoices = false);
    QCoro::Task<> loadHistory();
    QCoro::Task<> runSubmit(QStringList names);
    QCoro::Task<> runSignIn();
    QCoro::Task<> runSignOut();
    QWidget* prescriptionCard(QWidget* parent);
    QWidget* itemCard(const DispenseItem& item, QWidget* parent);
    bool signedIn() const;

    QString m_token;
    PharmacistSessionNotifier& m_session;
    bool m_wasSignedIn = false;
    std::optional<DispenseState> m_dispense;
    QHash<QString, bool> m_selected;
    bool m_loading = false;
    bool m_submitting = false;
    // Kept while the answer of a dispensation is unknown: sent again, it is recorded once.
    // The same dispensation sent again after a lost answer is the retry; other medications or notes are a
    // new one.
    RetriedWrite<QJsonObject> m_writes;
    bool m_signingIn = false;
    // None until the service said whether it offers Google sign-in.
    std::optional<bool> m_googleEnabled;
    quint64 m_loadGeneration = 0;
    std::optional<QString> m_error;
    JsonList m_history;
    bool m_historyLoading = false;
    bool m_historyLoaded = false;
    std::optional<QString> m_historyFailure;
    quint64 m_historyGeneration = 0;

    QWidget* m_topActions = nullptr;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_body = nullptr;
    QStackedWidget* m_tabPages = nullptr;
    QPushButton* m_google = nullptr;
    QLabel* m_googleOff = nullptr;
    QWidget* m_prescriptionPlace = nullptr;
    QVBoxLayout* m_prescriptionHost = nullptr;
    QWidget* m_pharmacistPlace = nullptr;
    QVBoxLayout* m_pharmacistHost = nullptr;
    QVBoxLayout* m_historyHost = nullptr;
    QWidget* m_dispenseForm = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QPushButton* m_confirm = nullptr;
    BusyButtonIcon* m_confirmBusy = nullptr;
};

} // namespace oravela
