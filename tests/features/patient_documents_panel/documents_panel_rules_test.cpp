// The documents panel's rules without widgets: kind names and titles, drafts and unsaved text, the bodies
// sent, what the library asks and shows, where a template belongs, how it reaches the body, and the history
// rows' menus.

#include "core/rich_text/rich_text_content.h"
#include "features/patient_documents/document_deletion_requests.h"
#include "features/patient_documents_panel/models/composer_snapshot.h"
#include "features/patient_documents_panel/models/document_history_rows.h"
#include "features/patient_documents_panel/models/document_kind.h"
#include "features/patient_documents_panel/models/document_payloads.h"
#include "features/patient_documents_panel/models/template_library.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Turns a JSON literal into the object under test. A literal that fails to parse gives an empty
// object rather than an error, so a typo here shows up as missing fields in the assertions.
QJsonObject objectOf(const char* json) { return QJsonDocument::fromJson(json).object(); }

// Array counterpart of objectOf. An element that isn't an object still takes a place in the list,
// as an empty object, and a literal that fails to parse gives an empty list.
JsonList listOf(const char* json)
{
    JsonList list;
    for (const QJsonValue& value : QJsonDocument::fromJson(json).array())
        list.append(value.toObject());
    return list;
}

TEST(DocumentKindRulesTest, StandardTitlesExamplesAndFileTitles)
{
    // Only some slugs have a standard title. "outros" yields no value at all, so callers must
    // check before using the result.
    EXPECT_EQ(document_kind::standardTitle("exames"), "Solicitação Exame");
    EXPECT_FALSE(document_kind::standardTitle("outros"));
    // A blank name is replaced by "Paciente", and the date is written as day, month and two-digit
    // year without separators: 5 March 2024 becomes 050324.
    EXPECT_EQ(document_kind::standardTitleExample("prescricao", "   ", QDate(2024, 3, 5)),
        "Receita Simples - Paciente 050324");
    EXPECT_EQ(
        document_kind::standardTitleExample("dieta", " Ana Souza ", QDate(2026, 12, 16)), "Dieta - Ana Souza 161226");
    // The flag tells whether the record is a prescription. With a blank title, a document falls
    // back to one generic name, while a prescription is named after its type.
    EXPECT_EQ(document_kind::fileTitle(objectOf(R"({"title": "  "})"), false), "Documento");
    EXPECT_EQ(
        document_kind::fileTitle(objectOf(R"({"type": "controlled"})"), true), "Receituário de controle especial");
    EXPECT_EQ(document_kind::fileTitle(objectOf(R"({"type": "common"})"), true), "Receita");
    // A title with text in it wins over the type, and its outer spaces are dropped.
    EXPECT_EQ(document_kind::fileTitle(objectOf(R"({"title": " Dieta ", "type": "controlled"})"), true), "Dieta");
    const JsonList types
        = listOf(R"([{"id": "t1", "slug": "laudo", "name": "Laudos"}, {"id": "t2", "slug": "laudo"}])");
    // Both types share the slug "laudo", so list order decides and the first one, t1, is taken.
    EXPECT_EQ(document_kind::documentTypeIdOf(types, "laudo"), "t1");
    EXPECT_EQ(document_kind::kindName(types, QString("t1")), "Laudos");
    // t2 is in the list but has no name, so it gets the same wording as an absent id.
    EXPECT_EQ(document_kind::kindName(types, QString("t2")), "esta aba");
    EXPECT_EQ(document_kind::kindName(types, std::nullopt), "esta aba");
}

// An impossible day is no day at all, never the next one.
TEST(DocumentKindRulesTest, DocumentDaysAreReadStrictly)
{
    EXPECT_EQ(document_kind::documentDay(objectOf(R"({"document_date": "2026-12-10"})"), false), QDate(2026, 12, 10));
    EXPECT_FALSE(document_kind::documentDay(objectOf(R"({"document_date": "2026-02-31"})"), false));
    // The day-first form with slashes gives no date, so it can't be mistaken for 12 October.
    EXPECT_FALSE(document_kind::documentDay(objectOf(R"({"document_date": "10/12/2026"})"), false));
    // For a prescription the day comes from prescription_date instead of document_date.
    EXPECT_EQ(document_kind::documentDay(objectOf(R"({"prescription_date": "2026-12-01"})"), true), QDate(2026, 12, 1));
}

