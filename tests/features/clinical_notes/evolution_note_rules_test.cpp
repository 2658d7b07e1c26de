// The widget-free rules of a clinical note: default titles and the day they name, the draft and the
// request built from a note, and the template menu with its placeholders.

#include "core/time/clinic_clock.h"
#include "features/clinical_notes/models/evolution_note.h"
#include "features/clinical_notes/models/note_templates.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// 16/12/2026 14:20 at a clinic three hours behind UTC.
struct ClinicAt : ClinicClock
{
    // The constructor sets the offset and the instant together, so a ClinicAt needs no further
    // setup before it is passed on as a ClinicClock.
    ClinicAt()
    {
        setOffsetMinutes(-180);
        // The source returns an instant in UTC, not clinic time. With the offset of -180 minutes,
        // 17:20 UTC becomes the 14:20 that the title test expects.
        setInstantSource([] { return QDateTime(QDate(2026, 12, 16), QTime(17, 20), Qt::UTC); });
    }
};

// The clock is a temporary that ends with this expression. Only the QDateTime value leaves the
// function.
QDateTime clinicNow() { return ClinicAt().now(); }

} // namespace

TEST(EvolutionNoteRules, DefaultTitleNamesOnlyAPastDayAtTheCurrentTime)
{
    // A null day means the title must not date the note. The rows cover both sides of today (the
    // 15th counts, the 16th does not), then an unpadded date, a day the calendar lacks, text after
    // the date and another prefix.
    const struct
    {
        QString title;
        std::optional<QDate> day;
    } cases[] = {
        { QStringLiteral("Consulta do dia 03/02/2025"), QDate(2025, 2, 3) },
        { QStringLiteral("Consulta do dia 15/12/2026"), QDate(2026, 12, 15) },
        { QStringLiteral("Consulta do dia 16/12/2026"), std::nullopt }, // today
        { QStringLiteral("Consulta do dia 17/12/2026"), std::nullopt }, // later
        { QStringLiteral("Consulta do dia 3/2/2025"), std::nullopt }, // not strictly dd/MM/yyyy
        { QStringLiteral("Consulta do dia 31/02/2025"), std::nullopt },
        { QStringLiteral("Consulta do dia 03/02/2025 retorno"), std::nullopt },
        { QStringLiteral("Avaliação 03/02/2025"), std::nullopt },
    };
    for (const auto& c : cases) {
        // The current time does two jobs here: its day decides what counts as past, and its time
        // of day is given to the day found. "Consulta do dia 03/02/2025" therefore yields 3
        // February 2025 at 14:20.
        const std::optional<QDateTime> found = evolution_note::dayFromDefaultTitle(c.title, clinicNow());
        // The assertion must stop the test on a mismatch, because the block below dereferences
        // c.day whenever something was found.
        ASSERT_EQ(found.has_value(), c.day.has_value()) << c.title.toStdString();
        if (found) {
            EXPECT_EQ(found->date(), *c.day);
            EXPECT_EQ(found->time(), QTime(14, 20));
        }
    }
}

TEST(EvolutionNoteRules, DraftOfABlankBodyIsEmptyAndADraftComesBackDated)
{
    EvolutionNoteFields fields;
    fields.title = QStringLiteral("  Consulta do dia 03/02/2025 ");
    const ClinicAt clock;
    // The body text alone decides here: a title is set, yet spaces and line breaks count as no
    // body and the snapshot is an empty object.
    EXPECT_TRUE(evolution_note::draftSnapshot(fields, {}, QStringLiteral(" \n \n"), clock).isEmpty());

    const QJsonArray ops { QJsonObject { { "insert", "Dor leve\n" } } };
    // The body is passed twice, as formatted operations and as plain text. The title loses its
    // outer spaces on the way into the draft.
    QJsonObject draft = evolution_note::draftSnapshot(fields, ops, QStringLiteral("Dor leve\n"), clock);
    EXPECT_EQ(draft.value("title"), "Consulta do dia 03/02/2025");
    // An unset time is kept in the draft as a null value. The request built by createPayload
    // leaves the key out instead.
    EXPECT_TRUE(draft.value("recorded_at").isNull());
    // The draft stores the operations as a string, while the request further down carries them as
    // an array.
    EXPECT_TRUE(draft.value("body_delta").isString());
    // Without a consultation time, the default title of a past day dates it.
    const EvolutionNoteFields restored = evolution_note::fieldsFromDraft(draft, {}, clock);
    ASSERT_TRUE(restored.recordedAt.has_value());
    EXPECT_EQ(restored.recordedAt->date(), QDate(2025, 2, 3));
    // A time written without an offset is the clinic's wall clock.
    draft.insert("recorded_at", "2025-02-03T09:15:00");
    // 09:15 with no offset is read at the clinic, three hours behind UTC, so the same moment is
    // 12:15 UTC.
    EXPECT_EQ(clock.toUtc(*evolution_note::fieldsFromDraft(draft, {}, clock).recordedAt),
        QDateTime(QDate(2025, 2, 3), QTime(12, 15), Qt::UTC));
    // A kept instant reads back as the same wall-clock time.
    draft.insert("recorded_at", "2025-02-03T12:15:00Z");
    EXPECT_EQ(evolution_note::fieldsFromDraft(draft, {}, clock).recordedAt->time(), QTime(9, 15));
    draft.insert("title", "Consulta do dia 16/12/2026");
    // With the time back to null, the title is the only source for a date, and a title naming
    // today gives none, so the restored note stays undated.
    draft.insert("recorded_at", QJsonValue());
    EXPECT_FALSE(evolution_note::fieldsFromDraft(draft, {}, clock).recordedAt.has_value());
}

