#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "domain/appointments/agenda_schedule.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <variant>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace oravela {

class AppDateField;
class AppSelectField;
class AppTimeField;
class SaveAction;

// What the block dialog opens with. The professionals offered are `professionalNames` (the members'
// names when empty); in the several-at-once form each checked name or room becomes its own block.
struct AgendaBlockInputs
{
    QDate day;
    JsonList members {};
    QStringList professionalNames {};
    QStringList roomNames {};
    QString defaultTime = QStringLiteral("12:00");
    std::optional<QJsonObject> existingBlock {};
    std::optional<QString> initialProfessional {};
    std::optional<QString> initialRoom {};
    AgendaScheduleSettings schedule {};
    bool several = false;
};

// Sends the payloads of a confirmed block dialog; the dialog stays open until it succeeded.
using AgendaBlockSave = std::function<QCoro::Task<>(QList<QJsonObject>)>;

// Creates or edits a time block: day, hours, who or which room, reason and an optional daily series up
// to a last day. With a save, "Salvar"/"Bloquear" sends the payloads and the dialog closes only once
// they were stored; it answers the payloads ({"_action": "delete"} when the user asked to remove the
// block, which is left to the caller).
class AgendaBlockDialog final : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a QJsonArray of payloads.
    static inline const QString dialogKey = QStringLiteral("agenda_block");

    AgendaBlockDialog(QWidget* context, AgendaBlockInputs inputs, AgendaBlockSave save = {});

    // The payloads as they would be answered now, or the reason they cannot be.
    std::variant<QList<QJsonObject>, QString> payloads() const;

    // Opens the dialog; the payloads, or nullopt when it was dismissed. An answer given for the dialog
    // (ModalAnswers) stands for a filled form and is saved like one.
    static QCoro::Task<std::optional<QList<QJsonObject>>> show(
        QWidget* context, AgendaBlockInputs inputs, AgendaBlockSave save = {});

private:
    void addTimeFields();
    void addWhoFields();
    void addSeveralChoices();
    void addRepeatFields();
    void readExisting();
    void confirm();
    QJsonObject basePayload() const;
    QString repeatMode() const;
    void showRepeatFields();
    QJsonArray chosenWeekdays() const;

    AgendaBlockInputs m_inputs;
    AgendaBlockSave m_save;
    SaveAction* m_saveAction = nullptr;
    AppDateField* m_day = nullptr;
    AppTimeField* m_start = nullptr;
    AppTimeField* m_end = nullptr;
    AppSelectField* m_professional = nullptr;
    AppSelectField* m_room = nullptr;
    QLineEdit* m_reason = nullptr;
    AppSelectField* m_repeat = nullptr;
    QWidget* m_weekdayRow = nullptr;
    QList<QCheckBox*> m_weekdays;
    AppDateField* m_lastDay = nullptr;
    QList<QCheckBox*> m_choices;
    QPushButton* m_confirm = nullptr;
};

} // namespace oravela
