/*
 * Turns a stored template record into editable values and builds the bodies that save it again.
 * Reading begins with a layout full of defaults, over which the top-level fields and then the
 * options are laid. Saving a document goes the other way: the edited options are laid over the
 * stored ones, and the image ids are put in last. The small readers at the top share one rule: a
 * missing or null value means the default, while a value of the wrong type throws.
 */
#include "features/print_templates/models/print_template_layout.h"

#include "core/api/request_failure.h"
#include "core/json/json_read.h"
#include "features/print_templates/models/print_template_keys.h"

#include <algorithm>
#include <climits>

namespace oravela {

namespace {

bool absent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

[[noreturn]] void wrongType(const QString& key)
{
    throw ResponseTypeError(QStringLiteral("O modelo de impressão tem um valor inválido em \"%1\".").arg(key));
}

std::optional<QString> textAt(const QJsonObject& record, const QString& key)
{
    const QJsonValue value = record.value(key);
    if (absent(value))
        return std::nullopt;
    if (!value.isString())
        wrongType(key);
    return value.toString();
}

// Numbers are cut toward zero; one beyond the range of an int keeps to its end.
std::optional<int> wholeAt(const QJsonObject& record, const QString& key)
{
    const QJsonValue value = record.value(key);
    if (absent(value))
        return std::nullopt;
    const std::optional<qint64> whole = jsonWholePart(value);
    // A number without a usable whole part is refused just like a value of another type.
    if (!value.isDouble() || !whole)
        wrongType(key);
    // The clamp works on 64 bits before the cast, so 3000000000 becomes 2147483647 instead of
    // wrapping to a negative number.
    return static_cast<int>(std::clamp<qint64>(*whole, INT_MIN, INT_MAX));
}

// Compares with a JSON true, so a missing key, the number 1 and the text "true" all count as
// false.
bool isTrue(const QJsonObject& record, const QString& key) { return record.value(key) == QJsonValue(true); }

// Older records said "center" or "margin" for an image inside the margins, or only the full-width switch.
QString imageAlignOf(const QJsonObject& options, const QString& image)
{
    const QJsonValue align = options.value(image + u"_align");
    if (align == QJsonValue(QStringLiteral("full")))
        return QStringLiteral("full");
    if (align == QJsonValue(QStringLiteral("adjustable")) || align == QJsonValue(QStringLiteral("center"))
        || align == QJsonValue(QStringLiteral("margin")))
        return QStringLiteral("adjustable");
    // Reached when the alignment is missing or is not a known word; the older switch then decides.
    return isTrue(options, image + u"_full_width") ? QStringLiteral("full") : QStringLiteral("adjustable");
}

// A stored offset wins. Without one the older position word is translated: "top" gives 15,
// "bottom" gives 85, and anything else, or no word, gives 50.
int watermarkOffsetYOf(const QJsonObject& options)
{
    if (const std::optional<int> offset = wholeAt(options, QStringLiteral("watermark_offset_y")))
        return *offset;
    const QJsonValue position = options.value(u"watermark_position");
    if (position == QJsonValue(QStringLiteral("top")))
        return 15;
    if (position == QJsonValue(QStringLiteral("bottom")))
        return 85;
    return 50;
}

void readTopLevel(const QJsonObject& record, PrintTemplateLayout& layout)
{
    layout.wristband = record.value(u"template_type") == QJsonValue(QStringLiteral("wristband"));
    // The kind has to be read first, since the fallback name depends on it.
    layout.name = textAt(record, QStringLiteral("name"))
                      .value_or(layout.wristband ? QStringLiteral("Pulseira") : QStringLiteral("Modelo"));
    // The fallback here and in the next lines is the value the layout already holds, which for a
    // new layout is the default from the struct.
    layout.paperType = textAt(record, QStringLiteral("paper_type")).value_or(layout.paperType);
    layout.paperSize = textAt(record, QStringLiteral("paper_size")).value_or(layout.paperSize);
    layout.orientation = textAt(record, QStringLiteral("orientation")).value_or(layout.orientation);
    layout.fontFamily = textAt(record, QStringLiteral("font_family")).value_or(layout.fontFamily);
    layout.fontSize = wholeAt(record, QStringLiteral("font_size")).value_or(layout.fontSize);
    const QJsonValue lineHeight = record.value(u"line_height");
    if (!absent(lineHeight) && !lineHeight.isDouble())
        wrongType(QStringLiteral("line_height"));
    layout.lineHeight = lineHeight.toDouble(layout.lineHeight);
    layout.isDefault = isTrue(record, QStringLiteral("is_default"));
    layout.marginTop = wholeAt(record, QStringLiteral("margin_top")).value_or(20);
    layout.marginBottom = wholeAt(record, QStringLiteral("margin_bottom")).value_or(20);
    layout.marginLeft = wholeAt(record, QStringLiteral("margin_left")).value_or(20);
    layout.marginRight = wholeAt(record, QStringLiteral("margin_right")).value_or(20);
    layout.clinicLogoUrl = textAt(record, QStringLiteral("clinic_logo_url"));
}

// Overwrites every option it reads except the flags, which keep their present value when none is
// stored. The layout must therefore have its flag defaults before this runs, as the constructor
// ensures.
void readOptions(const QJsonObject& stored, PrintTemplateLayout& layout)
{
    for (const PrintFlagKey& flag : printFlagKeys()) {
        const QJsonValue value = stored.value(flag.key);
        if (value.isBool())
            layout.setFlag(flag.key, value.toBool());
    }
    for (const PrintWordKey& word : printWordKeys())
        layout.setValue(word.key, textAt(stored, word.key).value_or(word.fallback));
    for (const PrintNumberKey& number : printNumberKeys())
        layout.setValue(number.key, wholeAt(stored, number.key).value_or(number.fallback));
    for (const QString& key : printOptionalNumberKeys()) {
        const std::optional<int> size = wholeAt(stored, key);
        // Null is written explicitly so that the key exists and the save sends it as unset;
        // number(key, fallback) then returns the caller's fallback.
        layout.setValue(key, size ? QJsonValue(*size) : QJsonValue(QJsonValue::Null));
    }
    for (const QString& image : { QStringLiteral("header_image"), QStringLiteral("footer_image") }) {
        layout.setValue(image + u"_align", imageAlignOf(stored, image));
        layout.setValue(image + u"_keep_ratio", isTrue(stored, image + u"_keep_ratio"));
    }
    const std::optional<int> columns = wholeAt(stored, QStringLiteral("exam_list_columns"));
    // An empty optional does not equal 2, so a missing count gives one column, as does a stored 3.
    layout.setValue(QStringLiteral("exam_list_columns"), columns == 2 ? 2 : 1);
    layout.setValue(QStringLiteral("watermark_offset_y"), watermarkOffsetYOf(stored));
    for (const QString& image : printImageKeys()) {
        // image() creates the entry when the key is new, so after this loop the map holds each
        // image, even one with no id or address.
        PrintTemplateImage& held = layout.image(image);
        held.storedId = textAt(stored, image + u"_stored_file_id");
        held.url = textAt(stored, image + u"_url");
    }
}

QJsonValue idValue(const std::optional<QString>& id) { return id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null); }

} // namespace

