/*
 * Exercises the rules of the execution form on plain data, without opening a window. Most tests
 * build a JSON reply, pass it through readExecutionComposition and ExecutionForm::apply, change
 * the form by its setters, then compare its rows and texts or the JSON it would send. Lot, number
 * and note functions are also called directly, with the current day passed in where expiry
 * matters. Rows are addressed by index, so a test that removes or appends a row has to count on
 * the new positions afterwards. The closing tests cover the signing title and the re-encoding of
 * photos before upload.
 */
#include "features/execution/models/execution_form.h"
#include "features/execution/models/execution_lots.h"
#include "features/execution/models/execution_numbers.h"
#include "features/execution/models/execution_photo_upload.h"
#include "features/execution/models/multi_service_rules.h"
#include "features/execution/widgets/execution_notes_tab.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace oravela {
namespace {

// Optional values are left out rather than written empty, so an undated lot has no expiry_date key
// at all. The batch number is the id behind a "B", which is why the label of lot "b" reads "Lote
// Bb" further down.
QJsonObject lot(const QString& id, const QString& expiry, bool isDefault = false, const QString& location = {})
{
    QJsonObject record { { "id", id }, { "batch_number", QString("B" + id) }, { "is_default", isDefault } };
    if (!expiry.isEmpty())
        record.insert("expiry_date", expiry);
    if (!location.isEmpty()) {
        record.insert("location_id", location);
        record.insert("location_name", QString("Sala " + location));
    }
    return record;
}

// The item name derives from the id, so "s1" is "Item s1" in the bodies compared later. Category
// and lots are written even when empty; a test that needs a key to be absent removes it or builds
// its own object.
QJsonObject supply(const QString& id, double quantity, const QJsonArray& lots = {}, const QString& category = {})
{
    return { { "stock_item_id", id }, { "item_name", QString("Item " + id) }, { "unit", "un" },
        { "quantity", quantity }, { "category", category }, { "lots", lots } };
}

// The quantity is fixed at 2 kits, so a component of 0.5 per kit starts at 1.0. The default mark
// sits on the second lot, which tells a choice by mark from a choice by position.
QJsonObject kit(double componentPerKit)
{
    return { { "stock_item_id", "kit1" }, { "item_name", "Kit" }, { "unit", "kit" }, { "quantity", 2 },
        { "kit_components",
            QJsonArray { QJsonObject { { "stock_item_id", "c1" }, { "item_name", "Gaze" }, { "unit", "ml" },
                { "quantity", componentPerKit },
                { "lots", QJsonArray { lot("l1", "2027-01-10"), lot("l2", "2027-05-01", true) } } } } } };
}

// Takes the same two steps for every test: read the reply, then apply it to a fresh form. No day
// is set here, so the expiry test that needs one builds its own form and calls setToday before
// apply.
ExecutionForm formWith(const QJsonObject& reply)
{
    ExecutionForm form;
    form.apply(readExecutionComposition(reply));
    return form;
}

// Both decimal signs are read but only the comma is written, so "2.5" comes back as "2,5". Empty
// and unreadable text both read as 0, so the number alone cannot tell an empty field from a typed
// zero.
TEST(ExecutionNumbers, OneReaderAndOneWriterWithTheDecimalComma)
{
    const struct
    {
        QString typed;
        double read;
        QString written;
    } cases[] = { { "1,5", 1.5, "1,5" }, { "2.5", 2.5, "2,5" }, { "3", 3, "3" }, { "", 0, "0" }, { "abc", 0, "0" },
        { "0,25", 0.25, "0,25" } };
    // The writer is given the expected number, not the one just parsed, so a reading error does
    // not also show up as a writing error.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(executionQuantity(c.typed), c.read) << c.typed.toStdString();
        EXPECT_EQ(executionQuantityText(c.read), c.written) << c.typed.toStdString();
    }
}

