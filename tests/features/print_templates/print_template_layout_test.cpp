// Reading a stored print template into the builder's values and the bodies its saves send: fallbacks for
// older records, values of the wrong type, options of other programs kept, hidden images keeping their ids.

#include "core/api/request_failure.h"
#include "features/print_templates/models/print_template_keys.h"
#include "features/print_templates/models/print_template_layout.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// QJsonDocument::fromJson reports malformed text as a null document, so a typo in a fixture gives
// an empty object here instead of an error. A test that expects fallbacks or no exception could
// then pass without testing its input.
QJsonObject object(const char* json) { return QJsonDocument::fromJson(json).object(); }

// Wraps the given options in a record that already has a valid id and name, so a case varies the
// options alone and goes through the same read as a whole record.
PrintTemplateLayout withOptions(const char* options)
{
    QJsonObject record = object(R"({"id": "7", "name": "Receita"})");
    record.insert(QStringLiteral("options"), object(options));
    return readPrintTemplate(record);
}

// Builds the id map that printTemplateSaveBody takes beside the layout. Each image key gets an
// entry, even when idToSend has nothing to give, so the save can tell an image without an id from
// one left out of the map.
QHash<QString, std::optional<QString>> idsOf(const PrintTemplateLayout& layout)
{
    QHash<QString, std::optional<QString>> ids;
    for (const QString& image : printImageKeys())
        ids.insert(image, layout.imageOf(image).idToSend());
    return ids;
}

// Takes the layout by value and collects the ids afresh on each call, so edits made to its images
// just before the call reach the body and the caller's layout stays usable afterwards.
QJsonObject savedOptions(PrintTemplateLayout layout)
{
    return printTemplateSaveBody(layout, idsOf(layout)).value(u"options").toObject();
}

} // namespace

TEST(PrintTemplateLayout, AnEmptyRecordReadsEveryFallback)
{
    const PrintTemplateLayout layout = readPrintTemplate(object(R"({"options": {}})"));
    EXPECT_EQ(layout.name, u"Modelo");
    EXPECT_EQ(layout.paperSize, u"a4");
    EXPECT_EQ(layout.fontSize, 12);
    EXPECT_DOUBLE_EQ(layout.lineHeight, 1.15);
    EXPECT_EQ(layout.marginLeft, 20);
    // Walks the shared flag table, so a flag added there is covered without touching this test. It
    // proves that the reader applies the table's fallback, not that the fallback itself is the
    // right value.
    for (const PrintFlagKey& flag : printFlagKeys())
        EXPECT_EQ(layout.flag(flag.key), flag.fallback) << flag.key.toStdString();
    EXPECT_EQ(layout.word(QStringLiteral("header_image_align")), u"adjustable");
    EXPECT_EQ(layout.word(QStringLiteral("footer_image_align")), u"adjustable");
    const struct
    {
        const char* key;
        int value;
    } numbers[]
        = { { "header_image_width_pct", 100 }, { "footer_image_height_pct", 100 }, { "header_image_offset_x", 50 },
              { "watermark_opacity", 12 }, { "watermark_size_pct", 50 }, { "watermark_offset_x", 50 },
              { "watermark_offset_y", 50 }, { "title_space_after_mm", 4 }, { "exam_list_columns", 1 } };
    for (const auto& n : numbers)
        EXPECT_EQ(layout.number(QString::fromLatin1(n.key)), n.value) << n.key;
    EXPECT_TRUE(layout.options.value(u"title_font_size").isNull());
    EXPECT_EQ(readPrintTemplate(object(R"({"template_type": "wristband"})")).name, u"Pulseira");
}