std::optional<QString> PrintTemplateImage::shownUrl() const
{
    if (removed || !url || url->trimmed().isEmpty())
        return std::nullopt;
    return url;
}

// Clears the removed mark, so a file picked after a removal counts as a source again. The stored
// id and address are left as they are: still set when an image is being replaced, empty after
// remove().
void PrintTemplateImage::pick(PickedFile file)
{
    picked = std::move(file);
    removed = false;
}

// Drops the picked file along with the stored id and address, so nothing is left to draw or to
// send until another file is picked.
void PrintTemplateImage::remove()
{
    picked.reset();
    storedId.reset();
    url.reset();
    removed = true;
}

PrintTemplateLayout::PrintTemplateLayout()
{
    for (const PrintFlagKey& flag : printFlagKeys())
        setFlag(flag.key, flag.fallback);
    // An empty record makes each reader take its fallback, so a fresh template and a stored one
    // without options end up with the same values.
    readOptions({}, *this);
}

std::optional<QString> PrintTemplateLayout::logoUrl() const
{
    // imageOf returns an empty image for an unknown key, so a layout with no logo entry simply
    // goes on to the clinic's address.
    const std::optional<QString> own = imageOf(QStringLiteral("logo")).shownUrl();
    if (own)
        return own;
    if (clinicLogoUrl && !clinicLogoUrl->trimmed().isEmpty())
        return clinicLogoUrl;
    return std::nullopt;
}

