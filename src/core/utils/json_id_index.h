#pragma once

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace oravela {

// Ids numbered in the order first seen, the same ids as jsonIdAsString spells them (42 and "42" are one),
// without spelling whole numbers: long lists read thousands of ids, most of them repeats.
class JsonIdIndex
{
public:
    struct Found
    {
        qsizetype index = 0;
        bool added = false;
    };

    // `trimmed`: texts count without the blanks around them.
    explicit JsonIdIndex(bool trimmed = false);

    // The id's number, a new one when unseen; none for an absent or empty id.
    std::optional<Found> add(const QJsonValue& id);
    qsizetype size() const { return m_ids.size(); }
    // The id as jsonIdAsString spells it.
    QString text(qsizetype index) const;

private:
    Found addNumber(qint64 number);
    Found addText(const QString& text);

    bool m_trimmed;
    QList<std::variant<qint64, QString>> m_ids;
    QHash<qint64, qsizetype> m_numbers;
    QHash<QString, qsizetype> m_texts;
};

} // namespace oravela
