#pragma once

#include "core/utils/app_select_option.h"
#include "core/utils/select_option_filter.h"

#include <QAbstractListModel>

#include <optional>

namespace oravela {

// The options of a select menu filtered by its search text, for a list view: one row per matching
// option, so long lists cost no widget per option.
class AppSelectOptionModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        SubtitleRole = Qt::UserRole + 1,
        AvatarUrlRole,
        ShowAvatarRole,
        ColorRole,
        ValueRole,
        SelectedRole,
    };

    explicit AppSelectOptionModel(QObject* parent = nullptr);

    void setOptions(QList<AppSelectOption> options,
        SelectOptionFilter::Fields fields = SelectOptionFilter::Fields::LabelAndSubtitle);
    void setSelectedValue(const QVariant& value);
    void setQuery(const QString& query);

    const AppSelectOption& optionAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void refilter();

    QList<AppSelectOption> m_options;
    SelectOptionFilter::Fields m_fields = SelectOptionFilter::Fields::LabelAndSubtitle;
    // Made at the first search: most lists are only shown, and folding every label costs a long one dearly.
    std::optional<SelectOptionFilter> m_filter;
    QList<int> m_rows;
    QString m_query;
    QVariant m_selected;
};

} // namespace oravela
