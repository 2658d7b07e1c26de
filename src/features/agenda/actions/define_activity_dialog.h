#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/agenda/actions/define_activity_rules.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace oravela {

class AppSelectField;

// Asks which activity of its category an appointment booked by category alone actually was.
class DefineActivityDialog final : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a map with "procedure_id", "duration" and "value" as typed.
    static inline const QString dialogKey = QStringLiteral("define_activity");

    DefineActivityDialog(QWidget* context, const JsonList& categories, std::optional<qint64> valueCents,
        const QString& pendingCategoryId, JsonList procedures);

    // The chosen activity; nothing when the user cancelled or went to register an activity.
    static QCoro::Task<std::optional<DefinedActivity>> show(QWidget* context, JsonList categories,
        std::optional<qint64> valueCents, QString pendingCategoryId, JsonList procedures);

    AppSelectField* activityField() const { return m_activity; }
    QLineEdit* durationEdit() const { return m_duration; }
    QLineEdit* valueEdit() const { return m_value; }

private:
    void addFields(const QString& categoryName, std::optional<qint64> valueCents);
    void choose(const QString& procedureId);
    void submit();

    JsonList m_procedures;
    JsonList m_options;
    AppSelectField* m_activity = nullptr;
    QLineEdit* m_duration = nullptr;
    QLineEdit* m_value = nullptr;
};

} // namespace oravela
