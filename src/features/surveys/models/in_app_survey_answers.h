#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// One item of the survey's "modules" or "services".
struct SurveyItem
{
    QString group;
    QString key;
    QString label;
};

struct SurveyItemAnswer
{
    std::optional<int> stars;
    bool notUsed = false;
    QString reason;
};

// What the user answered, item by item, and the body it is sent as.
class InAppSurveyAnswers
{
public:
    explicit InAppSurveyAnswers(const QJsonObject& survey);

    const QList<SurveyItem>& items() const { return m_items; }
    // Ratings at or below it need a reason.
    int reasonMaxStars() const { return m_reasonMaxStars; }
    SurveyItemAnswer answer(const SurveyItem& item) const;
    void rate(const SurveyItem& item, int stars);
    void setNotUsed(const SurveyItem& item, bool notUsed);
    void setReason(const SurveyItem& item, const QString& reason);
    bool needsReason(const SurveyItem& item) const;
    // Only a rated module lets the survey go: rated services and "Não uso" marks do not count.
    bool hasModuleRating() const;
    QJsonObject body(const QString& liked, const QString& suggestions) const;

private:
    static QString keyOf(const SurveyItem& item) { return item.group + u'.' + item.key; }
    QJsonObject group(const QString& name) const;

    QList<SurveyItem> m_items;
    QHash<QString, SurveyItemAnswer> m_answers;
    int m_reasonMaxStars = 3;
};

} // namespace oravela
