#pragma once

#include "features/clinical_notes/models/record_settings.h"
#include "features/clinical_notes/widgets/record_settings_tab.h"

class QPlainTextEdit;
class QPushButton;

namespace oravela {

class AppSwitch;

// "Procedimento": whether each new execution sends its guide for the patient's signature, and the message
// with the signature link.
class ProcedureSettingsTab : public RecordSettingsTab
{
    Q_OBJECT

public:
    explicit ProcedureSettingsTab(QWidget* parent = nullptr);

protected:
    QCoro::Task<> fetch() override;
    QCoro::Task<> send() override;
    QString savedNotice() const override;

private:
    void followSwitch();

    ExecutionGuideSettings m_loaded;
    AppSwitch* m_enabled;
    QPlainTextEdit* m_message;
    QPushButton* m_variables;
};

} // namespace oravela
