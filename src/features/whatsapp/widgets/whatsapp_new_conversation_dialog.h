#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppFieldFrame;
class AppSegmentedBar;
class BusySpinner;
class Debouncer;
class SaveAction;

// Starts a WhatsApp conversation with a registered patient (searched by name, e-mail or phone) or with any
// number, with an optional subject, on the page's number when it is filtered to one. It closes with the
// created conversation once the service made it; a refusal keeps it open with everything typed and the
// service's reason under the fields. The newest search is the one shown.
class WhatsAppNewConversationDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("whatsapp_new_conversation");
    enum class Mode { patient, phone };

    WhatsAppNewConversationDialog(QWidget* context, std::optional<QString> instanceId);
    ~WhatsAppNewConversationDialog() override;

    // Answers the created conversation; none when closed without creating.
    static QCoro::Task<std::optional<QJsonObject>> show(QWidget* context, std::optional<QString> instanceId);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    bool isSearching() const { return m_searching; }
    const JsonList& results() const { return m_results; }
    void selectPatient(const QJsonObject& patient);
    bool canSubmit() const;
    QPushButton* submitButton() const { return m_submit; }
    QLineEdit* searchField() const { return m_search; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* subjectField() const { return m_subject; }
    QString errorText() const;

private:
    QWidget* buildPatientFields();
    QWidget* buildPhoneField();
    void searchChanged(const QString& text);
    void runSearch(QString query);
    void submit();
    QJsonObject body() const;
    void redraw();

    std::optional<QString> m_instanceId;
    Mode m_mode = Mode::patient;
    JsonList m_results;
    LoadState<JsonList> m_searchLoad;
    std::optional<QJsonObject> m_patient;
    bool m_searching = false;
    std::optional<QString> m_error;
    std::unique_ptr<Debouncer> m_debounce;
    AppSegmentedBar* m_modes = nullptr;
    QStackedWidget* m_recipient = nullptr;
    QLineEdit* m_search = nullptr;
    AppFieldFrame* m_searchFrame = nullptr;
    BusySpinner* m_searchSpinner = nullptr;
    QListWidget* m_resultList = nullptr;
    QLabel* m_noResults = nullptr;
    QWidget* m_chosen = nullptr;
    QLabel* m_chosenInitial = nullptr;
    QLabel* m_chosenName = nullptr;
    QLabel* m_chosenPhone = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_subject = nullptr;
    QLabel* m_errorLabel = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_submit = nullptr;
    SaveAction* m_save = nullptr;
};

// The first letter of a patient's name in capitals; "?" for none.
QString whatsAppPatientInitial(const QString& name);

} // namespace oravela
