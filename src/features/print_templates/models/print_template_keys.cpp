/*
 * Holds the tables that drive how a template's options are read: flags, whole numbers, words,
 * optional numbers and image prefixes. The layout code loops over them instead of naming each key,
 * so a key added here is read, given its fallback and saved without further code. Each table is a
 * function-local static, built on the first call and then shared by reference.
 */
#include "features/print_templates/models/print_template_keys.h"

namespace oravela {

// The fallbacks are set when a PrintTemplateLayout is constructed, and reading a record replaces a
// flag only where a real JSON boolean is stored. A missing "show_title" therefore stays true, and
// so does one stored as text, without an error. The two full-width flags are also rewritten on
// save from the matching image alignment.
const QList<PrintFlagKey>& printFlagKeys()
{
    static const QList<PrintFlagKey> keys {
        { QStringLiteral("show_date"), true },
        { QStringLiteral("show_title"), true },
        { QStringLiteral("show_patient_data"), true },
        { QStringLiteral("show_professional_data"), true },
        { QStringLiteral("show_signature"), true },
        { QStringLiteral("show_clinic_data"), true },
        { QStringLiteral("show_header_image"), false },
        { QStringLiteral("header_image_full_width"), false },
        { QStringLiteral("show_footer_image"), false },
        { QStringLiteral("show_patient_qr"), false },
        { QStringLiteral("qr_verification_text"), true },
        { QStringLiteral("show_signature_seal"), false },
        { QStringLiteral("footer_image_full_width"), false },
        { QStringLiteral("footer_clinic_data"), true },
        { QStringLiteral("footer_clinic_name"), true },
        { QStringLiteral("footer_clinic_address"), true },
        { QStringLiteral("footer_clinic_phone"), true },
        { QStringLiteral("show_page_number"), true },
        { QStringLiteral("show_watermark"), false },
        { QStringLiteral("patient_name"), true },
        { QStringLiteral("patient_cpf"), true },
        { QStringLiteral("patient_rg"), false },
        { QStringLiteral("patient_dob"), false },
        { QStringLiteral("patient_age"), false },
        { QStringLiteral("patient_gender"), false },
        { QStringLiteral("patient_phone"), false },
        { QStringLiteral("patient_address"), false },
        { QStringLiteral("professional_name"), true },
        { QStringLiteral("professional_crm"), true },
        { QStringLiteral("professional_cpf"), false },
        { QStringLiteral("professional_rqe"), true },
        { QStringLiteral("professional_specialty"), false },
        { QStringLiteral("professional_phone"), false },
        { QStringLiteral("professional_email"), false },
        { QStringLiteral("clinic_logo"), true },
        { QStringLiteral("clinic_name"), true },
        { QStringLiteral("clinic_address"), true },
        { QStringLiteral("clinic_phone"), true },
        { QStringLiteral("clinic_document"), false },
    };
    return keys;
}

// A missing or null value takes the fallback, so a record without "title_space_after_mm" gets 4,
// while a stored 0 is kept as 0. A value that is not a number makes the read throw. The vertical
// watermark offset is not listed because its fallback depends on another key.
const QList<PrintNumberKey>& printNumberKeys()
{
    static const QList<PrintNumberKey> keys {
        { QStringLiteral("title_space_before_mm"), 0 },
        { QStringLiteral("title_space_after_mm"), 4 },
        { QStringLiteral("header_image_width_pct"), 100 },
        { QStringLiteral("footer_image_width_pct"), 100 },
        { QStringLiteral("header_image_height_pct"), 100 },
        { QStringLiteral("footer_image_height_pct"), 100 },
        { QStringLiteral("header_image_offset_x"), 50 },
        { QStringLiteral("footer_image_offset_x"), 50 },
        { QStringLiteral("clinic_logo_size_pct"), 100 },
        { QStringLiteral("clinic_logo_offset_x_mm"), 0 },
        { QStringLiteral("clinic_logo_offset_y_mm"), 0 },
        { QStringLiteral("watermark_opacity"), 12 },
        { QStringLiteral("watermark_size_pct"), 50 },
        { QStringLiteral("watermark_offset_x"), 50 },
    };
    return keys;
}

// Text is taken as stored, with no check against a list of known words; a missing or null value
// takes the fallback. The header and footer alignments are left out because they are worked out
// from several stored forms.
const QList<PrintWordKey>& printWordKeys()
{
    static const QList<PrintWordKey> keys {
        { QStringLiteral("identification_layout"), QStringLiteral("boxed") },
        { QStringLiteral("date_position"), QStringLiteral("top") },
        { QStringLiteral("clinic_logo_align"), QStringLiteral("left") },
        { QStringLiteral("page_number_align"), QStringLiteral("center") },
        { QStringLiteral("identification_scope"), QStringLiteral("all") },
        { QStringLiteral("signature_scope"), QStringLiteral("last") },
        { QStringLiteral("signature_align"), QStringLiteral("left") },
        { QStringLiteral("qr_position"), QStringLiteral("content_end") },
        { QStringLiteral("signature_seal_position"), QStringLiteral("signature") },
    };
    return keys;
}

// These have no fallback here: an unset size is held as JSON null, which lets the reader of the
// value supply its own.
const QStringList& printOptionalNumberKeys()
{
    static const QStringList keys { QStringLiteral("title_font_size"), QStringLiteral("header_font_size") };
    return keys;
}

// Each name is also the key of the image in the layout, so "logo" leads to "logo_stored_file_id"
// and "logo_url" in the record.
const QStringList& printImageKeys()
{
    static const QStringList keys { QStringLiteral("logo"), QStringLiteral("header_image"),
        QStringLiteral("footer_image"), QStringLiteral("watermark") };
    return keys;
}

} // namespace oravela
