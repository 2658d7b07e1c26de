#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <optional>

class QLineEdit;
class QListWidget;

namespace oravela {

// "Adicionar procedimento": the clinic's catalogue with a search; answers the chosen procedure map.
class ExecutionProcedurePicker final : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("execution_procedure_picker");

    ExecutionProcedurePicker(QWidget* context, JsonList procedures);

    QLineEdit* search() const { return m_search; }
    QListWidget* list() const { return m_list; }

private:
    void filter(const QString& query);

    JsonList m_procedures;
    QLineEdit* m_search;
    QListWidget* m_list;
};

QCoro::Task<std::optional<QJsonObject>> pickExecutionProcedure(QWidget* context, JsonList procedures);
// A procedure's name as the catalogue shows it: its label, else its name.
QString executionProcedureName(const QJsonObject& procedure);

} // namespace oravela