TEST(EvolutionNoteRules, RequestCarriesTheTagOnlyWhenChosenAndTheTimeInUtc)
{
    EvolutionNoteFields fields;
    fields.title = QStringLiteral(" Retorno ");
    const QJsonArray ops { QJsonObject { { "insert", "Bem\n" } } };
    const ClinicAt clock;
    QJsonObject payload = evolution_note::createPayload(fields, QStringLiteral("Bem"), ops, clock);
    EXPECT_EQ(payload.value("title"), "Retorno");
    // Absence of the key is checked, not a null value: a note without a tag or a time sends
    // neither field.
    EXPECT_FALSE(payload.contains("tag_id"));
    EXPECT_FALSE(payload.contains("recorded_at"));
    EXPECT_EQ(payload.value("body_delta").toArray(), ops);
    EXPECT_EQ(payload.value("metadata").toObject().value("origin"), "medico");
    fields.tagId = QStringLiteral("4511");
    // Qt::UTC only labels the value here. Its digits, 21:30 on the 10th, are taken as clinic time,
    // and createPayload adds the three hours.
    fields.recordedAt = QDateTime(QDate(2026, 12, 10), QTime(21, 30), Qt::UTC); // the clinic's wall clock
    payload = evolution_note::createPayload(fields, QStringLiteral("Bem"), ops, clock);
    EXPECT_EQ(payload.value("tag_id"), "4511");
    // 21:30 at the clinic is already the next day in UTC.
    EXPECT_EQ(payload.value("recorded_at"), "2026-12-11T00:30:00Z");
}

TEST(EvolutionNoteRules, TemplateMenuFollowsTheRecordType)
{
    // Record 3 has neither title nor type. It matches no record type in particular and so shows up
    // in all three menus below, as "Sem título".
    const JsonList templates { { { "id", 1 }, { "title", "Evolução" }, { "template_type", "evolution" } },
        { { "id", 2 }, { "title", "Nota" }, { "template_type", "note" } }, { { "id", 3 } },
        { { "id", 4 }, { "title", "Anamnese curta" }, { "template_type", "anamnesis" } } };
    // Labels are gathered in menu order, so the comparisons below check the order as well as the
    // choice.
    const auto labels = [&](const QString& type) {
        QStringList shown;
        for (const AppSelectOption& option : note_templates::menuOptions(type, templates))
            shown.append(option.label);
        return shown;
    };
    EXPECT_EQ(labels("evolution"), (QStringList { "Evolução", "Sem título" }));
    EXPECT_EQ(labels("note"), (QStringList { "Nota", "Sem título" }));
    // The built-in "Anamnese" stands before the loaded templates, which keep their own order after
    // it.
    EXPECT_EQ(labels("anamnesis"), (QStringList { "Anamnese", "Sem título", "Anamnese curta" }));
    const QJsonArray builtIn = note_templates::anamnesisOps();
    EXPECT_EQ(builtIn.first().toObject().value("insert"), "Anamnese");
    EXPECT_EQ(builtIn.at(3).toObject().value("insert"), "paciente refere ______ há ______.\n");
}

TEST(EvolutionNoteRules, PlaceholdersWithoutAValueStayAsWritten)
{
    // An empty value is treated like a missing one: the CPF placeholder stays in the text, just as
    // the unknown {{x}} does. Spaces inside the braces do not stop a name from matching.
    const QHash<QString, QString> values { { "nome_paciente", "Maria" }, { "cpf_paciente", "" } };
    EXPECT_EQ(note_templates::applyValues("{{nome_paciente}}, {{ nome_paciente }}; {{cpf_paciente}} {{x}}", values),
        "Maria, Maria; {{cpf_paciente}} {{x}}");
}