// Builds composer content whose plain text and delta operations say the same thing. Both end in a
// newline, so an empty body is "\n" and not an empty string: rules that look for text have to
// ignore whitespace. Medications are left unset.
ComposerContent contentOf(const QString& title, const QString& body, QStringList tags = {})
{
    ComposerContent content;
    content.title = title;
    content.bodyText = body + u'\n';
    content.bodyOps = QJsonArray { QJsonObject { { "insert", QString(body + u"\n") } } };
    content.tagIds = std::move(tags);
    return content;
}

TEST(ComposerSnapshotTest, WhatCountsAsTextAndWhatADraftKeeps)
{
    // Neither a title of spaces, nor a body holding just its newline, nor a tag counts as text. A
    // title alone does, as the next line shows.
    EXPECT_FALSE(composer_snapshot::hasText(contentOf("   ", "", { "t1" })));
    EXPECT_TRUE(composer_snapshot::hasText(contentOf("Dieta", "")));
    // Tags alone are never kept.
    EXPECT_TRUE(composer_snapshot::draftSnapshot(contentOf("", "", { "t1" }), false, false, std::nullopt).isEmpty());
    // The tag that was dropped on its own above is kept here, because there is text beside it. The
    // id "42" is stored so the draft can be tied to the document that was open.
    const QJsonObject draft
        = composer_snapshot::draftSnapshot(contentOf("Dieta", "Arroz", { "t1" }), false, true, "42");
    EXPECT_EQ(draft.value("open_doc_id").toString(), "42");
    EXPECT_EQ(draft.value("tag_ids").toArray(), QJsonArray { "t1" });
    // What draftSnapshot writes must be recognised by draftHasContent, otherwise a stored draft
    // would be taken for an empty one.
    EXPECT_TRUE(composer_snapshot::draftHasContent(draft));
    // Reading applies the same rule as writing: blank title, lone newline and a tag make no
    // content.
    EXPECT_FALSE(composer_snapshot::draftHasContent(
        objectOf(R"({"title": "  ", "body_delta": [{"insert": "\n"}], "tag_ids": ["t1"]})")));
    EXPECT_TRUE(composer_snapshot::draftHasContent(objectOf(R"({"title": "Só o título"})")));

    const ComposerContent reopened = contentOf("Laudo", "Texto");
    // The fingerprint is taken from the title and the body operations as loaded. Tags are not
    // passed in, so it can't reflect a change to them.
    const QString loaded = composer_snapshot::fingerprint(reopened.title, reopened.bodyOps);
    EXPECT_FALSE(composer_snapshot::hasUnsavedText(reopened, loaded));
    EXPECT_TRUE(composer_snapshot::hasUnsavedText(contentOf("Laudo", "Texto novo"), loaded));
    // With no fingerprint to compare against, having text is enough to count as unsaved; the blank
    // content on the next line does not.
    EXPECT_TRUE(composer_snapshot::hasUnsavedText(reopened, std::nullopt));
    EXPECT_FALSE(composer_snapshot::hasUnsavedText(contentOf(" ", ""), std::nullopt));
}

TEST(DocumentPayloadsTest, TheBodiesSent)
{
    // A blank title, an empty tag list and an absent professional leave their keys out of the body
    // instead of sending empty values.
    const QJsonObject untitled = document_payloads::documentCreationBody(
        { contentOf("  ", "Arroz"), QString("dt-dieta"), QStringLiteral("1"), std::nullopt });
    EXPECT_FALSE(untitled.contains("title"));
    EXPECT_FALSE(untitled.contains("tag_ids"));
    EXPECT_FALSE(untitled.contains("professional_user_id"));
    EXPECT_EQ(untitled.value("status").toString(), "draft");
    // document_type stays "other" even with a type given; the specific one travels in
    // document_type_id.
    EXPECT_EQ(untitled.value("document_type").toString(), "other");
    EXPECT_EQ(untitled.value("document_type_id").toString(), "dt-dieta");
    const QJsonObject full = document_payloads::documentCreationBody(
        { contentOf(" Plano ", "Arroz", { "4521" }), std::nullopt, QStringLiteral("1"), 7 });
    EXPECT_EQ(full.value("title").toString(), "Plano");
    EXPECT_FALSE(full.contains("document_type_id"));
    EXPECT_EQ(full.value("professional_user_id").toInt(), 7);
    EXPECT_EQ(full.value("tag_ids").toArray(), QJsonArray { "4521" });

    // This content holds both free text and one medication. It is sent twice with both flags
    // flipped, to show that the flags and not the content decide which half goes out.
    ComposerContent prescription = contentOf("", "Dipirona 500 mg");
    prescription.medications = QJsonArray { QJsonObject { { "name", "Amoxicilina" } } };
    const QJsonObject free = document_payloads::prescriptionCreationBody({ prescription, false, true, std::nullopt });
    EXPECT_EQ(free.value("type").toString(), "common");
    EXPECT_EQ(free.value("instructions").toString(), "Dipirona 500 mg");
    EXPECT_TRUE(free.contains("instructions_delta"));
    EXPECT_TRUE(free.value("medications").toArray().isEmpty());
    // Now the medication goes out and the free text stays behind: the instructions read as empty
    // and their delta is left out, although the composer still holds "Dipirona 500 mg".
    const QJsonObject structured
        = document_payloads::prescriptionCreationBody({ prescription, true, false, std::nullopt });
    EXPECT_EQ(structured.value("type").toString(), "controlled");
    EXPECT_EQ(structured.value("instructions").toString(), "");
    EXPECT_FALSE(structured.contains("instructions_delta"));
    EXPECT_EQ(structured.value("medications").toArray().size(), 1);

    // Unlike creation, an update carries the tag list even when it is empty. A missing key would
    // fail this comparison, since an undefined value differs from an empty array.
    EXPECT_EQ(document_payloads::documentUpdateBody(contentOf(" Laudo ", "x")).value("tag_ids"), QJsonArray());
}

