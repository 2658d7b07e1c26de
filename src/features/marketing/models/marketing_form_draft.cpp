/*
 * Holds the form being edited, from the loaded JSON to the body that is sent. Questions stay raw
 * maps, so keys this class does not know survive the round trip, and each is wrapped with a key
 * from a running counter. Edits address a question by its current index and ignore one out of
 * range. The `position` values inside the maps may go stale while questions move; the body numbers
 * them afresh.
 */
#include "features/marketing/models/marketing_form_draft.h"

#include "features/marketing/models/marketing_concierge.h"
#include "features/marketing/models/marketing_form_checks.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace oravela {

namespace {

// Used both when loading and when sending, because `status` is a public field that may be emptied
// in between.
QString marketingDraftStatus(const QString& status) { return status.isEmpty() ? QStringLiteral("published") : status; }

} // namespace

MarketingFormDraft::MarketingFormDraft(const std::optional<QJsonObject>& existing)
{
    const QJsonObject form = existing.value_or(QJsonObject());
    name = readText(form, u"name");
    description = readText(form, u"description");
    welcomeMessage = readText(form, u"welcome_message");
    thankYouMessage = readText(form, u"thank_you_message");
    status = marketingDraftStatus(readText(form, u"status"));
    integrateCrm = readBool(form, u"integrate_crm", false);
    m_concierge = marketingFormConcierge(form);
    for (const QJsonValue& question : form.value(u"fields").toArray())
        m_questions.append(keyed(question.toObject()));
}

// The counter only goes up, so the key of a removed question is not handed out again and a new
// card cannot inherit its editing state.
MarketingDraftQuestion MarketingFormDraft::keyed(QJsonObject map) { return { m_nextKey++, std::move(map) }; }

JsonList MarketingFormDraft::questionMaps() const
{
    JsonList maps;
    maps.reserve(m_questions.size());
    for (const MarketingDraftQuestion& question : m_questions)
        maps.append(question.map);
    return maps;
}

void MarketingFormDraft::addQuestion()
{
    // A new question starts required and with an empty label, which the save check refuses until
    // it is filled in.
    m_questions.append(keyed(
        { { "field_type", "text" }, { "label", "" }, { "required", true }, { "position", int(m_questions.size()) } }));
    m_lastAdded = m_questions.last().key;
}

void MarketingFormDraft::replaceQuestion(qsizetype index, const QJsonObject& map)
{
    if (index >= 0 && index < m_questions.size())
        m_questions[index].map = map;
}

void MarketingFormDraft::duplicateQuestion(qsizetype index)
{
    if (index < 0 || index >= m_questions.size())
        return;
    // Through JSON text, so the copy shares nothing with the original.
    QJsonObject copy
        = QJsonDocument::fromJson(QJsonDocument(m_questions.at(index).map).toJson(QJsonDocument::Compact)).object();
    copy.insert(QStringLiteral("position"), int(index + 1));
    // The copy lands right below its original under its own key: duplicating index 1 puts it at 2
    // and pushes the later ones down.
    m_questions.insert(index + 1, keyed(copy));
    m_lastAdded = m_questions.at(index + 1).key;
}

void MarketingFormDraft::removeQuestion(qsizetype index)
{
    if (index >= 0 && index < m_questions.size())
        m_questions.removeAt(index);
}

void MarketingFormDraft::moveQuestion(qsizetype index, int direction)
{
    // Only the sign counts: a negative direction moves up, anything else, 0 included, moves down.
    const qsizetype other = index + (direction < 0 ? -1 : 1);
    if (index < 0 || index >= m_questions.size() || other < 0 || other >= m_questions.size())
        return;
    m_questions.swapItemsAt(index, other);
}

void MarketingFormDraft::applyTemplate(const QJsonObject& form)
{
    name = readText(form, u"name");
    description = readText(form, u"description");
    welcomeMessage = readText(form, u"welcome_message");
    thankYouMessage = readText(form, u"thank_you_message");
    m_questions.clear();
    // The key remembered here belonged to a question just cleared. The counter is not reset, so
    // the new questions do not reuse the keys of the replaced ones.
    m_lastAdded.reset();
    const QJsonArray fields = form.value(u"fields").toArray();
    for (qsizetype index = 0; index < fields.size(); ++index) {
        QJsonObject question = fields.at(index).toObject();
        question.insert(QStringLiteral("position"), int(index));
        m_questions.append(keyed(question));
    }
}

std::optional<QString> MarketingFormDraft::saveError() const
{
    return marketingFormRequiredFieldError(questionMaps(), name);
}

QJsonObject MarketingFormDraft::body() const
{
    QJsonArray fields;
    for (qsizetype index = 0; index < m_questions.size(); ++index) {
        QJsonObject question = m_questions.at(index).map;
        // Written into a copy, so building the body leaves the draft as it is.
        question.insert(QStringLiteral("position"), int(index));
        fields.append(question);
    }
    // Texts are trimmed only here, so the fields keep what was typed. Other top-level keys of the
    // loaded form are not carried over.
    return { { "name", name.trimmed() }, { "description", description.trimmed() },
        { "welcome_message", welcomeMessage.trimmed() }, { "thank_you_message", thankYouMessage.trimmed() },
        { "status", marketingDraftStatus(status) }, { "integrate_crm", integrateCrm }, { "concierge", m_concierge },
        { "fields", fields } };
}

} // namespace oravela
