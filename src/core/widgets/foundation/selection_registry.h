#pragma once

#include "core/state/provider.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

namespace oravela {

class ReliableSelectionArea;

// Every selection area of the program and the text last selected in each, so that a copy asked in one
// area can take the selection made in another (focus in the page, selection in a dialog). It watches the
// user's presses for the areas: any left press drops the selection they hold, so there is one at a time.
class SelectionRegistry : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void add(ReliableSelectionArea* area);
    // Forgets the area and its selection.
    void remove(ReliableSelectionArea* area);
    // The area's selection now; an empty text removes its entry, any other makes it the latest.
    void publish(ReliableSelectionArea* area, const QString& text);
    // The latest text published by any area; empty when none.
    QString latestText() const;
    // The areas, most recently added first.
    QList<ReliableSelectionArea*> newestFirst() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<ReliableSelectionArea>> m_areas;
    QList<QPair<ReliableSelectionArea*, QString>> m_selections; // oldest first
};

extern const Provider<SelectionRegistry> selectionRegistryProvider;

} // namespace oravela
