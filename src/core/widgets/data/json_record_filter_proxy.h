#pragma once

#include <QJsonObject>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <functional>

namespace oravela {

class JsonRecordModel;

// The rows of a JsonRecordModel that match a search text and an optional test on the record, sorted by
// the model's sort role (empty cells last). The search ignores case and Portuguese accents unless a list
// must match accents exactly.
class JsonRecordFilterProxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    enum class AccentMatch { ignore, exact };

    explicit JsonRecordFilterProxy(QObject* parent = nullptr);

    void setRecordModel(JsonRecordModel* model);
    JsonRecordModel* recordModel() const { return m_records; }

    void setSearchText(const QString& text);
    const QString& searchText() const { return m_search; }
    // The record keys the search looks in; with none, the text of every column.
    void setSearchKeys(QStringList keys);
    void setAccentMatch(AccentMatch match);
    void setRecordFilter(std::function<bool(const QJsonObject&)> accepts);

    QJsonObject record(int proxyRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString comparable(const QString& text) const;
    bool matchesSearch(int sourceRow) const;

    JsonRecordModel* m_records = nullptr;
    QString m_search;
    QString m_needle;
    QStringList m_keys;
    AccentMatch m_accents = AccentMatch::ignore;
    std::function<bool(const QJsonObject&)> m_accepts;
};

} // namespace oravela
