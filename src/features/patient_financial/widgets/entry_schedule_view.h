#pragma once

#include "core/json/json_read.h"
#include "core/widgets/data/data_column.h"
#include "core/widgets/data/record_card_content.h"

#include <QWidget>

namespace oravela {

class DataCardList;
class DataTable;

// A patient's entries: a table on wide layouts, cards stacked one per entry below `compactBelow`, where the
// table's columns and actions would run past the edge.
class EntryScheduleView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int compactBelow = 600;

    EntryScheduleView(QList<DataColumn> columns, RecordCardContent card, QWidget* parent = nullptr);

    void setRecords(const JsonList& records);
    void selectIds(const QStringList& ids);
    bool isCompact() const { return m_compact; }
    DataTable* table() const { return m_table; }
    DataCardList* cards() const { return m_cards; }

Q_SIGNALS:
    void actionTriggered(const QJsonObject& entry, const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWidth();

    DataTable* m_table;
    DataCardList* m_cards;
    bool m_compact = false;
};

} // namespace oravela
