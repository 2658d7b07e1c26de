#pragma once

#include "core/json/json_read.h"

#include <QAbstractListModel>
#include <QSet>
#include <QStringList>

#include <optional>

namespace oravela {

struct TemplateListView;

// The live templates of the explorer, one row each, with what DocumentLibraryRowDelegate paints: the icon, the
// title, the subtitle, the mark while picking, the open template selected. A new view with the same templates
// only changes those states, so the list keeps its place and its current row.
class TemplateListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        // The template (QJsonObject).
        RecordRole = Qt::UserRole + 60,
        IdRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setView(const TemplateListView& view);
    bool isPicking() const { return m_picking; }
    const QJsonObject& record(int row) const { return m_records.at(row); }
    std::optional<int> rowOfId(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    JsonList m_records;
    QStringList m_ids;
    QStringList m_titles;
    QStringList m_subtitles;
    bool m_picking = false;
    QSet<QString> m_picked;
    std::optional<QString> m_openId;
};

} // namespace oravela
