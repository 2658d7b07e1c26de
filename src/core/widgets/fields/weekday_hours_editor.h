#pragma once

#include "core/utils/weekday_hours.h"
#include "core/widgets/dialogs/time_range_dialog.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace oravela {

class AppIconButton;
class AppSwitch;
class IntervalChip;

// What the editor reports; the owner stores the change and hands the editor the new week.
struct WeekdayHoursCallbacks
{
    std::function<void(const QString& dayKey, bool active)> onToggleDay;
    std::function<void(const QString& dayKey, const TimeRangeResult& range)> onSetWork;
    // `edited` is nullopt for a new break.
    std::function<void(
        const QString& dayKey, const TimeRangeResult& range, const std::optional<WeekdayInterval>& edited)>
        onSaveBreak;
    std::function<void(const QString& dayKey, const WeekdayInterval& interval)> onRemove;
    std::function<void(const QString& dayKey, const QSet<QString>& targets)> onDuplicate;
};

struct WeekdayHoursTexts
{
    // Lower case: "intervalo", "bloqueio".
    QString breakNoun = QStringLiteral("intervalo");
    bool askBreakTitle = false;
    QString emptyText = QStringLiteral("Sem horário definido");
    QString offText = QStringLiteral("Não trabalha");
};

// Edits opening hours day by day (open switch, working window, breaks as chips, copying a day). The owner
// keeps the week: every change is reported and the owner hands the new days back.
class WeekdayHoursEditor : public QWidget
{
    Q_OBJECT

public:
    WeekdayHoursEditor(WeekdayHoursCallbacks callbacks, WeekdayHoursTexts texts, QWidget* parent = nullptr);

    void setDays(const QList<WeekdayHoursDay>& days);
    void setReadOnly(bool readOnly);

    // The controls of one day, for tests and screenshots.
    struct DayControls
    {
        AppSwitch* toggle = nullptr;
        AppIconButton* editWork = nullptr;
        AppIconButton* duplicate = nullptr;
        AppIconButton* addBreak = nullptr;
        QList<IntervalChip*> chips;
        QString hint;
        // What Tab reaches in the day, in order.
        QList<QWidget*> stops() const;
    };
    DayControls controlsOf(const QString& dayKey) const;

private:
    // The control holding the keyboard focus, as its day and its place among the day's stops.
    struct FocusedStop
    {
        QString dayKey;
        qsizetype index = 0;
    };

    void rebuild();
    std::optional<FocusedStop> focusedStop() const;
    void giveFocusBack(const FocusedStop& focused);
    void addDayRow(const WeekdayHoursDay& day);
    QWidget* chipsOf(const WeekdayHoursDay& day, DayControls& controls);
    void editWork(const WeekdayHoursDay& day);
    void editBreak(const WeekdayHoursDay& day, const std::optional<WeekdayInterval>& existing);
    void duplicate(const WeekdayHoursDay& day);

    WeekdayHoursCallbacks m_callbacks;
    WeekdayHoursTexts m_texts;
    QList<WeekdayHoursDay> m_days;
    bool m_readOnly = false;
    QVBoxLayout* m_column;
    QWidget* m_body = nullptr;
    QHash<QString, DayControls> m_controls;
};

} // namespace oravela
