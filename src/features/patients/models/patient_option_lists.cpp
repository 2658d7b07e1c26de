/*
 * Keeps three option lists in memory while they are edited and turns them back into settings JSON.
 * read fills them, put, remove and move change one of them through edit, saveBlocker tells whether
 * they may be saved, and mergedInto writes them into a copy of the settings. The insurance list
 * has a rule of its own: "Outros" goes back to the end after an addition or a move, and
 * isProtected stops it from being renamed or removed.
 */
#include "features/patients/models/patient_option_lists.h"

#include "features/patients/constants/patient_form_options.h"

#include <QJsonArray>

namespace oravela {

namespace {

const QString optionListsOthers = QStringLiteral("Outros");

} // namespace

QString PatientOptionLists::segmentLabel(Kind kind)
{
    switch (kind) {
    case Kind::insurance:
        return QStringLiteral("Convênios");
    case Kind::howFound:
        return QStringLiteral("Origens");
    case Kind::tag:
        break;
    }
    return QStringLiteral("Tags");
}

QString PatientOptionLists::noun(Kind kind)
{
    switch (kind) {
    case Kind::insurance:
        return QStringLiteral("convênio");
    case Kind::howFound:
        return QStringLiteral("origem");
    case Kind::tag:
        break;
    }
    return QStringLiteral("tag");
}

QString PatientOptionLists::settingsKey(Kind kind)
{
    switch (kind) {
    case Kind::insurance:
        return QStringLiteral("insurance_options");
    case Kind::howFound:
        return QStringLiteral("how_found_options");
    case Kind::tag:
        break;
    }
    return QStringLiteral("tag_options");
}

void PatientOptionLists::read(const QJsonValue& settings)
{
    m_insurance = PatientFormOptions::insuranceOptionsFromSettings(settings);
    m_howFound = PatientFormOptions::howFoundOptionsFromSettings(settings);
    m_tags = PatientFormOptions::tagOptionsFromSettings(settings);
}

const QStringList& PatientOptionLists::list(Kind kind) const
{
    return kind == Kind::insurance ? m_insurance : kind == Kind::howFound ? m_howFound : m_tags;
}

QStringList& PatientOptionLists::edit(Kind kind)
{
    return kind == Kind::insurance ? m_insurance : kind == Kind::howFound ? m_howFound : m_tags;
}

bool PatientOptionLists::isProtected(Kind kind, const QString& entry)
{
    // Ignores case, so "OUTROS" is protected too; in the other two lists the same word is an
    // ordinary entry.
    return kind == Kind::insurance && entry.toLower() == optionListsOthers.toLower();
}

void PatientOptionLists::keepOthersLast()
{
    // Drops every spelling of the entry before appending it, so exactly one "Outros" remains,
    // written as the constant has it.
    m_insurance.removeIf([](const QString& entry) { return isProtected(Kind::insurance, entry); });
    m_insurance.append(optionListsOthers);
}

std::optional<QString> PatientOptionLists::put(Kind kind, std::optional<qsizetype> index, const QString& typed)
{
    QStringList& entries = edit(kind);
    // A stale index or the protected entry ends the call without a notice, so an empty answer does
    // not prove that anything changed.
    if (index && (*index < 0 || *index >= entries.size() || isProtected(kind, entries[*index])))
        return std::nullopt;
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    for (qsizetype at = 0; at < entries.size(); ++at) {
        // Without an index the comparison with the empty optional is true for each position, so an
        // addition is checked against the whole list. A rename skips its own position, which lets
        // "vip" become "VIP".
        if (at != index && entries[at].toLower() == text.toLower())
            return QStringLiteral("Essa opção já está na lista.");
    }
    if (index) {
        entries[*index] = text;
        return std::nullopt;
    }
    entries.append(text);
    if (kind == Kind::insurance)
        keepOthersLast();
    return std::nullopt;
}

std::optional<QString> PatientOptionLists::remove(Kind kind, qsizetype index)
{
    QStringList& entries = edit(kind);
    if (index < 0 || index >= entries.size())
        return std::nullopt;
    if (isProtected(kind, entries[index]))
        return QStringLiteral("A opção \"Outros\" não pode ser removida.");
    entries.removeAt(index);
    return std::nullopt;
}

void PatientOptionLists::move(Kind kind, qsizetype from, qsizetype to)
{
    QStringList& entries = edit(kind);
    if (from < 0 || from >= entries.size() || to < 0 || to >= entries.size())
        return;
    // Both positions were checked above, as QList::move needs them in range. Dragging "Outros" to
    // the top is undone by the step below.
    entries.move(from, to);
    if (kind == Kind::insurance)
        keepOthersLast();
}

std::optional<QString> PatientOptionLists::saveBlocker() const
{
    if (m_howFound.isEmpty())
        return QStringLiteral("Deixe ao menos uma origem cadastrada.");
    return std::nullopt;
}

QJsonObject PatientOptionLists::mergedInto(const QJsonObject& settings) const
{
    QJsonObject merged = settings;
    // Starts from the stored "patients" object so that its other keys survive; if it is absent or
    // no object, an empty one is used.
    QJsonObject patients = settings.value(u"patients").toObject();
    for (const Kind kind : { Kind::insurance, Kind::howFound, Kind::tag })
        patients.insert(settingsKey(kind), QJsonArray::fromStringList(list(kind)));
    merged.insert(QStringLiteral("patients"), patients);
    return merged;
}

} // namespace oravela
