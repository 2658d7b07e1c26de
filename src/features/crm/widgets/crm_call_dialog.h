#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppSelectField;
class SaveAction;

// "Registrar ligação" for a lead or a patient: the result, a note and, for a patient, the last calls. Closes
// with true once the service registered the call; a refused one leaves the dialog as it was, with the reason.
class CrmCallDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("crmCall");
    std::shared_ptr<bool> lostAnswer() const { return m_lost; }

    CrmCallDialog(QWidget* context, QJsonObject record, bool patient);

    AppSelectField* resultSelect() const { return m_result; }
    QPlainTextEdit* noteField() const { return m_note; }

private:
    void addHistoryBlock();
    void loadHistory();
    void showHistory();
    void save();

    QJsonObject m_record;
    bool m_patient;
    AppSelectField* m_result;
    QPlainTextEdit* m_note;
    QLabel* m_saveError;
    QPushButton* m_saveButton;
    SaveAction* m_saveAction;
    // Set when a save's answer was lost: the record may be changed even if the user then leaves.
    std::shared_ptr<bool> m_lost = std::make_shared<bool>(false);
    // What the last save sent, until the service answered.
    QJsonObject m_lastSent;
    LoadState<JsonList> m_history;
    QWidget* m_historyBox = nullptr;
    QVBoxLayout* m_historyRows = nullptr;
};

} // namespace oravela
