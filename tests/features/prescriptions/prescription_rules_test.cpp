// What the prescriptions panel, the recent prescriptions, the assistant and the dispensing page read of
// the service's records, as tables of cases.

#include "core/time/clinic_clock.h"
#include "features/prescriptions/models/assistant_conversation.h"
#include "features/prescriptions/models/pharmacy_dispense.h"
#include "features/prescriptions/models/prescription_filters.h"
#include "features/prescriptions/models/prescription_menu.h"
#include "features/prescriptions/models/prescription_record.h"
#include "features/prescriptions/models/prescription_texts.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Checks how service records become titles, badges, menu entries, filtered lists and texts, by
// calling plain functions with no window and no service. `medication()` and `withMedications()`
// build the records; a null name leaves the key out, which the rules treat differently from an
// empty name. Times are read against a clock offset or a `now` fixed in the test, so results do
// not depend on the day or the machine. Most checks compare whole strings or lists, so the order
// and the separators are part of the rule.
QJsonObject medication(const char* name, const char* dosage = "", const char* frequency = "")
{
    QJsonObject map { { "dosage", dosage }, { "frequency", frequency } };
    // A null name leaves the key out and "" keeps it empty. `recentPrescriptionText()` gives
    // "Medicamento" for the first and an empty line for the second.
    if (name)
        map.insert("name", name);
    return map;
}

// Adds the list to a copy of `record` and keeps its other keys, so a case can join medications
// with a title or instructions.
QJsonObject withMedications(std::initializer_list<QJsonObject> medications, QJsonObject record = {})
{
    QJsonArray list;
    for (const QJsonObject& m : medications)
        list.append(m);
    record.insert("medications", list);
    return record;
}

// Keeps the order of the list, so one comparison checks both which prescriptions are shown and how
// they are sorted.
QStringList titlesOf(const JsonList& prescriptions)
{
    QStringList titles;
    for (const QJsonObject& p : prescriptions)
        titles.append(readText(p, u"title"));
    return titles;
}

// Keeps only the labels, in menu order. Whether an entry is enabled has to be checked on the entry
// itself.
QStringList labelsOf(const QList<PrescriptionMenuEntry>& entries)
{
    QStringList labels;
    for (const PrescriptionMenuEntry& e : entries)
        labels.append(e.label);
    return labels;
}

// A title that is not blank wins, trimmed. Next comes the first medication with the number of the
// others: three give "Dipirona (+2)". A lone medication without a name says nothing, so the title
// is "Prescrição", but with another after it the first becomes "Medicamento (+1)".
TEST(PrescriptionRecordRules, TitlesFromMedications)
{
    struct Case
    {
        QJsonObject record;
        QString title;
    };
    const QList<Case> cases {
        { {}, "Prescrição" },
        { { { "title", "   " } }, "Prescrição" },
        { withMedications({ medication(nullptr) }), "Prescrição" },
        { withMedications({ medication("Dipirona"), medication("A"), medication("B") }), "Dipirona (+2)" },
        { withMedications({ medication(nullptr), medication("A") }), "Medicamento (+1)" },
        { withMedications({ medication("A") }, { { "title", " Receita " } }), "Receita" },
    };
    // The failing record is printed as JSON. The byte array behind `data()` is a temporary that
    // lives until the end of this statement, so it must not be moved out of it.
    for (const Case& c : cases)
        EXPECT_EQ(prescriptionTitle(c.record), c.title) << QJsonDocument(c.record).toJson().data();
}