TEST(PrintTemplateLayout, OlderAndOddValuesReadByTheirRules)
{
    // Numbers lose their fraction, so 2.7 columns read as 2, while 3 and 4 fall back to 1. The
    // position words become offsets 15, 50 and 85 only when no offset is stored: an explicit 0
    // beats "bottom". A known alignment word beats the full-width flag, which decides only when
    // the word is absent or unknown, like "sideways". Flags differ too: the text "true" turns
    // show_date on but leaves header_image_keep_ratio off. A size of 250 is kept, not capped at
    // 100.
    const struct
    {
        const char* options;
        const char* key;
        QJsonValue expected;
    } cases[] = {
        { R"({"exam_list_columns": 2})", "exam_list_columns", 2 },
        { R"({"exam_list_columns": 2.7})", "exam_list_columns", 2 },
        { R"({"exam_list_columns": 4})", "exam_list_columns", 1 },
        { R"({"exam_list_columns": 3})", "exam_list_columns", 1 },
        { R"({"watermark_position": "top"})", "watermark_offset_y", 15 },
        { R"({"watermark_position": "bottom"})", "watermark_offset_y", 85 },
        { R"({"watermark_position": "center"})", "watermark_offset_y", 50 },
        { R"({"watermark_offset_y": 0, "watermark_position": "bottom"})", "watermark_offset_y", 0 },
        { R"({"header_image_align": "margin"})", "header_image_align", "adjustable" },
        { R"({"header_image_align": "center", "header_image_full_width": true})", "header_image_align", "adjustable" },
        { R"({"header_image_full_width": true})", "header_image_align", "full" },
        { R"({"header_image_align": "full", "header_image_full_width": false})", "header_image_align", "full" },
        { R"({"footer_image_align": "sideways", "footer_image_full_width": true})", "footer_image_align", "full" },
        { R"({"show_date": "true"})", "show_date", true },
        { R"({"show_header_image": 1})", "show_header_image", false },
        { R"({"clinic_logo_size_pct": 250})", "clinic_logo_size_pct", 250 },
        { R"({"title_font_size": 18.9})", "title_font_size", 18 },
        { R"({"header_image_keep_ratio": "true"})", "header_image_keep_ratio", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        // QJsonValue equality also compares types, so the text "true" left unconverted would not
        // match the expected boolean.
        EXPECT_EQ(withOptions(c.options).options.value(QString::fromLatin1(c.key)), c.expected);
    }
    // Fields outside options follow similar rules: 7.8 becomes 7, where rounding would give 8, and
    // the text "true" does not make a template the default.
    const PrintTemplateLayout top = readPrintTemplate(
        object(R"({"font_size": 12.9, "line_height": 2, "is_default": "true", "margin_top": 7.8})"));
    EXPECT_EQ(top.fontSize, 12);
    EXPECT_DOUBLE_EQ(top.lineHeight, 2.0);
    EXPECT_FALSE(top.isDefault);
    EXPECT_EQ(top.marginTop, 7);
}

TEST(PrintTemplateLayout, AValueOfTheWrongTypeFailsTheRead)
{
    // Each record holds a single wrong value, so a throw can come only from that field. Text
    // holding a number, such as "12", is refused and not parsed, and an empty array does not pass
    // for empty options.
    const char* records[] = {
        R"({"name": 3})",
        R"({"font_size": "12"})",
        R"({"line_height": "1.5"})",
        R"({"margin_left": true})",
        R"({"options": []})",
        R"({"options": {"identification_layout": 2}})",
        R"({"options": {"watermark_opacity": "12"}})",
        R"({"options": {"header_image_url": 5}})",
        R"({"clinic_logo_url": {}})",
    };
    for (const char* record : records)
        EXPECT_THROW(readPrintTemplate(object(record)), ResponseTypeError) << record;
    // Values that are only compared never fail.
    EXPECT_NO_THROW(readPrintTemplate(object(
        R"({"is_default": 1, "template_type": 4, "options": {"show_date": 3, "header_image_align": 1, "watermark_position": 9}})")));
}

TEST(PrintTemplateLayout, TheSaveKeepsOptionsOfOtherProgramsAndTheIdsOfHiddenImages)
{
    PrintTemplateLayout layout = withOptions(R"({
        "other_client_key": {"x": 1}, "watermark_position": "top", "show_header_image": false,
        "header_image_stored_file_id": "f-head", "header_image_url": "https://files/head.png",
        "logo_stored_file_id": "f-logo", "clinic_logo": false, "show_watermark": false,
        "watermark_stored_file_id": "f-mark", "title_font_size": null, "header_image_align": "full"})");
    // The padding is added after the read, so the trimmed name in the body must come from the
    // save.
    layout.name = QStringLiteral("  Receita nova  ");
    const QJsonObject body = printTemplateSaveBody(layout, idsOf(layout));
    EXPECT_EQ(body.value(u"name").toString(), u"Receita nova");
    // The id was in the record that was read, yet it must not come back in the body.
    for (const char* absentKey : { "template_type", "is_favorite", "clinic_logo_url", "id" })
        EXPECT_FALSE(body.contains(QString::fromLatin1(absentKey))) << absentKey;
    const QJsonObject options = body.value(u"options").toObject();
    EXPECT_EQ(options.value(u"other_client_key").toObject().value(u"x").toInt(), 1);
    EXPECT_FALSE(options.contains(u"watermark_position")) << "the vertical offset replaced it";
    EXPECT_EQ(options.value(u"header_image_stored_file_id").toString(), u"f-head") << "hidden, still kept";
    EXPECT_EQ(options.value(u"watermark_stored_file_id").toString(), u"f-mark");
    EXPECT_EQ(options.value(u"logo_stored_file_id").toString(), u"f-logo") << "sent with the logo off";
    // isNull is true only for an explicit null. A missing key reads as undefined and would fail,
    // so the body has to carry this key.
    EXPECT_TRUE(options.value(u"header_image_url").isNull());
    EXPECT_TRUE(options.value(u"title_font_size").isNull()) << "unset until the slider moves";
    // The record held only the word "top", which the read turned into 15; the save writes that
    // number in place of the word.
    EXPECT_EQ(options.value(u"watermark_offset_y").toInt(), 15);
    EXPECT_TRUE(options.value(u"header_image_full_width").toBool()) << "follows the alignment";

    // Edits the same layout and saves again, to show that the full-width flag is worked out from
    // the current alignment at each save and that a removed image sends null, not its old id.
    layout.setValue(QStringLiteral("header_image_align"), QStringLiteral("adjustable"));
    layout.image(QStringLiteral("logo")).remove();
    const QJsonObject again = savedOptions(layout);
    EXPECT_FALSE(again.value(u"header_image_full_width").toBool());
    EXPECT_TRUE(again.value(u"logo_stored_file_id").isNull());
    EXPECT_FALSE(layout.logoUrl()) << "no clinic logo either";
}

TEST(PrintTemplateLayout, AWristbandSaveSendsItsNameKindAndDefaultOnly)
{
    PrintTemplateLayout layout = readPrintTemplate(
        object(R"({"template_type": "wristband", "name": " Pulseira ", "options": {"width_mm": 25}})"));
    layout.isDefault = true;
    const QJsonObject body = wristbandSaveBody(layout);
    // Comparing whole objects makes any extra key fail, so this also proves that the options with
    // width_mm are left out. The name arrives trimmed, and the default flag set after the read is
    // the one sent.
    EXPECT_EQ(body, object(R"({"name": "Pulseira", "template_type": "wristband", "is_default": true})"));
}
