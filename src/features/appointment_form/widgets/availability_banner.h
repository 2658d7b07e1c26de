#pragma once

#include "features/appointment_form/models/availability_state.h"

#include <QColor>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace oravela {

// The strip above the form's tabs telling how the last availability check of the slot went. Its accessible
// name is the headline it shows (empty while it shows nothing).
class AvailabilityBanner : public QWidget
{
    Q_OBJECT

public:
    explicit AvailabilityBanner(QWidget* parent = nullptr);

    // `swapRooms`: the other rooms offered when the chosen room is taken.
    void showState(
        const AvailabilityState& state, const std::optional<QString>& room, const QStringList& swapRooms = {});
    // Whether "Configurar horários" may show under a warning about the professional's hours.
    void setScheduleOffered(bool offered) { m_scheduleOffered = offered; }
    // The registered rooms' colours, marked in front of their swap chips.
    void setRoomColors(QHash<QString, QColor> colors) { m_roomColors = std::move(colors); }

signals:
    void dayAgendaRequested();
    void roomSwapRequested(const QString& room);
    void scheduleRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();
    void clear();
    void addProgress();
    void addLine(const QString& text, const QColor& color, const QString& iconName = {});
    void addIssues(const AvailabilityVerdict& verdict, const QStringList& swapRooms);
    QWidget* issueActions(const QStringList& swapRooms, bool offerSchedule);

    QVBoxLayout* m_layout;
    QWidget* m_details = nullptr;
    QString m_text;
    bool m_expanded = false;
    bool m_expandedSet = false;
    bool m_scheduleOffered = false;
    QHash<QString, QColor> m_roomColors;
};

} // namespace oravela
