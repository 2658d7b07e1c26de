#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "domain/appointments/agenda_schedule.h"
#include "domain/appointments/block_series.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <variant>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace oravela {

class ConversationFilterChip;

class AppDateField;
class AppSelectField;
class AppTimeField;
class SaveAction;

// What the block dialog opens with. The professionals offered are `professionalNames` (the members'
// names when empty); in the several-at-once form each ticked name or room becomes its own block, and
// nothing ticked blocks the whole agenda.
struct BlockTimeInputs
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
using BlockTimeSave = std::function<QCoro::Task<>(QList<QJsonObject>)>;

// Blocks agenda time: a window of the day for a professional, a room, both or the whole agenda, on one
// day ("Pontual"), every day of a period ("Período") or on the days of a weekly, fortnightly or monthly
// rule ("Dias") that ends on a date, after some occurrences or never. With a save, "Bloquear"/"Salvar"
// sends the payloads and the dialog closes only once they were stored; it answers the payloads
// ({"_action": "delete"} when the user asked to remove the block, which is left to the caller).
class BlockTimeDialog final : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a QJsonArray of payloads.
    static inline const QString dialogKey = QStringLiteral("agenda_block");

    BlockTimeDialog(QWidget* context, BlockTimeInputs inputs, BlockTimeSave save = {});

    // The payloads as they would be answered now, or the reason they cannot be.
    std::variant<QList<QJsonObject>, QString> payloads() const;
    BlockRepeatMode repeatMode() const { return m_mode; }
    void setRepeatMode(BlockRepeatMode mode);

    // Opens the dialog; the payloads, or nullopt when it was dismissed. An answer given for the dialog
    // (ModalAnswers) stands for a filled form and is saved like one.
    static QCoro::Task<std::optional<QList<QJsonObject>>> show(
        QWidget* context, BlockTimeInputs inputs, BlockTimeSave save = {});

private:
    void addRepeatModes();
    void addDateFields();
    void addDaysSection();
    QWidget* buildFrequencyChips(QWidget* parent);
    QWidget* buildMonthlyRow(QWidget* parent);
    void setFrequency(const QString& frequency);
    void addTimeFields();
    void addWhoFields();
    void showRoomOptions(const QStringList& names);
    void manageRooms();
    void addSeveralChoices();
    void addButtons();
    void readExisting();
    void readExistingPattern(const QJsonObject& pattern);
    void confirm();
    void showRepeatFields();
    QSet<int> chosenWeekdays() const;
    BlockSeries series() const;
    QJsonObject basePayload() const;
    QJsonObject recurrencePattern() const;

    BlockTimeInputs m_inputs;
    BlockTimeSave m_save;
    BlockRepeatMode m_mode = BlockRepeatMode::once;
    SaveAction* m_saveAction = nullptr;
    QButtonGroup* m_modes = nullptr;
    AppDateField* m_day = nullptr;
    AppDateField* m_lastDay = nullptr;
    QWidget* m_daysSection = nullptr;
    QString m_frequency = QStringLiteral("weekly");
    QList<ConversationFilterChip*> m_frequencyChips;
    QWidget* m_weekdayRow = nullptr;
    QList<ConversationFilterChip*> m_weekdays;
    QWidget* m_monthlyRow = nullptr;
    QCheckBox* m_sameMoment = nullptr;
    QLabel* m_monthlyExample = nullptr;
    QLabel* m_monthlyRule = nullptr;
    AppSelectField* m_ends = nullptr;
    QSpinBox* m_count = nullptr;
    // The count of an edited series, as read, while the user has not set one.
    std::optional<qint64> m_readCount;
    AppTimeField* m_start = nullptr;
    AppTimeField* m_end = nullptr;
    AppSelectField* m_professional = nullptr;
    AppSelectField* m_room = nullptr;
    QPlainTextEdit* m_reason = nullptr;
    QList<QCheckBox*> m_choices;
    QList<QCheckBox*> m_ticked;
};

} // namespace oravela
