#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// One question of the builder: its map as the card last wrote it, under a key that stays with it while
// questions move, so its card keeps its own editing state.
struct MarketingDraftQuestion
{
    quint64 key = 0;
    QJsonObject map;
};

// What the form builder edits, without widgets: the form's texts, status, CRM flag and ordered questions,
// started from the edited form (or empty for a new one) and turned into the body the service takes.
class MarketingFormDraft
{
public:
    explicit MarketingFormDraft(const std::optional<QJsonObject>& existing = std::nullopt);

    QString name;
    QString description;
    QString welcomeMessage;
    QString thankYouMessage;
    // "published", "draft" or "archived"; empty counts as "published".
    QString status;
    bool integrateCrm = false;

    // The follow-up settings, sent with the form as they were read unless replaced.
    const QJsonObject& concierge() const { return m_concierge; }
    void setConcierge(QJsonObject concierge) { m_concierge = std::move(concierge); }
    const QList<MarketingDraftQuestion>& questions() const { return m_questions; }
    JsonList questionMaps() const;
    // The question added or duplicated last (its card takes the focus).
    std::optional<quint64> lastAdded() const { return m_lastAdded; }

    void addQuestion();
    // The card's new map replaces the question's keys; the question keeps its place and key.
    void replaceQuestion(qsizetype index, const QJsonObject& map);
    void duplicateQuestion(qsizetype index);
    void removeQuestion(qsizetype index);
    // Swaps the question with the one before (-1) or after (+1) it; nothing past either end.
    void moveQuestion(qsizetype index, int direction);
    // Takes a template's (or a Google import's) name, texts and questions; status, CRM and follow-up stay.
    void applyTemplate(const QJsonObject& form);

    // Why it cannot be saved yet, or none.
    std::optional<QString> saveError() const;
    // The body of the create or update, each question's `position` its place in the list.
    QJsonObject body() const;

private:
    MarketingDraftQuestion keyed(QJsonObject map);

    QJsonObject m_concierge;
    QList<MarketingDraftQuestion> m_questions;
    std::optional<quint64> m_lastAdded;
    quint64 m_nextKey = 1;
};

} // namespace oravela