TEST(TemplateLibraryTest, WhatTheListAsksFor)
{
    using template_library::LibraryQuery;
    // The first field is either a folder id or a marker. "__root__" turns into the rootOnly flag
    // and must not be sent as a folder id.
    const DocumentFilters root = template_library::listFilters({ "__root__", "", "both", std::nullopt, std::nullopt });
    EXPECT_TRUE(root.rootOnly);
    EXPECT_EQ(root.patientId, QString());
    // "__all__" sets neither rootOnly nor a folder, so nothing narrows the place, while tag and
    // template kind pass through unchanged.
    const DocumentFilters all
        = template_library::listFilters({ "__all__", "", "both", QString("t1"), QString("text") });
    EXPECT_FALSE(all.rootOnly);
    EXPECT_FALSE(all.folderId);
    EXPECT_EQ(all.tagId, "t1");
    EXPECT_EQ(all.templateKind, "text");
    const DocumentFilters folder = template_library::listFilters({ "f-1", "", "both", std::nullopt, std::nullopt });
    EXPECT_EQ(folder.folderId, "f-1");
    // A search spans every folder.
    const DocumentFilters search
        = template_library::listFilters({ "f-1", "hemo", "title", std::nullopt, std::nullopt });
    // The query names folder f-1, but the search text "hemo" makes the filters drop it.
    EXPECT_FALSE(search.folderId);
    EXPECT_FALSE(search.rootOnly);
    EXPECT_EQ(search.q, "hemo");
    EXPECT_EQ(search.searchIn, "title");
    EXPECT_EQ(template_library::trashFilters().trashed, "only");
    // The trash leaves the patient unset, whereas the list above sets it to an empty value, so the
    // two cases must be kept apart.
    EXPECT_FALSE(template_library::trashFilters().patientId);
}

TEST(TemplateLibraryTest, SubtitlesAndEmptyTexts)
{
    EXPECT_FALSE(template_library::modelListMixesTypes(
        listOf(R"([{"document_type_name": "Laudo"}, {"document_type_name": "Laudo"}])"), false));
    // The same two equal names count as mixed once the flag is true, so the flag overrides the
    // comparison.
    EXPECT_TRUE(template_library::modelListMixesTypes(
        listOf(R"([{"document_type_name": "Laudo"}, {"document_type_name": "Laudo"}])"), true));
    // A template without a type name differs from one called "Laudo", which is enough to make the
    // list mixed.
    EXPECT_TRUE(template_library::modelListMixesTypes(listOf(R"([{"document_type_name": "Laudo"}, {}])"), false));
    // The flags stand for trash, topic templates and search, in that order.
    EXPECT_EQ(template_library::emptyLabel(true, false, false), "Lixeira vazia.");
    EXPECT_EQ(template_library::emptyLabel(false, false, true), "Nada encontrado.");
    EXPECT_EQ(template_library::emptyLabel(false, false, false), "Nenhum modelo nesta pasta.");
    EXPECT_TRUE(template_library::emptyLabel(false, true, false).startsWith("Nenhum modelo de tópicos aqui."));
}

