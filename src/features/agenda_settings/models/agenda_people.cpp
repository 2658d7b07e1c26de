/*
 * Builds the rows of the agenda's professionals and the texts shown with them. agendaPeople()
 * joins members and registered professionals under one lower-cased name; agendaHistoryPeople()
 * takes such a result and keeps the imported names it lacks, so it has to run second. The other
 * functions word or judge a finished row, or compare names by their significant words to spot a
 * second registration of one person. Nothing here keeps state between calls.
 */
#include "features/agenda_settings/models/agenda_people.h"

#include "core/utils/search_fold.h"

#include <QMap>

#include <algorithm>

namespace oravela {

namespace {

qint64 wholeNumber(const QJsonObject& entry, QStringView key) { return jsonWholePart(entry.value(key)).value_or(0); }

QString memberSubtitle(const QJsonObject& member)
{
    const QString specialty = readText(member, u"specialty").trimmed();
    return specialty.isEmpty() ? QStringLiteral("Equipe") : QStringLiteral("Equipe • ") + specialty;
}

QString professionalSubtitle(const QJsonObject& professional)
{
    const QString specialty = readText(professional, u"specialty").trimmed();
    QString text = QStringLiteral("Sem acesso ao sistema");
    if (!specialty.isEmpty())
        text += QStringLiteral(" • ") + specialty;
    return text;
}

// Day/month/year of a text that starts with "yyyy-MM-dd"; empty when it is shorter.
QString dayOfIsoText(const QString& text)
{
    // The text is cut by position and not parsed, so no time zone can move the day:
    // "2024-03-05T23:30" gives 05/03/2024.
    if (text.size() < 10)
        return {};
    return text.mid(8, 2) + u'/' + text.mid(5, 2) + u'/' + text.left(4);
}

} // namespace

// Members go in first, so on a shared name the member's spelling, subtitle and picture stay, and
// the professional adds its record and its say on `inAgenda`. Entries without a name are skipped.
// Two members with the same lower-cased name leave one row, the later one's.
QList<AgendaPerson> agendaPeople(const JsonList& members, const JsonList& professionals)
{
    // Keyed by the lower-cased name; the map keeps its keys sorted by character code.
    QMap<QString, AgendaPerson> rows;
    for (const QJsonObject& member : members) {
        const QString name = readText(member, u"name").trimmed();
        if (name.isEmpty())
            continue;
        AgendaPerson person;
        person.name = name;
        person.subtitle = memberSubtitle(member);
        person.inAgenda = member.value(u"has_agenda") != QJsonValue(false);
        person.avatarUrl = readText(member, u"avatar_url");
        person.member = member;
        rows.insert(name.toLower(), person);
    }
    for (const QJsonObject& professional : professionals) {
        const QString name = readText(professional, u"name").trimmed();
        if (name.isEmpty())
            continue;
        // Missing counts as active here, because on a shared row only an explicit false may take
        // the person off; a row of its own needs an explicit true further down.
        const bool active = professional.value(u"active") != QJsonValue(false);
        auto found = rows.find(name.toLower());
        if (found != rows.end()) {
            found->professional = professional;
            // Either side can hide the person and neither can undo that: `has_agenda` true with
            // `active` false gives false.
            found->inAgenda = found->inAgenda && active;
            continue;
        }
        AgendaPerson person;
        person.name = name;
        person.subtitle = professionalSubtitle(professional);
        person.inAgenda = professional.value(u"active") == QJsonValue(true);
        person.professional = professional;
        rows.insert(name.toLower(), person);
    }
    return rows.values();
}

// Names are compared lower-cased, which relies on `people` carrying trimmed names, as
// agendaPeople() leaves them. Repeated names within `history` are not merged and give one row
// each.
QList<AgendaPerson> agendaHistoryPeople(const JsonList& history, const QList<AgendaPerson>& people)
{
    QSet<QString> known;
    for (const AgendaPerson& person : people)
        known.insert(person.name.toLower());
    JsonList kept;
    for (const QJsonObject& entry : history) {
        const QString name = readText(entry, u"name").trimmed();
        if (!name.isEmpty() && !known.contains(name.toLower()))
            kept.append(entry);
    }
    // Dates are compared as text, which follows time as long as they share one ISO form. An entry
    // without `last_at` goes last, and equal ones keep the order they came in.
    std::stable_sort(kept.begin(), kept.end(),
        [](const QJsonObject& a, const QJsonObject& b) { return readText(a, u"last_at") > readText(b, u"last_at"); });
    QList<AgendaPerson> rows;
    for (const QJsonObject& entry : std::as_const(kept)) {
        AgendaPerson person;
        person.name = readText(entry, u"name").trimmed();
        person.subtitle = agendaHistorySubtitle(entry);
        person.inAgenda = true;
        person.fromHistory = true;
        person.upcomingCount = wholeNumber(entry, u"upcoming_count");
        rows.append(person);
    }
    return rows;
}

// Upcoming appointments take over: with `upcoming_count` 1 and `appointments_count` 8 the text
// starts with "1 marcado" and the 8 is not mentioned. The fixed sentence appears when there is
// neither a count nor a date to show.
QString agendaHistorySubtitle(const QJsonObject& entry)
{
    QStringList parts;
    const qint64 upcoming = wholeNumber(entry, u"upcoming_count");
    if (upcoming >= 1) {
        parts.append(
            QString::number(upcoming) + (upcoming == 1 ? QStringLiteral(" marcado") : QStringLiteral(" marcados")));
        if (const QString next = dayOfIsoText(readText(entry, u"next_at")); !next.isEmpty())
            parts.append(QStringLiteral("próximo em ") + next);
    } else {
        const qint64 count = wholeNumber(entry, u"appointments_count");
        if (count > 0)
            parts.append(QString::number(count)
                + (count == 1 ? QStringLiteral(" agendamento") : QStringLiteral(" agendamentos")));
        if (const QString last = dayOfIsoText(readText(entry, u"last_at")); !last.isEmpty())
            parts.append(QStringLiteral("último em ") + last);
    }
    return parts.isEmpty() ? QStringLiteral("Só nos agendamentos importados") : parts.join(QStringLiteral(" • "));
}

// An absent set means unknown and flags nobody, while an empty set flags everyone shown who is not
// imported.
bool agendaPersonWithoutHours(const AgendaPerson& person, const std::optional<QSet<QString>>& namesWithHours)
{
    return namesWithHours && person.inAgenda && !person.fromHistory
        && !namesWithHours->contains(person.name.trimmed().toLower());
}

QSet<QString> agendaNamesWithHours(const JsonList& withHours)
{
    QSet<QString> names;
    // Taken as sent, without folding: agendaPersonWithoutHours() lower-cases just the person's
    // side, so the match relies on the service's form.
    for (const QJsonObject& entry : withHours)
        names.insert(readText(entry, u"name"));
    return names;
}

QString agendaRemovalQuestion(const AgendaPerson& person)
{
    return person.name + QStringLiteral(" tem ") + QString::number(person.upcomingCount)
        + (person.upcomingCount == 1 ? QStringLiteral(" consulta marcada") : QStringLiteral(" consultas marcadas"))
        + QStringLiteral(". Desligando, o nome sai do filtro e das colunas da agenda; as consultas não são apagadas.");
}

QStringList agendaNameTokens(const QString& name)
{
    static const QSet<QString> honorifics { QStringLiteral("dr"), QStringLiteral("dra"), QStringLiteral("sr"),
        QStringLiteral("sra"), QStringLiteral("enf"), QStringLiteral("enfa"), QStringLiteral("prof"),
        QStringLiteral("profa") };
    QString folded = foldSearchText(name);
    // Signs become blanks before the split, so "Ana-Clara" gives ana and clara, not one joined
    // word. Doubled blanks yield empty pieces, which the length test drops together with short
    // words such as "de".
    for (QChar& c : folded) {
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' ';
        if (!kept)
            c = u' ';
    }
    QStringList tokens;
    for (const QString& piece : folded.split(u' ')) {
        if (piece.size() >= 3 && !honorifics.contains(piece))
            tokens.append(piece);
    }
    return tokens;
}

std::optional<QString> similarAgendaPersonName(const QString& name, const QStringList& candidates)
{
    const QStringList wanted = agendaNameTokens(name);
    if (wanted.isEmpty())
        return std::nullopt;
    const QSet<QString> words(wanted.begin(), wanted.end());
    // One shared word is enough, and the order of `candidates` decides: for "Lia Souza", "Caio
    // Moraes" shares nothing and "Dra. Lia Moraes" is returned through lia.
    for (const QString& candidate : candidates) {
        const QStringList tokens = agendaNameTokens(candidate);
        if (std::any_of(tokens.begin(), tokens.end(), [&words](const QString& token) { return words.contains(token); }))
            return candidate;
    }
    return std::nullopt;
}

QString similarAgendaPersonWarning(const QString& match, const QString& description)
{
    QString text = u'"' + match + QStringLiteral("\" já está na agenda");
    if (!description.isEmpty())
        text += QStringLiteral(" (") + description + u')';
    return text
        + QStringLiteral(
            ". Se for a mesma pessoa, feche aqui e toque nela na lista: dois cadastros dividem a agenda e o "
            "histórico.");
}

} // namespace oravela
