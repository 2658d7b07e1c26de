#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QList>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace oravela {

class PlanEditor;

// "Adicionar ao cronograma": one option per line with a reference and its placed count; a line whose count
// reached its quantity is disabled. It stays open after each pick, so several lines go into one week.
class PlanProtocolAddDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("plan_protocol_add");

    PlanProtocolAddDialog(QWidget* context, const PlanEditor& editor);

    // Draws the options again (counts after a pick and its follow-up).
    void refreshOptions();

Q_SIGNALS:
    void picked(int localId);

private:
    const PlanEditor& m_editor;
    QVBoxLayout* m_options;
};

inline const QString planProtocolNoteDialogKey = QStringLiteral("plan_protocol_note");
inline const QString planDuplicateTargetsDialogKey = QStringLiteral("plan_duplicate_targets");

// "Observação do agendamento": the trimmed text (empty: no note), or none when given up.
QCoro::Task<std::optional<QString>> askPlanEntryNote(QWidget* context, QString note);
// The chosen targets (numbers), possibly none; nothing when given up. Answers nothing at once, with the
// information notice, when there is no target.
QCoro::Task<std::optional<QSet<int>>> pickPlanDuplicateTargets(
    QWidget* context, QString title, QList<std::pair<int, QString>> options);
// "Repetir nas próximas semanas?": true for "Aplicar recorrência".
QCoro::Task<bool> confirmPlanRecurrence(QWidget* context, QString question);

} // namespace oravela