TEST(TemplateLibraryTest, WhereATemplateBelongs)
{
    // The chain deep, sub, sx ends in a folder whose icon carries the slug "exames". "free" has no
    // such icon, and loop1 and loop2 are each other's parent.
    const JsonList folders = listOf(R"([
        {"id": "sx", "icon": "system-doc-exames"}, {"id": "sub", "parent_id": "sx"}, {"id": "deep", "parent_id": "sub"},
        {"id": "free"}, {"id": "loop1", "parent_id": "loop2"}, {"id": "loop2", "parent_id": "loop1"}])");
    const JsonList types = listOf(R"([{"id": "tx", "slug": "exames", "name": "Exames"},
        {"id": "tl", "slug": "laudo", "name": "Laudo"}])");
    // Reduces the result to the type's id, or "none" when no type is found, so each case below
    // fits on one line.
    const auto home = [&](const char* json) {
        const std::optional<QJsonObject> type = template_library::homeTypeOf(objectOf(json), folders, types);
        return type ? type->value("id").toString() : QString("none");
    };
    // The walk climbs from deep through sub to sx, whose icon leads to type tx. That beats the
    // template's own tl.
    EXPECT_EQ(home(R"({"folder_id": "deep", "document_type_id": "tl"})"), "tx");
    EXPECT_EQ(home(R"({"folder_id": "free", "document_type_id": "tl"})"), "tl");
    EXPECT_EQ(home(R"({"document_type_id": "tl"})"), "tl");
    // The parents form a cycle, so the walk must notice it and stop; without that this call would
    // never return.
    EXPECT_EQ(home(R"({"folder_id": "loop1"})"), "none");
    // An unknown folder with no type of its own ends without a home, not with an error.
    EXPECT_EQ(home(R"({"folder_id": "gone"})"), "none");
}

// The body is read into rich text first: a value with markup stays text, whatever the template's format.
TEST(TemplateLibraryTest, VariablesFillTheParsedBodyNeverItsMarkup)
{
    // The value looks like HTML on purpose. If it were put in before the body is parsed, its tags
    // would become a link and bold text.
    const VariableValues tokens { { "nome_paciente", "<a href=\"https://x.example\">Ana</a> <b>Souza</b>" } };
    const QJsonArray fromHtml
        = template_library::insertionOps(objectOf(R"({"body": "<p>Para <b>{{nome_paciente}}</b></p>"})"), tokens);
    RichTextController html(Delta::fromJson(fromHtml));
    // The tags must come back as literal characters, which shows that the value was inserted after
    // parsing.
    EXPECT_EQ(RichTextContent::plainTextFromController(html).trimmed(),
        "Para <a href=\"https://x.example\">Ana</a> <b>Souza</b>");
    for (const QJsonValue& op : fromHtml)
        EXPECT_FALSE(op.toObject().value("attributes").toObject().contains("link"));
    const QJsonArray fromDelta = template_library::insertionOps(
        objectOf(
            R"({"body_delta": [{"insert": "{{nome_paciente}}", "attributes": {"italic": true}}, {"insert": "\n"}]})"),
        tokens);
    // The token fills the whole insert, so the value replaces it entirely and the operation keeps
    // its italic attribute.
    EXPECT_EQ(fromDelta.first().toObject().value("insert").toString(), tokens.value("nome_paciente"));
    EXPECT_TRUE(fromDelta.first().toObject().value("attributes").toObject().value("italic").toBool());
    // An empty body still gives one newline operation, which is the smallest complete document.
    EXPECT_EQ(template_library::insertionOps(objectOf(R"({"body": ""})"), tokens),
        (QJsonArray { QJsonObject { { "insert", "\n" } } }));
    // A record without a body has to be fetched in full. A body that is present but empty counts
    // as complete, while a topic template needs the full record even with a body.
    EXPECT_TRUE(template_library::needsFullRecord(objectOf(R"({"title": "x"})")));
    EXPECT_FALSE(template_library::needsFullRecord(objectOf(R"({"body": ""})")));
    EXPECT_TRUE(template_library::needsFullRecord(objectOf(R"({"template_type": "topic", "body": "x"})")));
}

// Flattens a menu into comparable strings, marking disabled entries with "(off)". Order is kept,
// so the expectations below fix the order of the entries as well.
QStringList valuesOf(const QList<document_history_rows::MenuEntry>& entries)
{
    QStringList values;
    for (const auto& entry : entries)
        values.append(entry.value + (entry.enabled ? "" : "(off)"));
    return values;
}

