#pragma once

#include "features/clinical_history/models/record_actions.h"
#include "features/medical_records/medical_record_slots.h"

#include <QObject>
#include <QSet>

#include <functional>

class QMenu;
class QPoint;
class QWidget;

namespace oravela {

// The history's controls of one entry: its pencil and its "Mais ações" menu, whose lines are computed
// when it opens and whose choices run here over `view`.
class RecordEntryActions : public QObject
{
    Q_OBJECT

public:
    using OpenEntry = std::function<void(const HistoryEntry&)>;

    RecordEntryActions(QWidget* view, MedicalRecordPanelContext record, OpenEntry openLarge);

    // A line of the menu the keyboard opens, for a part of the card only the mouse reaches otherwise.
    struct PartLine
    {
        QString label;
        std::function<void()> run;
    };

    RecordActionRights rights() const;
    // `parts` come first, above the entry's own lines; with neither, no menu opens.
    QMenu* showMenu(const HistoryEntry& entry, const QPoint& globalAnchor, const QList<PartLine>& parts = {});
    void run(const HistoryEntry& entry, const QString& value);
    void edit(const HistoryEntry& entry);

private:
    void attach(const HistoryEntry& entry);
    void archive(const HistoryEntry& entry);

    QWidget* m_view;
    MedicalRecordPanelContext m_record;
    OpenEntry m_openLarge;
    bool m_attaching = false;
    // Entries whose archiving is on its way: choosing "Arquivar" again meanwhile sends nothing.
    QSet<QString> m_archiving;
};

} // namespace oravela