// Covers how a Memed record is told apart, which badges follow from that, and the text put on the
// clipboard.
TEST(PrescriptionRecordRules, SignedMemedBadgesAndCopyText)
{
    // Both records hold a Memed id and the provider makes the difference. With "memed" as provider
    // the prescription comes from Memed; without it, the id means that a prescription was
    // authenticated there, which counts as signed.
    const QJsonObject memed { { "provider", "memed" }, { "memed", QJsonObject { { "id", "1" } } } };
    const QJsonObject authenticated { { "memed", QJsonObject { { "id", "2" } } }, { "type", "controlled" } };
    EXPECT_TRUE(isPrescriptionSigned(authenticated)) << "authenticated in Memed counts as signed";
    EXPECT_TRUE(isFromMemed(memed));
    EXPECT_FALSE(isAuthenticatedInMemed(memed));
    // The kind's badge stands before the signature's, which is why the checks below read the
    // signature from the last one.
    EXPECT_EQ(prescriptionBadges(authenticated),
        (QList<PrescriptionBadge> { { "Controlado", PrescriptionBadgeTone::danger },
            { "Autenticada na Memed", PrescriptionBadgeTone::success } }));
    EXPECT_EQ(
        prescriptionBadges(QJsonObject { { "signature_status", "refused" } }).last().label, "Assinatura recusada");
    // A record that says nothing about a signature is shown as not signed.
    EXPECT_EQ(prescriptionBadges(QJsonObject {}).last().label, "Não assinada");

    EXPECT_EQ(prescriptionCopyText(QJsonObject { { "instructions", "  Repouso  " } }), "Repouso");
    // The instructions already open with their own heading, in lower case, so none is added. In
    // the next case they do not, and "Instruções:" goes above them.
    EXPECT_EQ(prescriptionCopyText(withMedications(
                  { medication("Dipirona", "500mg", "6/6h") }, { { "instructions", "instruções: beber água" } })),
        "• Dipirona: 500mg · 6/6h\n\ninstruções: beber água");
    // The colon and the space after the name stay even with no dosage or frequency to follow.
    EXPECT_EQ(prescriptionCopyText(withMedications({ medication("Dipirona") }, { { "instructions", "Beber água" } })),
        "• Dipirona: \n\nInstruções:\nBeber água");
}

TEST(PrescriptionRecordRules, MetaLineOnTheClinicsClock)
{
    ClinicClock clock;
    // Three hours behind UTC.
    clock.setOffsetMinutes(-180);
    // The day comes from `prescription_date` and the time from `created_at`: 01:30 UTC less 180
    // minutes is 22:30 of the evening before, which is the day given.
    const QJsonObject record { { "prescription_date", "2026-12-16" }, { "created_at", "2026-12-17T01:30:00Z" },
        { "professional", QJsonObject { { "name", "Dra. Ana" } } }, { "author", QJsonObject { { "name", "Carla" } } } };
    // The professional signs the line with "Por" and the author is named as the one who typed it.
    // In the next check the author stands alone and takes the "Por".
    EXPECT_EQ(prescriptionMetaLine(record, clock), "16/12/2026 · 22:30 · Por Dra. Ana · digitado por Carla");
    EXPECT_EQ(
        prescriptionMetaLine(QJsonObject { { "author", QJsonObject { { "name", "Carla" } } } }, clock), "Por Carla");
}