// Lots of one location are brought together in the order the locations first appear, keeping list
// order inside each group: a, b, c, d with locations X, Y, X and none becomes a, c, b, d.
TEST(ExecutionLots, GroupingLabelsDefaultsAndTheEarlierExpiringWarning)
{
    const JsonList lots { lot("a", "2025-03-10", false, "X"), lot("b", "2025-02-01", true, "Y"),
        lot("c", "2025-01-15", false, "X"), lot("d", "2025-01-15") };
    QStringList grouped;
    for (const QJsonObject& entry : groupLotsByLocation(lots))
        grouped.append(entry.value("id").toString());
    EXPECT_EQ(grouped, QStringList({ "a", "c", "b", "d" }));
    // On a day before every expiry.
    const QDate early(2025, 1, 1);
    // The marked lot wins while it is still good, even though c and d expire earlier.
    EXPECT_EQ(defaultLotId(lots, early), "b");
    EXPECT_EQ(executionLotLabel(lots[1], early), QString::fromUtf8("★ Sala Y · Lote Bb · val 01/02/2025"));
    // Three lots expire before the 10 March of a: b on 1 February, c and d on 15 January. The
    // earliest day wins, not the first earlier lot in the list, and list order only settles the
    // tie.
    EXPECT_EQ(earlierExpiringLot(lots, lots[0], early)->value("id"), "c") << "the first of two equally early lots";
    EXPECT_FALSE(earlierExpiringLot(lots, lots[2], early)) << "nothing expires strictly before";
    EXPECT_EQ(earlierExpiringLot(lots, lot("z", {}), early)->value("id"), "c")
        << "an undated lot: every dated one is earlier";
    // A date-only expiry is a day, never moved by a zone.
    EXPECT_EQ(lotExpiry(lot("e", "2026-12-31")), QDate(2026, 12, 31));
}

