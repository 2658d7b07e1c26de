#pragma once

#include "core/json/json_read.h"

#include <QAbstractListModel>

#include <functional>

namespace oravela {

// What the agenda's record lists answer besides the display text (the line's title).
enum AgendaRecordRole {
    // The whole record (QJsonObject).
    agendaRecordRole = Qt::UserRole + 1,
    agendaSubtitleRole,
    // A pill drawn at the line's end: its text, and its colour (QColor) for a status pill or its tone
    // (BadgeTone, as an int) for the kit's pill, which shows the line's Qt::DecorationRole icon too.
    agendaPillTextRole,
    agendaPillColorRole,
    agendaPillToneRole,
    // A short text at the line's end, such as a time.
    agendaTrailingRole,
    // A short tag drawn before the title, such as the place in a package.
    agendaTagRole,
};

// Records shown by a list view, one row each, drawn by a delegate rather than a widget per record. What a
// row answers for a role comes from `describe`, read from the record and its row; the record itself is
// under agendaRecordRole.
class AgendaRecordListModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    using Describe = std::function<QVariant(const QJsonObject& record, int row, int role)>;

    AgendaRecordListModel(Describe describe, QObject* parent);

    void setRecords(JsonList records);
    const JsonList& records() const { return m_records; }
    // Every row answers anew (what it describes moved outside the records, such as a selection).
    void refreshRows();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    Describe m_describe;
    JsonList m_records;
};

} // namespace oravela