// One list of four prescriptions goes through each filter in turn; the expected titles also fix
// the order, newest first.
TEST(PrescriptionFilterRules, FiltersSearchAndOrder)
{
    // Given out of order. The date of "c" cannot be read, so it goes last, and its type is neither
    // controlled nor missing.
    const JsonList prescriptions {
        QJsonObject { { "title", "a" }, { "type", "controlled" }, { "prescription_date", "2024-04-30" } },
        QJsonObject { { "title", "b" }, { "prescription_date", "2024-05-03" }, { "signature_status", "signed" },
            { "tags", QJsonArray { QJsonObject { { "id", "t1" }, { "name", "Dor" } } } } },
        QJsonObject { { "title", "c" }, { "type", "outro" }, { "prescription_date", "não é data" },
            { "memed", QJsonObject { { "id", "9" } } } },
        QJsonObject { { "title", "d" }, { "prescription_date", "2024-05-20" },
            { "tags",
                QJsonArray { QJsonObject { { "id", "t1" }, { "name", "Dor aguda" } }, QJsonObject { { "id", 7 } } } } },
    };
    struct Case
    {
        PrescriptionFilter filter;
        QStringList shown;
    };
    // With no filter the order is d, b, a, c. "common" takes all that is not controlled, so a
    // missing type and "outro" both pass. "signed" takes "b" for its status and "c" for its Memed
    // id. The search is trimmed and matches the beginning of a date as text.
    const QList<Case> cases {
        { {}, { "d", "b", "a", "c" } },
        { { .type = "controlled" }, { "a" } },
        { { .type = "common" }, { "d", "b", "c" } },
        { { .signature = "signed" }, { "b", "c" } },
        { { .signature = "unsigned" }, { "d", "a" } },
        { { .tagId = QStringLiteral("t1") }, { "d", "b" } },
        { { .search = QStringLiteral(" 2024-05 ") }, { "d", "b" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(titlesOf(filteredPrescriptions(prescriptions, c.filter)), c.shown) << c.shown.join(",").toStdString();
    const QList<AppSelectOption> tags = prescriptionTagOptions(prescriptions);
    // One option for all tags and one for "t1", which two prescriptions carry under different
    // names. The numeric id 7 gives none.
    ASSERT_EQ(tags.size(), 2) << "a tag without a text id is left out";
    EXPECT_EQ(tags.at(0).label, "Todas as tags");
    EXPECT_EQ(tags.at(1).label, "Dor aguda") << "the last name seen wins";
}

// The entries depend on the prescription's age and signature, on where it was made and on the
// user's rights, so records and contexts are varied against one fixed `now`.
TEST(PrescriptionMenuRules, EntriesByStateAndRight)
{
    const QDateTime now = QDateTime::fromString("2026-12-16T14:30:00Z", Qt::ISODate);
    const PrescriptionMenuContext all { true, true, true, false, true, true, now };
    // 23 hours before `now`, against 25 for `old` below: one on each side of the change from
    // "Excluir" to "Solicitar exclusão".
    const QJsonObject fresh { { "created_at", "2026-12-15T15:30:00Z" } };
    EXPECT_EQ(labelsOf(prescriptionMenuEntries(fresh, all)),
        (QStringList { "Repetir no editor", "Copiar texto", "Gerar PDF", "Enviar", "Assinar (certificado A1)",
            "Solicitar assinatura a…", "Assinar com BirdID (ICP-Brasil)", "Autenticar na Memed",
            "Copiar link de dispensação", "Ver dispensações", "Excluir" }));
    // Signed and with a verification address: signing becomes signing again, asking for a
    // signature goes away, and a link for the patient is offered.
    const QJsonObject old { { "created_at", "2026-12-15T13:30:00Z" }, { "signature_status", "signed" },
        { "verification_url", "https://x" } };
    const QStringList oldLabels = labelsOf(prescriptionMenuEntries(old, all));
    EXPECT_TRUE(oldLabels.contains("Assinar de novo (certificado A1)"));
    EXPECT_FALSE(oldLabels.contains("Solicitar assinatura a…"));
    EXPECT_TRUE(oldLabels.contains("Copiar link para o paciente"));
    EXPECT_EQ(oldLabels.last(), "Solicitar exclusão") << "25 hours after: a request";

    // A copy of `old` with a deletion waiting, so that is the only difference between the two
    // menus.
    QJsonObject pending = old;
    pending.insert("pending_deletion", QJsonObject { { "id", "5" } });
    const QList<PrescriptionMenuEntry> pendingEntries = prescriptionMenuEntries(pending, all);
    // Counted from the end, because the deletion entries close the menu: a disabled notice, then
    // two entries to decide the request, of which the refusal is last.
    EXPECT_EQ(pendingEntries.at(pendingEntries.size() - 3).label, "Exclusão solicitada — aguardando aprovação");
    EXPECT_FALSE(pendingEntries.at(pendingEntries.size() - 3).enabled);
    EXPECT_EQ(pendingEntries.last().label, "Negar exclusão");

    // A prescription made in Memed keeps neither the editor nor the signing entries. It is 23
    // hours old, so it can still be deleted directly.
    const QJsonObject memed { { "provider", "memed" }, { "created_at", "2026-12-15T15:30:00Z" } };
    EXPECT_EQ(labelsOf(prescriptionMenuEntries(memed, all)), (QStringList { "Link digital / PDF", "Excluir" }));
    // Only `now` is set, so the rights keep their default values and neither repeating nor
    // deleting is offered.
    EXPECT_FALSE(labelsOf(prescriptionMenuEntries(fresh, { .now = now })).contains("Repetir no editor"));
    EXPECT_FALSE(labelsOf(prescriptionMenuEntries(fresh, { .now = now })).contains("Excluir"));

    // A refused signature can be asked for again and a pending one cannot. A Memed object rules
    // the request out even when it is empty.
    EXPECT_TRUE(offersSignatureRequest(QJsonObject { { "signature_status", "refused" } }));
    EXPECT_FALSE(offersSignatureRequest(QJsonObject { { "signature_status", "pending" } }));
    EXPECT_FALSE(offersSignatureRequest(QJsonObject { { "memed", QJsonObject {} } }));
}

// Texts built from one record or a list of hits, and the signed PDF read from a reply.
TEST(PrescriptionTextRules, RecentTextsAllergiesAndSignedPdfs)
{
    // Instructions that are not blank win over the medications and are trimmed.
    EXPECT_EQ(recentPrescriptionText(withMedications({ medication("Dipirona") }, { { "instructions", " Livre " } })),
        "Livre");
    // The first name is trimmed, the missing one becomes "Medicamento", and the empty one leaves
    // an empty third line, hence the line break at the end.
    EXPECT_EQ(recentPrescriptionText(withMedications(
                  { medication(" Dipirona ", "500mg", "6/6h"), medication(nullptr, "1g"), medication("") })),
        "Dipirona: 500mg · 6/6h\nMedicamento: 1g\n");
    EXPECT_TRUE(recentPrescriptionText(QJsonObject { { "instructions", "   " } }).isEmpty());
    // The day is taken as written, at 23:00 with an offset of three hours; turned into UTC it
    // would already be the next day.
    EXPECT_EQ(recentPrescriptionSubtitle(QJsonObject { { "prescription_date", "2024-05-03T23:00:00-03:00" },
                  { "type", "controlled" }, { "author", QJsonObject { { "name", "Dra. Ana" } } } }),
        "03/05/2024 · Controle especial · Por Dra. Ana");
    EXPECT_TRUE(recentPrescriptionSubtitle(QJsonObject {}).isEmpty());

    // The allergy is named in brackets only after a name that differs from it by more than case:
    // "Dipirona sódica" gets "(contém dipirona)" and "Dipirona" does not.
    EXPECT_EQ(allergyHitsText({ QJsonObject { { "found", "Dipirona" }, { "allergy", "dipirona" } },
                  QJsonObject { { "found", "Dipirona sódica" }, { "allergy", "dipirona" } } }),
        "A receita tem Dipirona, Dipirona sódica (contém dipirona). Confira a alergia na ficha antes de gerar.");

    EXPECT_EQ(
        signedPdfOf(QJsonObject { { "signed_pdf_base64", QString::fromLatin1(QByteArray("%PDF-1.4").toBase64()) } }),
        QByteArray("%PDF-1.4"));
    // A null, an empty text, a text that is not base64 and a number all give no PDF, so a caller
    // can test the result before showing anything.
    for (const QJsonValue& bad : { QJsonValue(), QJsonValue(""), QJsonValue("não é base64!"), QJsonValue(12) })
        EXPECT_FALSE(signedPdfOf(QJsonObject { { "signed_pdf_base64", bad } }))
            << bad.toVariant().toString().toStdString();
}

// Covers what an answer adds to the history sent back to the service, and which suggestions are
// still to be carried.
TEST(AssistantConversationRules, HistoryAndCarryLabels)
{
    AssistantMessage answer = AssistantMessage::assistant(QStringLiteral("Sugestões"),
        { QJsonObject { { "name", "Ibuprofeno" } }, QJsonObject { { "name", "Paracetamol" } } }, {});
    const AssistantMessage written
        = AssistantMessage::assistant(QStringLiteral("Pronto"), {}, QStringLiteral("Solicito hemograma"));
    // The suggestions are joined with "; " in brackets on a line of their own, while a written
    // text goes whole under its heading.
    EXPECT_EQ(answer.asHistory(), "Sugestões\n(Sugestões: Ibuprofeno; Paracetamol)");
    EXPECT_EQ(written.asHistory(), "Pronto\n(Texto escrito:)\nSolicito hemograma");
    const JsonList history = assistantHistory({ AssistantMessage::user(QStringLiteral("Oi")), answer });
    EXPECT_EQ(history.first(), (QJsonObject { { "role", "user" }, { "content", "Oi" } }));
    // These are positions in the list of suggestions. Both are ticked and 0 has already been
    // carried, so only 1 is left to take.
    answer.selected = { 1, 0 };
    answer.taken = { 0 };
    EXPECT_EQ(answer.toTake(), QList<int> { 1 });
    EXPECT_EQ(assistantCarryLabel(0), "Marque o que vai para a receita");
    EXPECT_EQ(assistantCarryLabel(1), "Levar 1 para a receita");
    EXPECT_EQ(assistantCarryLabel(2), "Levar 2 para a receita");
    // The last argument marks the suggestion as taken, which adds the line "Na receita". Frequency
    // and route share the first line; quantity, reason and source the second.
    EXPECT_EQ(assistantSuggestionDetails(QJsonObject { { "frequency", "8/8h" }, { "route", "via oral" },
                                             { "quantity", "10" }, { "why", "dor" }, { "source", "diretriz" } },
                  true),
        "8/8h — via oral\nQtd.: 10 · dor · Fonte: diretriz\nNa receita");
}

// From a pharmacy's reply to the body it sends: which items are listed, which start ticked and
// which may still be dispensed.
TEST(PharmacyDispenseRules, ItemsTicksAndBody)
{
    // Medications come as objects or as plain text. One has no name and "Amoxicilina" comes twice,
    // once in each form.
    const QJsonObject reply { { "prescription",
                                  QJsonObject { { "medications",
                                      QJsonArray { QJsonObject { { "name", "Amoxicilina" }, { "details", "500 mg" } },
                                          "Dipirona", QJsonObject { { "details", "sem nome" } }, "Amoxicilina" } } } },
        { "dispensed_medications", QJsonArray { "Dipirona" } } };
    const DispenseState state = DispenseState::fromReply(reply);
    // Four elements less the nameless one. The repeated name still counts as two items.
    EXPECT_EQ(state.items.size(), 3) << "an element without a name is dropped";
    EXPECT_FALSE(state.allDispensed());
    // Ticks are kept by name, so both "Amoxicilina" items share one. An item starts ticked unless
    // it was already dispensed.
    QHash<QString, bool> ticks = state.initialSelection();
    EXPECT_TRUE(ticks.value("Amoxicilina"));
    EXPECT_FALSE(ticks.value("Dipirona"));
    EXPECT_EQ(state.toDispense(ticks), QStringList { "Amoxicilina" }) << "one name, one entry";
    ticks.insert("Dipirona", true);
    EXPECT_EQ(state.toDispense(ticks), QStringList { "Amoxicilina" }) << "what was dispensed is never sent again";
    // With no items there is nothing left to dispense, yet that must not read as a prescription
    // fully dispensed.
    EXPECT_FALSE(DispenseState {}.allDispensed());

    // Compares the whole body, so a blank note must leave the key out and not send it empty.
    EXPECT_EQ(dispenseBody({ "A" }, QStringLiteral("   ")), (QJsonObject { { "medications", QJsonArray { "A" } } }));
    EXPECT_EQ(dispenseBody({ "A" }, QStringLiteral(" lote 3 ")).value("notes"), "lote 3");

    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    // A date that cannot be read is left out of the line, and the names are still joined.
    EXPECT_EQ(dispensationFootLine(QJsonObject { { "dispensed_at", "ontem" }, { "pharmacy_name", "Drogaria" },
                                       { "clinic_name", "Clínica" } },
                  clock),
        "Drogaria · Clínica");
    // 01:00 UTC less 180 minutes is 22:00 of the day before, so the day changes along with the
    // hour.
    EXPECT_EQ(
        dispensationFootLine(QJsonObject { { "dispensed_at", "2026-12-17T01:00:00Z" } }, clock), "16/12/2026 22:00");
}

} // namespace
