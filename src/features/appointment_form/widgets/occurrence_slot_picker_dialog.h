#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "domain/appointments/agenda_schedule.h"
#include "features/appointment_form/models/occurrence_slots.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QScrollArea;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

namespace oravela {

class AppSelectField;

// What the slot picker opens on.
struct OccurrenceSlotPickerInputs
{
    QDateTime initial {};
    int durationMinutes = 0;
    JsonList members {};
    QStringList extraProfessionalNames {};
    std::optional<QString> professionalName {};
    std::optional<QString> room {};
    QStringList rooms {};
    JsonList roomObjects {};
};

// The slot the user took, with the professional and room filters in force then.
struct OccurrenceSlotChoice
{
    QDateTime start {};
    std::optional<QString> professionalName {};
    std::optional<QString> room {};
};

// "Ajustar este horário": one day of the agenda as slots for one professional and room, the nearest free
// ones, and the slot the user picks. Reads the day from the service and changes nothing there.
class OccurrenceSlotPickerDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a map with "start", "professional_name" and "room".
    static inline const QString dialogKey = QStringLiteral("occurrence_slot_picker");

    OccurrenceSlotPickerDialog(QWidget* context, OccurrenceSlotPickerInputs inputs);

    static QCoro::Task<std::optional<OccurrenceSlotChoice>> show(QWidget* context, OccurrenceSlotPickerInputs inputs);
    using AppFormDialog::show;

    QDate day() const { return m_day; }
    // The slots shown, with their state.
    QList<OccurrenceSlot> daySlots() const;
    QString insightText() const;
    QPushButton* slotButton(const QDateTime& start) const;
    AppSelectField* professionalSelect() const { return m_professionalSelect; }
    AppSelectField* roomSelect() const { return m_roomSelect; }

private:
    void buildHeader();
    void buildFilters();
    void goToDay(const QDate& day);
    QCoro::Task<> pickDay();
    QCoro::Task<> goToNextFreeDay();
    void setProfessional(const std::optional<QString>& name);
    void setRoom(const std::optional<QString>& room);
    void redrawWeek();
    void addSuggestions(QVBoxLayout* layout, const QDateTime& reference, const QList<OccurrenceSlot>& shown);
    QCoro::Task<> load();
    QCoro::Task<> loadScheduleSettings();
    OccurrenceSlotSources sourcesOf(const QDate& day) const;
    OccurrenceSlotFilters filters() const;
    void redraw();
    void redrawInsight(const QList<OccurrenceSlot>& shown);
    void redrawSlots(const QList<OccurrenceSlot>& shown);
    void choose(const QDateTime& start);
    QPushButton* addChip(QHBoxLayout* row, const QString& text);
    // The colour of a room's record, invalid when it has none that reads.
    QColor roomColor(const QString& room) const;

    OccurrenceSlotPickerInputs m_inputs;
    QDate m_day;
    QTime m_reference;
    std::optional<QString> m_professional;
    std::optional<QString> m_room;
    AgendaScheduleSettings m_settings;
    QHash<QString, JsonList> m_appointmentsByDay;
    QHash<QString, JsonList> m_blocksByDay;
    QHash<QString, JsonList> m_intervalsByProfessional;
    int m_runningLoads = 0;
    bool m_settingsLoaded = false;
    std::optional<QString> m_loadError;

    QPushButton* m_dayLabel = nullptr;
    QWidget* m_week = nullptr;
    QStringList m_professionalNames;
    bool m_searchingNextDay = false;
    AppSelectField* m_professionalSelect = nullptr;
    AppSelectField* m_roomSelect = nullptr;
    QWidget* m_errorBox = nullptr;
    QLabel* m_errorText = nullptr;
    QWidget* m_insight = nullptr;
    QPointer<QLabel> m_insightText;
    QLabel* m_caption = nullptr;
    QScrollArea* m_slotScroll = nullptr;
    QWidget* m_slotList = nullptr;
    QLabel* m_actorLine = nullptr;
    QHash<QDateTime, QPushButton*> m_slotButtons;
};

} // namespace oravela