PrintTemplateLayout readPrintTemplate(const QJsonObject& record)
{
    PrintTemplateLayout layout;
    readTopLevel(record, layout);
    const QJsonValue options = record.value(u"options");
    // Missing or null options are allowed and become an empty object below; another type, such as
    // a list, is refused.
    if (!absent(options) && !options.isObject())
        wrongType(QStringLiteral("options"));
    // The whole object is kept beside the parsed values because printTemplateSaveBody starts from
    // it.
    layout.storedOptions = options.toObject();
    readOptions(layout.storedOptions, layout);
    return layout;
}

QJsonObject printTemplateSaveBody(PrintTemplateLayout& layout, const QHash<QString, std::optional<QString>>& imageIds)
{
    // The older switches are brought in line with the alignments before the options are copied:
    // "full" sets the flag, other words clear it. This writes to the layout itself, which is why
    // it is not taken as const.
    layout.setFlag(
        QStringLiteral("header_image_full_width"), layout.word(QStringLiteral("header_image_align")) == u"full");
    layout.setFlag(
        QStringLiteral("footer_image_full_width"), layout.word(QStringLiteral("footer_image_align")) == u"full");
    // Start from what is stored so that options written by other programs survive the save.
    QJsonObject options = layout.storedOptions;
    // The vertical offset now carries this meaning. A record that held only "top" is saved with a
    // watermark_offset_y of 15 unless the offset was edited.
    options.remove(QStringLiteral("watermark_position"));
    // Edited values replace stored ones under the same key; stored keys the layout does not hold
    // pass through.
    for (auto it = layout.options.constBegin(); it != layout.options.constEnd(); ++it)
        options.insert(it.key(), it.value());
    for (const QString& image : printImageKeys()) {
        // These keys are not in layout.options, so the ones copied from the stored record must be
        // replaced here. Otherwise an old id would survive a removal and a display address would
        // be sent back.
        options.insert(image + u"_stored_file_id", idValue(imageIds.value(image)));
        options.insert(image + u"_url", QJsonValue::Null);
    }
    return QJsonObject {
        { QStringLiteral("name"), layout.name.trimmed() },
        { QStringLiteral("paper_type"), layout.paperType },
        { QStringLiteral("paper_size"), layout.paperSize },
        { QStringLiteral("orientation"), layout.orientation },
        { QStringLiteral("font_family"), layout.fontFamily },
        { QStringLiteral("font_size"), layout.fontSize },
        { QStringLiteral("line_height"), layout.lineHeight },
        { QStringLiteral("margin_top"), layout.marginTop },
        { QStringLiteral("margin_bottom"), layout.marginBottom },
        { QStringLiteral("margin_left"), layout.marginLeft },
        { QStringLiteral("margin_right"), layout.marginRight },
        { QStringLiteral("is_default"), layout.isDefault },
        { QStringLiteral("options"), options },
    };
}

// Sends neither options nor page settings, so the values the layout holds for them, defaults
// included, do not reach the service.
QJsonObject wristbandSaveBody(const PrintTemplateLayout& layout)
{
    return QJsonObject { { QStringLiteral("name"), layout.name.trimmed() },
        { QStringLiteral("template_type"), QStringLiteral("wristband") },
        { QStringLiteral("is_default"), layout.isDefault } };
}

} // namespace oravela
