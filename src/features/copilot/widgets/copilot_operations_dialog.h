#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <QList>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class ErrorState;

// "O que o copiloto faz": what the copilot may do for this user, by area, as the service's catalogue says.
class CopilotOperationsDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("copilotOperations");

    explicit CopilotOperationsDialog(QWidget* context);

    // Shows the catalogue over `context`; the task ends once the user closed it.
    static QCoro::Task<> show(QWidget* context);

    QLabel* summary() const { return m_summary; }

private:
    QCoro::Task<> load();
    void showOperations();

    QList<QJsonObject> m_operations;
    qint64 m_total = 0;
    QLabel* m_summary;
    QStackedWidget* m_body;
    QWidget* m_loading;
    ErrorState* m_error;
    QWidget* m_empty;
    QWidget* m_list;
    QVBoxLayout* m_areas;
};

} // namespace oravela
