#pragma once

#include <QString>

#include <optional>

class QAbstractItemView;

namespace oravela {

class JsonRecordFilterProxy;
class JsonRecordModel;

// The current row of a records view, by its record's id, taken before the model is reset (which drops the
// current row and the selection) and put back on the same record afterwards when it is still listed: Enter
// opens the current row and the arrow keys move from it.
class CurrentRecordKeeper
{
public:
    explicit CurrentRecordKeeper(const QAbstractItemView& view);

    void restore(QAbstractItemView& view, const JsonRecordModel& model, const JsonRecordFilterProxy& proxy) const;

private:
    std::optional<QString> m_id;
    int m_column = 0;
    bool m_selected = false;
};

} // namespace oravela
