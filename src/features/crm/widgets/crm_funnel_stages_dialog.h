#pragma once

#include "core/api/retried_write.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

class QLineEdit;
class QPushButton;

namespace oravela {

class AppColorPickerField;
class CrmFunnelState;
class CrmListBody;

// "Estágios do funil": the lead funnel's stages as the board holds them, each with its lead count, edited
// (name and colour) or, when it holds no lead, deleted; a new stage with its colour; and "Restaurar padrão",
// which closes the dialog for the restore flow. Every change reloads the board, and the rows follow it.
class CrmFunnelStagesDialog : public AppDialog
{
    Q_OBJECT

public:
    // The value the dialog closes with when the user chose to restore the default stages.
    static inline const QString restoreChoice = QStringLiteral("restore");

    // `restoring`: a restore of the default stages is on its way, so "Restaurar padrão" is off.
    CrmFunnelStagesDialog(QWidget* context, CrmFunnelState& state, bool restoring = false);

    QLineEdit* newNameField() const { return m_name; }
    AppColorPickerField* newColorField() const { return m_color; }

private:
    void redraw();
    QWidget* stageRow(const QJsonObject& stage);
    QCoro::Task<> add();
    QCoro::Task<> edit(QJsonObject stage);
    QCoro::Task<> remove(QString stageId);

    CrmFunnelState& m_state;
    CrmListBody* m_body;
    QLineEdit* m_name;
    AppColorPickerField* m_color;
    QPushButton* m_add;
    RetriedWrite<QJsonObject> m_creates;
    RetriedWrite<QString> m_deletions;
    // Stages whose deletion is on its way or done: their rows, however often drawn again, offer no second one.
    QSet<QString> m_removing;
};

// True when the user asked to restore the default stages.
QCoro::Task<bool> showCrmFunnelStagesDialog(QWidget* context, CrmFunnelState& state, bool restoring = false);

} // namespace oravela