// An expired lot is marked and never a default: an expired default gives way to the good lot expiring first, and
// is not the lot the warning sends the user to. A lot is good through its expiry day.
TEST(ExecutionLots, AnExpiredLotIsMarkedAndNeverTheDefault)
{
    // List order and expiry order differ on purpose of the cases below: "later" (1 June) stands
    // before "sooner" (20 January), so a replacement picked by position would fail the third case.
    const JsonList lots { lot("old", "2026-12-10", true), lot("later", "2027-06-01"), lot("sooner", "2027-01-20"),
        lot("undated", {}) };
    const struct
    {
        const char* name;
        QDate today;
        std::optional<QString> expectedDefault;
    } cases[] = {
        { "before its expiry the default stands", QDate(2026, 12, 9), QStringLiteral("old") },
        { "on its expiry day it is still good", QDate(2026, 12, 10), QStringLiteral("old") },
        { "expired: the good lot expiring first", QDate(2026, 12, 16), QStringLiteral("sooner") },
        { "every dated lot expired: an undated one", QDate(2027, 7, 1), QStringLiteral("undated") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultLotId(lots, c.today), c.expectedDefault) << c.name;
    EXPECT_FALSE(defaultLotId({ lot("gone", "2026-01-01", true) }, QDate(2026, 12, 16))) << "no good lot: none";
    // A replacement is looked for only when a marked lot has expired. This lot is good on that
    // day, yet without a mark it is not chosen for the user.
    EXPECT_FALSE(defaultLotId({ lot("plain", "2026-01-01") }, QDate(2025, 1, 1))) << "none marked: none";

    const QDate today(2026, 12, 16);
    // The star stays on an expired default, since it shows the mark in the record and not the lot
    // the form would pick. The expiry only adds "vencido" at the end.
    EXPECT_EQ(executionLotLabel(lots[0], today), QString::fromUtf8("★ Lote Bold · val 10/12/2026 · vencido"));
    EXPECT_EQ(executionLotLabel(lots[2], today), QString::fromUtf8("Lote Bsooner · val 20/01/2027"));
    EXPECT_EQ(expiredLotWarning(lots[0]), QString::fromUtf8("Lote vencido em 10/12/2026: confira antes de usar."));
    // Seen from "later", both "old" and "sooner" expire earlier, and "old" has the earliest day of
    // all. It is skipped because it expired six days before the day given.
    EXPECT_EQ(earlierExpiringLot(lots, lots[1], today)->value("id"), "sooner") << "not the expired one";

    ExecutionForm form;
    // The day is set before apply, so the row's default is judged against 16 December 2026 and not
    // against the machine's date.
    form.supplies.setToday(today);
    form.apply(readExecutionComposition({ { "supplies",
        QJsonArray { supply("s1", 1, { lot("old", "2026-12-10", true), lot("good", "2027-03-01") }) } } }));
    EXPECT_EQ(form.supplies.line(0).lotId, "good") << "a row's default";
}

// A lot choice belongs to its row and has to move with it. Once row 1 is gone, the former row 2
// answers to index 1 and must still hold "c2"; choices looked up by the old index would give it
// another row's lot.
TEST(ExecutionSupplies, RemovingARowKeepsEveryOtherLotChoiceOnItsOwnRow)
{
    ExecutionForm form = formWith({ { "supplies",
        QJsonArray { supply("s1", 1, { lot("a", {}, true) }), supply("s2", 1, { lot("b", {}, true) }),
            supply("s3", 1, { lot("c", {}, true) }) } } });
    form.supplies.setLot(2, QString("c2"));
    form.supplies.remove(1);
    ASSERT_EQ(form.supplies.size(), 2);
    EXPECT_EQ(form.supplies.line(0).lotId, "a");
    EXPECT_EQ(form.supplies.line(1).lotId, "c2");
    // The entries to send line up with the rows here because both remaining rows have a stock item
    // and a quantity above zero. Rows without these are left out, as the body test shows.
    EXPECT_EQ(form.supplies.executeEntries()[1].toObject().value("lot_id"), "c2");
}

// Sections come out by title and not by row order: "b" is listed first but follows "A". A category
// of spaces counts as none, and the kit gets its own section at the end although it has no
// category either.
TEST(ExecutionSupplies, SectionsByCategoryWithoutCategoryLastAndKitsAfter)
{
    ExecutionForm form = formWith({ { "supplies",
        QJsonArray { supply("s1", 1, {}, "b"), supply("s2", 1, {}, " "), supply("s3", 1, {}, "A"), kit(0.5) } } });
    QStringList titles;
    for (const ExecutionMaterialSection& section : form.supplies.sections())
        titles.append(section.title);
    EXPECT_EQ(titles, QStringList({ "A", "b", "Sem categoria", "Kits" }));
}

// Until it is set by hand, a component's quantity is the amount per kit times the kits: 0.5 × 2 =
// 1.0. Changing the kit quantity discards the hand-set 2 and computes again, 0.5 × 3 = 1.5.
TEST(ExecutionSupplies, KitComponentsFollowTheKitUntilSetAndResetWhenTheKitChanges)
{
    ExecutionForm form = formWith({ { "supplies", QJsonArray { kit(0.5) } } });
    const QJsonObject component = form.supplies.line(0).record.value("kit_components").toArray()[0].toObject();
    EXPECT_DOUBLE_EQ(form.supplies.componentQuantity(0, component), 1.0);
    form.supplies.setComponentQuantity(0, component, 2);
    EXPECT_EQ(form.supplies.componentEntries(0),
        QJsonArray({ QJsonObject { { "stock_item_id", "c1" }, { "quantity", 2.0 }, { "lot_id", "l2" } } }))
        << "the default lot even when it is not the first";
    form.setSupplyQuantity(0, "3");
    EXPECT_DOUBLE_EQ(form.supplies.componentQuantity(0, component), 1.5);
    // Zero is a value the user set, not a return to the computed 1.5. The entry is sent with
    // quantity 0, unlike a plain material, which is dropped from the body at zero.
    form.supplies.setComponentQuantity(0, component, 0);
    EXPECT_EQ(form.supplies.componentEntries(0)[0].toObject().value("quantity"), 0.0) << "an unused component goes out";
}

// A row is short when its quantity exceeds current_stock: 5 against 3 is, 3 against 3 is not. The
// other row has no current_stock and does not count as short.
TEST(ExecutionSupplies, StockLimits)
{
    ExecutionForm form = formWith({ { "supplies", QJsonArray { supply("s1", 5), supply("s2", 1) } } });
    QJsonObject limited = form.supplies.line(0).record;
    limited.insert("current_stock", 3);
    // Removing s1 moves s2 to index 0, so the limited record appended next is row 1, the row
    // changed below.
    form.supplies.remove(0);
    form.supplies.append(limited, 5);
    EXPECT_TRUE(form.supplies.hasInsufficientStock());
    form.supplies.setQuantityText(1, "3");
    EXPECT_FALSE(form.supplies.hasInsufficientStock());
    // Having too little for the quantity and having nothing left are separate checks; a stock of 3
    // or an unstated stock is not out of stock.
    EXPECT_FALSE(form.supplies.firstOutOfStock());
}

// The suggestion is the last dose plus the increment, 2 + 0,5 = 2,5, and it fills the dose field
// on load. Dose and material are linked when the procedure names the row's stock item and the
// units agree; an edit on either side then reaches the other.
TEST(ExecutionDose, SuggestionJustificationAndTheLinkWithTheMaterial)
{
    ExecutionForm form = formWith({ { "procedure",
                                        QJsonObject { { "track_dosage", true }, { "dosage_increment", "0,5" },
                                            { "dosage_stock_item_id", "tox" } } },
        { "dosage_history", QJsonArray { QJsonObject { { "dosage_amount", 2 }, { "dosage_unit", "UI" } } } },
        { "supplies",
            QJsonArray { QJsonObject { { "stock_item_id", "tox" }, { "unit", "ui " }, { "quantity", 1 } } } } });
    EXPECT_EQ(form.texts.dose, "2,5");
    EXPECT_FALSE(form.doseNeedsJustification());
    EXPECT_TRUE(form.doseLinked()) << "units compare trimmed and in any case";
    // The result tells whether the dose was carried over to the material. It is false for an empty
    // dose and for an unlinked unit, as the calls further down show.
    EXPECT_TRUE(form.setDose("4"));
    EXPECT_EQ(form.supplies.line(0).quantityText, "4");
    EXPECT_TRUE(form.doseNeedsJustification());
    EXPECT_TRUE(form.setSupplyQuantity(0, "6"));
    EXPECT_EQ(form.texts.dose, "6");
    EXPECT_FALSE(form.setDose("")) << "an empty dose leaves the material alone";
    EXPECT_EQ(form.supplies.line(0).quantityText, "6");
    // The unit alone breaks the link: "mg" no longer matches the material's "ui ", so a new dose
    // leaves the material's quantity as it is.
    form.setDoseUnit("mg");
    EXPECT_FALSE(form.doseLinked());
    EXPECT_FALSE(form.setDose("9"));
}

// How a composition becomes the form: quantities and lots as listed, the dose from the history only with a
// step, a draft over it by stock item, photos from the composition alone.
TEST(ExecutionComposition, WhatTheFormStartsWith)
{
    QJsonObject bare = supply("s1", 0);
    // The key is removed instead of set to 0, because an absent quantity has to open as an empty
    // field.
    bare.remove("quantity");
    // The lot marked default has a number as its id, so it cannot be chosen. The readable lot "a"
    // is not taken in its place, as it carries no mark.
    bare.insert("lots", QJsonArray { lot("a", {}), QJsonObject { { "id", 7 }, { "is_default", true } } });
    const ExecutionForm listed
        = formWith({ { "supplies", QJsonArray { bare, supply("s2", 1.5, { lot("b", {}, true) }) } },
            { "procedure", QJsonObject { { "track_dosage", true } } },
            { "dosage_history", QJsonArray { QJsonObject { { "dosage_amount", 2 }, { "dosage_unit", "UI" } } } } });
    EXPECT_EQ(listed.supplies.line(0).quantityText, "") << "no quantity, an empty field";
    EXPECT_EQ(listed.supplies.line(0).lotId, std::nullopt) << "a default lot without a text id is not chosen";
    EXPECT_EQ(listed.supplies.line(1).lotId, "b");
    EXPECT_EQ(listed.texts.doseUnit, "UI") << "the unit comes from the history";
    EXPECT_EQ(listed.texts.dose, "") << "no step, no suggested dose";
    EXPECT_FALSE(listed.suggestion());

    // Two rows share s1, with 1 and 3, while the draft holds one quantity per stock item. Both
    // therefore become 2, s2 keeps its 4, and the drafted s9 has no row to go to.
    const QJsonObject drafted { { "supplies", QJsonArray { supply("s1", 1), supply("s1", 3), supply("s2", 4) } },
        { "execution_draft",
            QJsonObject { { "payload",
                QJsonObject {
                    { "dosage_amount", 2.0 }, { "quantities", QJsonObject { { "s1", 2.0 }, { "s9", 5 } } } } } } },
        { "execution_photos",
            QJsonArray { QJsonObject { { "file_id", "f1" }, { "url", "u1" } },
                QJsonObject { { "file_id", 3 }, { "moment", "after" } },
                QJsonObject { { "file_id", "f2" }, { "moment", "after" } } } } };
    const ExecutionForm restored = formWith(drafted);
    EXPECT_EQ(restored.texts.dose, "2");
    EXPECT_EQ(restored.supplies.size(), 3) << "a drafted item no material has is not added";
    EXPECT_EQ(restored.supplies.line(0).quantityText, "2");
    EXPECT_EQ(restored.supplies.line(1).quantityText, "2") << "both rows of one stock item take its quantity";
    EXPECT_EQ(restored.supplies.line(2).quantityText, "4");
    // Of three listed photos two remain: the one whose file_id is a number is dropped. The photo
    // without a moment counts as taken before.
    ASSERT_EQ(restored.photos.size(), 2);
    EXPECT_EQ(restored.photos.at(0).value("moment"), "before");
    EXPECT_EQ(restored.photos.at(1).value("file_id"), "f2");

    QJsonObject withoutDraft = drafted;
    withoutDraft.remove("execution_draft");
    EXPECT_EQ(formWith(withoutDraft).photos.size(), 2) << "photos come from the composition, draft or not";
}

// A number is cut to its whole part and digits in a text are read. Anything else gives no id
// rather than 0, so an unreadable user is not mistaken for a numbered one.
TEST(ExecutionPerformer, TheSignedInUsersIdAsAUserId)
{
    EXPECT_EQ(executionUserId(QJsonValue(12)), 12);
    EXPECT_EQ(executionUserId(QJsonValue(12.9)), 12);
    EXPECT_EQ(executionUserId(QJsonValue("34")), 34);
    EXPECT_EQ(executionUserId(QJsonValue("u-34")), std::nullopt);
    EXPECT_EQ(executionUserId(QJsonValue()), std::nullopt);
}

// The payload is put back into the reply the way a saved draft arrives. Row s9 is not in the
// composition, so the payload has to carry its record and lots, not just a quantity; a bare
// quantity for an unlisted item adds no row.
TEST(ExecutionDraft, LotsAndAddedMaterialsSurviveARoundTripThroughTheDraft)
{
    const QJsonObject composition { { "supplies",
        QJsonArray { supply("s1", 1, { lot("a", {}, true), lot("b", {}) }) } } };
    ExecutionForm form = formWith(composition);
    form.texts.notes = "  anotado ";
    form.texts.dose = "2,5";
    form.supplies.setLot(0, QString("b"));
    QJsonObject added = supply("s9", 0, { lot("z", {}, true) });
    added.insert("is_new", true);
    // The quantity passed to append counts, not the 0 in the record: the row comes back as "1,5".
    form.supplies.append(added, 1.5);
    const QJsonObject payload = form.draftPayload();
    EXPECT_EQ(payload.value("notes"), "  anotado ") << "kept as typed";
    EXPECT_EQ(payload.value("dosage_amount"), 2.5);
    EXPECT_EQ(payload.value("quantities").toObject(), QJsonObject({ { "s1", 1.0 }, { "s9", 1.5 } }));

    QJsonObject reopened = composition;
    reopened.insert(
        "execution_draft", QJsonObject { { "payload", payload }, { "updated_at", "2026-12-16T14:30:00Z" } });
    const ExecutionForm restored = formWith(reopened);
    ASSERT_EQ(restored.supplies.size(), 2);
    EXPECT_EQ(restored.supplies.line(0).lotId, "b");
    EXPECT_EQ(restored.supplies.line(1).quantityText, "1,5");
    EXPECT_EQ(restored.supplies.line(1).lotId, "z");
    EXPECT_EQ(restored.texts.notes, "  anotado ");
}

// Three rows start out but one is sent: s1 with 1.5. Row s2 holds "x", which reads as 0, and the
// third row has no stock item to book against.
TEST(ExecutionBody, WhatTheExecutionSends)
{
    ExecutionForm form = formWith({ { "procedure", QJsonObject { { "track_dosage", true } } },
        { "supplies",
            QJsonArray { supply("s1", 0, { lot("a", {}, true) }), supply("s2", 1),
                QJsonObject { { "item_name", "Sem vínculo" }, { "quantity", 1 } } } } });
    form.supplies.setQuantityText(0, "1,5");
    form.supplies.setQuantityText(1, "x");
    form.texts.triage = "  dor ";
    form.texts.dose = "2";
    form.setMembers({ QJsonObject { { "id", "7" }, { "name", "Dra. Ana" } } });
    form.setPerformer(8);
    QJsonObject body = form.executeBody(false);
    // An absent key would read as undefined, which does not equal null, so this also proves that
    // the key is present. Empty evolution notes are treated differently and leave no key.
    EXPECT_EQ(body.value("notes"), QJsonValue()) << "empty notes go out as null";
    EXPECT_EQ(body.value("triage_notes"), "dor");
    EXPECT_FALSE(body.contains("evolution_notes"));
    EXPECT_EQ(body.value("dosage_amount"), 2.0);
    EXPECT_EQ(body.value("dosage_unit"), "");
    EXPECT_EQ(body.value("supplies").toArray(),
        QJsonArray({ QJsonObject { { "stock_item_id", "s1" }, { "item_name", "Item s1" }, { "quantity", 1.5 },
            { "unit", "un" }, { "lot_id", "a" } } }));
    EXPECT_EQ(form.shownPerformer(), std::nullopt) << "the select says \"Não informado\"";
    EXPECT_EQ(body.value("performed_by_user_id"), 8) << "a performer outside the members is still sent";
    EXPECT_EQ(form.performerAsProfessional(), QJsonObject({ { "professional_user_id", 8 } }));
    // The guide lists what the screen lists, the material without a stock item too.
    EXPECT_EQ(form.guidePreviewBody().value("supplies").toArray(),
        QJsonArray({ body.value("supplies").toArray().at(0),
            QJsonObject { { "item_name", QString::fromUtf8("Sem vínculo") }, { "quantity", 1.0 }, { "unit", "" } } }));
    // The member's id is the text "7" and still matches the number 7. With the member found, the
    // name can go along with the id.
    form.setPerformer(7);
    body = form.executeBody(true);
    EXPECT_EQ(body.value("performed_by_user_id"), 7);
    EXPECT_EQ(body.value("skip_auto_signature"), true);
    EXPECT_EQ(form.performerAsProfessional(),
        QJsonObject({ { "professional_user_id", 7 }, { "professional_name", "Dra. Ana" } }));
}

// Both parts of a note are trimmed and joined by one blank line, and a blank addition changes
// nothing. Service names match trimmed and in any case. The day's triage is offered only when the
// field is empty, so it cannot replace what was typed.
TEST(ExecutionNotes, AppendingHistoryAndTheDayTriage)
{
    EXPECT_EQ(appendedNote(" palavra \n", " modelo "), "palavra\n\nmodelo");
    EXPECT_EQ(appendedNote("", "  nota "), "nota");
    EXPECT_EQ(appendedNote("mantido", "  "), "mantido");
    const auto [same, others] = splitHistoryBySameService(
        { QJsonObject { { "procedure_name", " Toxina " } }, QJsonObject { { "procedure_name", "Outro" } } }, "toxina");
    EXPECT_EQ(same.size(), 1);
    EXPECT_EQ(others.size(), 1);
    EXPECT_EQ(executionShortDate("2024-03-05"), "05/03/24");
    EXPECT_EQ(executionShortDate("ontem"), "ontem");
    EXPECT_EQ(dayTriagePrefill("", QJsonObject { { "text", " pressão ok " } }), "pressão ok");
    EXPECT_FALSE(dayTriagePrefill("já escrito", QJsonObject { { "text", "x" } }));
    EXPECT_FALSE(dayTriagePrefill("", QJsonObject { { "text", "  " } }));
}

// A supply or lot that is not an object throws instead of being skipped, so the form does not open
// with a material silently left out. An empty reply is valid and opens on the last tab, while a
// single supply is enough to prevent that.
TEST(ExecutionComposition, AnUnreadableMaterialFailsTheWholeLoad)
{
    EXPECT_THROW(readExecutionComposition({ { "supplies", QJsonArray { 1 } } }), std::exception);
    EXPECT_THROW(
        readExecutionComposition({ { "supplies", QJsonArray { QJsonObject { { "lots", QJsonArray { "x" } } } } } }),
        std::exception);
    EXPECT_TRUE(formWith({}).opensOnLastTab());
    EXPECT_FALSE(formWith({ { "supplies", QJsonArray { supply("s", 1) } } }).opensOnLastTab());
}

} // namespace
// A visit signed at the clinic is titled by its one document, else by how many documents it holds.
TEST(MultiServiceRules, TheBatchSigningTitle)
{
    // Only a single document lends its title, and one without a title falls back to the general
    // wording. From there on the number is given, counting untitled documents too; an empty list
    // also takes the counted form.
    const struct
    {
        JsonList signatures;
        const char* title;
    } cases[] = {
        { { QJsonObject { { "title", "Guia de execução — Limpeza" } } }, "Guia de execução — Limpeza" },
        { { QJsonObject {} }, "Guia do atendimento" },
        { { QJsonObject { { "title", "A" } }, QJsonObject { { "title", "B" } }, QJsonObject {} },
            "3 documentos do atendimento" },
        { {}, "0 documentos do atendimento" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(batchSigningTitle(c.signatures), QString::fromUtf8(c.title)) << c.signatures.size();
}

namespace {

// Encodes a flat picture in memory, so the upload rules see real PNG or JPEG bytes. The buffer
// writes straight into the array, which has to outlive it. A format Qt has no plugin for would
// leave the array empty.
QByteArray encodedImage(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

// A photo goes up at most 2000 px wide as a JPEG of quality 85; a small picture of another kind and a file that
// is no picture go as chosen.
TEST(ExecutionPhotoUpload, WidePhotosShrinkAndJpegsAreReencoded)
{
    // The width is brought down from 3000 to 2000 and the height follows in proportion, 1500 to
    // 1000. As the bytes become JPEG, the name's ending has to change with them.
    const ExecutionPhotoFile wide = executionPhotoForUpload(encodedImage(3000, 1500, "PNG"), "antes.png");
    EXPECT_EQ(wide.fileName, "antes.jpg");
    const QImage shrunk = QImage::fromData(wide.bytes, "JPEG");
    EXPECT_EQ(shrunk.size(), QSize(2000, 1000));

    // A JPEG within the width keeps its size, and its ending is brought to "jpg" from "jpeg".
    const ExecutionPhotoFile photo = executionPhotoForUpload(encodedImage(800, 600, "JPEG"), "depois.jpeg");
    EXPECT_EQ(photo.fileName, "depois.jpg");
    EXPECT_EQ(QImage::fromData(photo.bytes, "JPEG").size(), QSize(800, 600));

    // Comparing the whole byte array shows that a small PNG is passed on untouched, which equal
    // dimensions alone would not prove.
    const QByteArray small = encodedImage(640, 480, "PNG");
    const ExecutionPhotoFile kept = executionPhotoForUpload(small, "pele.png");
    EXPECT_EQ(kept.bytes, small);
    EXPECT_EQ(kept.fileName, "pele.png");

    // Bytes that cannot be decoded as a picture are passed on with their name, so the upload is
    // not stopped here by an unknown format.
    const ExecutionPhotoFile notAPicture = executionPhotoForUpload("%PDF-1.4 nada", "laudo.heic");
    EXPECT_EQ(notAPicture.bytes, QByteArray("%PDF-1.4 nada"));
    EXPECT_EQ(notAPicture.fileName, "laudo.heic");
}

} // namespace oravela
