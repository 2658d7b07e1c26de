#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/agenda/actions/define_activity_rules.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace oravela {

class AppSelectField;
class SaveAction;

// Stores the activity chosen in the dialog; the dialog stays open until it succeeded.
using DefinedActivitySave = std::function<QCoro::Task<>(DefinedActivity)>;

// Asks which activity of its category an appointment booked by category alone actually was.
class DefineActivityDialog final : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a map with "procedure_id", "duration" and "value" as typed.
    static inline const QString dialogKey = QStringLiteral("define_activity");

    DefineActivityDialog(QWidget* context, const JsonList& categories, std::optional<qint64> valueCents,
        const QString& pendingCategoryId, JsonList procedures, DefinedActivitySave save = {});

    // The chosen activity, stored through `save` before the dialog closes; nothing when the user cancelled
    // or went to register an activity. An answer given for the dialog (ModalAnswers) is saved like a choice.
    static QCoro::Task<std::optional<DefinedActivity>> show(QWidget* context, JsonList categories,
        std::optional<qint64> valueCents, QString pendingCategoryId, JsonList procedures,
        DefinedActivitySave save = {});

private:
    void addFields(const QString& categoryName, std::optional<qint64> valueCents);
    void choose(const QString& procedureId);
    void submit();

    JsonList m_procedures;
    DefinedActivitySave m_save;
    SaveAction* m_saveAction = nullptr;
    JsonList m_options;
    AppSelectField* m_activity = nullptr;
    QLineEdit* m_duration = nullptr;
    QLineEdit* m_value = nullptr;
};

} // namespace oravela