TEST(DocumentHistoryRowsTest, EachRowOffersWhatItsStateAllows)
{
    const QDateTime now(QDate(2026, 12, 16), QTime(14, 30), QTimeZone::utc());
    document_history_rows::MenuRights writer { .canCreate = true, .canDelete = true };
    // Age is measured against the fixed moment above. The signed document is 15 days old, so it
    // offers request_deletion, while the one created four and a half hours earlier offers delete.
    // A draft can be deleted at any age, and it has continue_draft in place of repeat and no
    // move_tab. A pending deletion replaces both deletion entries with a disabled one, and an
    // approver also gets approve and deny. While a signature is under way, the signing and
    // delegate entries disappear but delete stays.
    const struct
    {
        const char* name;
        const char* document;
        // Rights not named in a row keep their defaults; with none named, the reader is left with
        // print alone.
        document_history_rows::MenuRights rights;
        QStringList values;
    } cases[] = {
        { "a draft of a year ago", R"({"status": "draft", "created_at": "2025-12-01T10:00:00Z"})", writer,
            { "continue_draft", "print", "send", "sign_local", "delegate", "delete" } },
        { "a signed, old document",
            R"({"status": "published", "signature_status": "signed", "created_at": "2026-12-01T10:00:00Z"})", writer,
            { "repeat", "print", "send", "move_tab", "request_deletion" } },
        { "fresh, with the cloud", R"({"status": "published", "created_at": "2026-12-16T10:00:00Z"})",
            { .canCreate = true, .canDelete = true, .vidaasAvailable = true, .birdIdAvailable = true },
            { "repeat", "print", "send", "move_tab", "sign_vidaas", "sign_birdid", "sign_local", "delegate",
                "delete" } },
        { "pending, no approver",
            R"({"status": "published", "created_at": "2026-12-01T10:00:00Z", "pending_deletion": {"id": 5}})", writer,
            { "repeat", "print", "send", "move_tab", "sign_local", "delegate", "pending_deletion(off)" } },
        { "pending, approver", R"({"created_at": "2026-12-01T10:00:00Z", "pending_deletion": {"id": 5}})",
            { .canApproveDeletion = true }, { "print", "pending_deletion(off)", "approve_deletion", "deny_deletion" } },
        { "reader", R"({"status": "published", "created_at": "2026-12-16T10:00:00Z"})", {}, { "print" } },
        { "a signature under way", R"({"status": "published", "created_at": "2026-12-16T10:00:00Z"})",
            { .canCreate = true, .canDelete = true, .vidaasAvailable = true, .signing = true },
            { "repeat", "print", "send", "move_tab", "delete" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(valuesOf(document_history_rows::menuEntries(objectOf(c.document), c.rights, now)), c.values)
            << c.name;
}

TEST(DocumentHistoryRowsTest, BadgesSayTheState)
{
    using Badge = document_history_rows::Badge;
    // A draft without a signature status still gets the unsigned badge. The outer parentheses keep
    // the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(document_history_rows::statusBadges(objectOf(R"({"status": "draft"})")),
        (QList<Badge> { { "Rascunho", BadgeTone::gold }, { "Não assinado", BadgeTone::neutral } }));
    // With no status given, neither the draft nor the unsigned badge appears; the signature badge
    // comes before the deletion one.
    EXPECT_EQ(document_history_rows::statusBadges(
                  objectOf(R"({"signature_status": "refused", "pending_deletion": {"id": 1}})")),
        (QList<Badge> { { "Assinatura recusada", BadgeTone::danger },
            { "Exclusão solicitada por alguém da equipe", BadgeTone::gold } }));
}

// Only a draft or a known age under 24 hours lets a document go at once.
TEST(DocumentDeletionRuleTest, TheTwentyFourHours)
{
    // The limit falls at 14:30:00 UTC on 15 December. One second later is still under 24 hours and
    // passes, while exactly 24 hours does not. 11:30:01 at -03:00 is 14:30:01 UTC, so offsets must
    // be converted before comparing. A date in the future passes too.
    const QDateTime now(QDate(2026, 12, 16), QTime(14, 30), QTimeZone::utc());
    const struct
    {
        // Held as a raw JSON value so that a null can be tested beside empty, unreadable and
        // impossible dates. Each of these means an unknown age, which refuses deletion unless the
        // status is draft.
        QJsonValue createdAt;
        std::optional<QString> status;
        bool deletes;
    } cases[] = {
        { "2026-12-15T14:30:01Z", std::nullopt, true },
        { "2026-12-15T14:30:00Z", std::nullopt, false },
        { "2026-12-15T11:30:01-03:00", QString("published"), true },
        { "2025-12-01T10:00:00Z", QString("draft"), true },
        { "2026-12-17T09:00:00Z", std::nullopt, true },
        { QJsonValue(), std::nullopt, false },
        { "", std::nullopt, false },
        { "ontem", std::nullopt, false },
        { "2026-02-31T10:00:00Z", std::nullopt, false },
        { QJsonValue(), QString("draft"), true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(canStillDelete(c.createdAt, c.status, now), c.deletes) << c.createdAt.toString().toStdString();
}

} // namespace
