#pragma once

#include "features/clinical_history/models/history_entries.h"

#include <QWidget>

#include <functional>
#include <optional>

class QListView;
class QPropertyAnimation;

namespace oravela {

class ClinicClock;
class HistoryTimelineDelegate;
class LazyRecordModel;
class ScrollJumpButtons;

// The entries of the history as one list view over a LazyRecordModel, each drawn by
// HistoryTimelineDelegate, with the buttons that glide to its ends past four entries. Entries are found
// by their key (kind and id), never by their row.
class HistoryTimelineList : public QWidget
{
    Q_OBJECT

public:
    HistoryTimelineList(const ClinicClock& clock, QWidget* parent = nullptr);
    ~HistoryTimelineList() override;

    // Which entries show the pencil; read by the next setEntries.
    void setEditRule(std::function<bool(const HistoryEntry&)> editable) { m_editable = std::move(editable); }
    // `movable`: whether the user may move an entry to another origin.
    void setEntries(const QList<HistoryEntry>& entries, const std::function<bool(const HistoryEntry&)>& movable);
    int count() const;
    std::optional<int> rowOf(const QString& key) const;
    // Where the entry is drawn, in the view's viewport coordinates; empty when it is not listed.
    QRect itemRect(const QString& key) const;
    void setHighlightedKey(const QString& key);
    // Glides the list until the entry sits a fifth of the way down the view.
    void bringIntoView(const QString& key);

    QListView* view() const { return m_view; }
    HistoryTimelineDelegate* delegate() const { return m_delegate; }

Q_SIGNALS:
    void openRequested(const QString& key);
    void versionsRequested(const QString& key);
    void originMenuRequested(const QString& key, const QPoint& globalAnchor);
    void editRequested(const QString& key);
    void actionsMenuRequested(const QString& key, const QPoint& globalAnchor);
    // The menu key (or Shift+F10) on the current entry: its menu, with what only the mouse reaches on the card.
    void keyboardMenuRequested(const QString& key, const QPoint& globalAnchor);
    void answersRequested(const QString& key);
    void formsTabRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LazyRecordModel* m_model;
    // The listed entries, in the list's order.
    QList<HistoryEntry> m_entries;
    QListView* m_view;
    HistoryTimelineDelegate* m_delegate;
    ScrollJumpButtons* m_jumps;
    QPropertyAnimation* m_glide;
    std::function<bool(const HistoryEntry&)> m_editable;
};

} // namespace oravela
