#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QSet>
#include <qcoro/qcorotask.h>

namespace oravela {

class CrmListBody;

// "Gerenciar colunas" of the patient funnel: each column with its colour, renamed or deleted (one holding
// patients asks first), and "Nova coluna". After every change the columns are read again from the service.
class PatientFunnelColumnsDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("patientFunnelColumns");

    PatientFunnelColumnsDialog(QWidget* context, const JsonList& stages);

    // The columns as last read (the ones given until a change was made).
    JsonList stages() const { return m_stages.value().value_or(JsonList()); }

private:
    void reload();
    void redraw();
    QWidget* stageRow(const QJsonObject& stage);
    QCoro::Task<> create();
    QCoro::Task<> rename(QJsonObject stage);
    QCoro::Task<> remove(QJsonObject stage);

    LoadState<JsonList> m_stages;
    QSet<QString> m_deleting;
    CrmListBody* m_body;
};

// The columns after the dialog closed.
QCoro::Task<JsonList> showPatientFunnelColumnsDialog(QWidget* context, JsonList stages);

} // namespace oravela
