#pragma once

#include "features/clinical_history/models/history_entries.h"

#include <QColor>
#include <QWidget>

namespace oravela {

class ClinicClock;

// One entry of the clinical history: when and by whom, the title, its type and origin badges and how many
// files it carries. A click anywhere on it opens the entry.
class HistoryTimelineItem : public QWidget
{
    Q_OBJECT

public:
    // canMoveOrigin: the user may move this entry to another origin.
    HistoryTimelineItem(HistoryEntry entry, const ClinicClock& clock, bool canMoveOrigin, QWidget* parent = nullptr);

    const HistoryEntry& entry() const { return m_entry; }
    QString infoText() const;

Q_SIGNALS:
    void openRequested(const QString& key);
    void versionsRequested(const QString& key);
    void originChosen(const QString& key, const QString& origin);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* buildBadges(bool canMoveOrigin);
    QWidget* buildOrigin(bool canMoveOrigin, QWidget* parent);

    HistoryEntry m_entry;
    QString m_info;
    QColor m_tint;
};

} // namespace oravela
