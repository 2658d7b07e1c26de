/*
 * Lays out and paints a scaled sample page for a print template, and returns the rectangles of its
 * sections. run() goes down the page, each step taking a y and returning the next free one, while
 * the footer is stacked upwards from the lower edge and the body gets what is left between them.
 * Positions are pixels relative to the sheet; add() and text() shift them by m_origin, but direct
 * painter calls have to translate on their own. Without a painter the same walk still records the
 * sections. The origin, painter and section list are shared state that run() sets before any step
 * uses it.
 */
#include "features/print_templates/widgets/preview_sheet.h"

#include "core/widgets/foundation/icon_registry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace oravela {

namespace {

const QString samplePatient = QStringLiteral("Marina Duarte Lopes (exemplo)");
const QString sampleProfessional = QStringLiteral("Dra. Helena Prado");
const QString sampleEmail = QStringLiteral("helena.prado@clinicaexemplo.com.br");
const QString validationSite = QStringLiteral("validar.iti.gov.br");
const QColor grey(120, 120, 120);
const QColor lightGrey(225, 225, 225);

// Values are limited as integers and then returned as double for the percentage sums: 250 with the
// range 10 to 100 gives 100.0.
double clampTo(int value, int low, int high) { return std::clamp(value, low, high); }

// An unknown or empty word falls back to left here but to centre in textAlignmentOf, so the two
// are not interchangeable.
Qt::Alignment alignmentOf(const QString& side)
{
    if (side == u"center")
        return Qt::AlignHCenter;
    return side == u"right" ? Qt::AlignRight : Qt::AlignLeft;
}

// Text alignment of a line: anything but left and right is centred.
Qt::Alignment textAlignmentOf(const QString& side)
{
    if (side == u"left")
        return Qt::AlignLeft;
    return side == u"right" ? Qt::AlignRight : Qt::AlignHCenter;
}

} // namespace

PreviewSheet::PreviewSheet(const PrintTemplateLayout& layout, const PrintPreviewImages& images, double availableWidth)
    : m_layout(layout)
    , m_images(images)
    , m_page(pageSize(layout.paperSize, layout.orientation))
{
    // Leaves 24 pixels of the available width free and keeps the sheet between 200 and 900 pixels
    // wide. m_s is then pixels per page unit: 619 available gives 595 pixels, so an A4 portrait
    // page has a scale of exactly 1, and the same space in landscape gives 595 / 842, about 0.71.
    const double width = std::clamp(availableWidth - 24.0, 200.0, 900.0);
    m_s = width / m_page.width();
}

// Sizes are portrait points. Any word other than "a3" or "a5" gives A4, and any orientation other
// than "landscape" stays portrait; A5 landscape is 595 by 420.
QSizeF PreviewSheet::pageSize(const QString& paperSize, const QString& orientation)
{
    QSizeF size(595, 842);
    if (paperSize == u"a3")
        size = QSizeF(842, 1191);
    else if (paperSize == u"a5")
        size = QSizeF(420, 595);
    return orientation == u"landscape" ? size.transposed() : size;
}

// A flush header touches the sheet's edges, so the top margin moves from above the band to below
// it. run(), marginGuide() and the band's own placement have to agree on this, or the guide and
// the content drift apart.
bool PreviewSheet::headerFlush() const
{
    return on(QStringLiteral("show_header_image")) && m_images.header.given
        && m_layout.word(QStringLiteral("header_image_align")) == u"full";
}

// For a flush footer the bottom margin lies above the band instead of below it: run() starts the
// footer at the sheet's lower edge and footerZone() takes the margin off at the end.
bool PreviewSheet::footerFlush() const
{
    return on(QStringLiteral("show_footer_image")) && m_images.footer.given
        && m_layout.word(QStringLiteral("footer_image_align")) == u"full";
}

double PreviewSheet::headerBandHeight() const { return bandHeight(true); }

double PreviewSheet::footerBandHeight() const { return bandHeight(false); }

// The result is in page units, not pixels, so callers multiply it by m_s. Without a kept ratio the
// height is a percentage of a base of 60 for the header and 40 for the footer: a header at 150
// gives 90, and the limits allow 12 to 120.
double PreviewSheet::bandHeight(bool header) const
{
    const QString image = header ? QStringLiteral("header_image") : QStringLiteral("footer_image");
    const std::optional<double> ratio = header ? m_images.headerRatio : m_images.footerRatio;
    // The ratio is height over width. A full-width band on A4 portrait with a ratio of 0.1 is 59.5
    // units high; if no ratio is known, the percentage height below is used even when the flag is
    // set.
    if (m_layout.flag(image + u"_keep_ratio") && ratio) {
        const double inner = m_page.width() - mm(m_layout.marginLeft) - mm(m_layout.marginRight);
        const double width = m_layout.word(image + u"_align") == u"full"
            ? m_page.width()
            : inner * clampTo(m_layout.number(image + u"_width_pct"), 10, 100) / 100.0;
        // The cap keeps a tall picture from taking over the page, and the footer is allowed half
        // as much as the header.
        return std::min(width * *ratio, mm(header ? 90 : 45));
    }
    return (header ? 60.0 : 40.0) * clampTo(m_layout.number(image + u"_height_pct"), 20, 200) / 100.0;
}

QFont PreviewSheet::font(double size, int weight) const
{
    QFont font(m_layout.fontFamily);
    // A pixel size ties the text to the sheet's scale rather than to the screen's resolution.
    // Small scales could round to 0, which Qt rejects, hence the minimum of 1.
    font.setPixelSize(std::max(1, qRound(size * m_s)));
    font.setWeight(QFont::Weight(weight));
    return font;
}

void PreviewSheet::add(const QString& section, const QRectF& rect)
{
    // Sections are stored with the origin added, so they match the painted positions and not the
    // sheet-relative ones used during layout.
    m_blocks.append({ section, rect.translated(m_origin) });
}

void PreviewSheet::text(const QRectF& rect, const QString& line, double size, int weight, int align, QColor color)
{
    if (!m_painter)
        return;
    m_painter->setFont(font(size, weight));
    m_painter->setPen(color);
    // Sample lines stay on one line; only the seal's and the QR's explanations wrap.
    const int wrap = line.size() > 60 ? Qt::TextWordWrap : Qt::TextSingleLine;
    // Vertical centring is added here for every text, so callers pass just the horizontal side.
    m_painter->drawText(rect.translated(m_origin), align | Qt::AlignVCenter | wrap, line);
}

QList<PreviewBlock> PreviewSheet::run(QPointF origin, QPainter* painter)
{
    m_origin = origin;
    m_painter = painter;
    // The list is a member, so without this a second run would return the sections of the first
    // one as well.
    m_blocks.clear();
    const QSizeF sheet = sheetPixels();
    if (m_painter) {
        // The shadow comes first, shifted by 2 and 3 pixels, so that the white sheet covers all of
        // it but the right and lower rims.
        m_painter->fillRect(QRectF(origin + QPointF(2, 3), sheet), QColor(0, 0, 0, 28));
        m_painter->fillRect(QRectF(origin, sheet), Qt::white);
        m_painter->setPen(QColor(214, 206, 196));
        m_painter->drawRect(QRectF(origin, sheet));
    }
    // Has to come after the white fill and before all content, so that the picture lies under the
    // text.
    watermark();
    // A flush band starts at the very top; otherwise the top margin comes first. After a flush
    // band the margin is added below it, after any other band a gap of 6 units.
    double y = headerFlush() ? 0 : mm(m_layout.marginTop) * m_s;
    if (on(QStringLiteral("show_header_image")) && m_images.header.given)
        y = bandImage(y, true, false) + (headerFlush() ? mm(m_layout.marginTop) * m_s : 6 * m_s);
    if (on(QStringLiteral("show_clinic_data")))
        y = clinicBlock(y);
    y = identification(y);
    // Any word other than "bottom" puts the date above the title, so the date is laid out once, in
    // one of the two places.
    const bool dateBelow = m_layout.word(QStringLiteral("date_position")) == u"bottom";
    if (on(QStringLiteral("show_date")) && !dateBelow)
        y = dateLine(y);
    y += 8 * m_s;
    if (on(QStringLiteral("show_title")))
        y = titleBlock(y);
    if (on(QStringLiteral("show_date")) && dateBelow)
        y = dateLine(y) + 8 * m_s;
    // For a flush footer the margin is left out here because footerZone() subtracts it above the
    // band; taking it in both places would count it twice.
    const double bottom = sheet.height() - (footerFlush() ? 0 : mm(m_layout.marginBottom) * m_s);
    // The footer is laid out before the body because its upper edge decides how much height the
    // body gets.
    const double zoneTop = footerZone(bottom);
    add(QStringLiteral("body"), QRectF(left(), y, right() - left(), std::max(0.0, zoneTop - y)));
    bodyLines(y, zoneTop);
    // Content taller than its area runs down over the footer rather than up over the title.
    const double contentEnd = std::max(y + endSignatureHeight(), zoneTop - validationHeight(false));
    // contentEnd is both the top of this row and the lower edge of the signature. With y 500, a
    // signature of 40, a row of 50 and the footer at 700, it is max(540, 650) = 650: the signature
    // fills 610 to 650 and the row 650 to 700. With y 680 it becomes 720, and both move down past
    // the footer's edge.
    validationRow(contentEnd, false);
    if (on(QStringLiteral("show_signature")) && m_layout.word(QStringLiteral("signature_scope")) != u"all")
        contentEndSignature(contentEnd);
    // Drawn last so that no section covers the guide.
    marginGuide();
    return m_blocks;
}

// y is the band's upper edge, or its lower edge when atBottom is set. The return value is the
// opposite edge, the one facing the content, from which the caller goes on.
double PreviewSheet::bandImage(double y, bool header, bool atBottom)
{
    const QString image = header ? QStringLiteral("header_image") : QStringLiteral("footer_image");
    const double height = bandHeight(header) * m_s;
    QRectF box;
    if (m_layout.word(image + u"_align") == u"full") {
        box = QRectF(0, 0, sheetPixels().width(), height);
    } else {
        const double inner = right() - left();
        const double width = inner * clampTo(m_layout.number(image + u"_width_pct"), 10, 100) / 100.0;
        // The offset is a share of the free space, not of the page: with 500 pixels inside the
        // margins and a band of 60 percent, 200 are free and an offset of 50 moves it by 100. A
        // band at 100 percent leaves nothing to shift.
        const double x = left() + (inner - width) * clampTo(m_layout.number(image + u"_offset_x"), 0, 100) / 100.0;
        box = QRectF(x, 0, width, height);
    }
    box.moveTop(atBottom ? y - height : y);
    add(image, box);
    const QImage& picture = header ? m_images.header.image : m_images.footer.image;
    if (m_painter && !picture.isNull()) {
        // Qt stretches the picture to fill the box, so its proportions depend on the height that
        // bandHeight() worked out.
        m_painter->drawImage(box.translated(m_origin), picture);
    } else if (m_painter) {
        m_painter->fillRect(box.translated(m_origin), lightGrey);
        text(box, header ? QStringLiteral("Imagem de cabeçalho") : QStringLiteral("Imagem de rodapé"), 9, 400,
            Qt::AlignHCenter, grey);
    }
    return atBottom ? y - height : y + height;
}

double PreviewSheet::clinicBlock(double y)
{
    QStringList lines;
    // Holds size and weight for the entry of the same index in lines. Both lists must be appended
    // to together, since the drawing loop uses one index for both.
    QList<std::pair<double, int>> styles;
    if (on(QStringLiteral("clinic_name"))) {
        lines.append(QStringLiteral("Clínica Exemplo"));
        styles.append({ 13, 700 });
    }
    if (on(QStringLiteral("clinic_address"))) {
        lines.append(QStringLiteral("Rua das Flores, 123 – Centro, São Paulo/SP"));
        styles.append({ 10, 400 });
    }
    // Phone and document share one line, so switching one off drops the separator but keeps the
    // line; it goes away only when both are off.
    QStringList contact;
    if (on(QStringLiteral("clinic_phone")))
        contact.append(QStringLiteral("(11) 3456-7890"));
    if (on(QStringLiteral("clinic_document")))
        contact.append(QStringLiteral("CNPJ 12.345.678/0001-90"));
    if (!contact.isEmpty()) {
        lines.append(contact.join(QStringLiteral(" · ")));
        styles.append({ 10, 400 });
    }
    double textsHeight = 0;
    for (const auto& style : styles)
        textsHeight += textHeight(style.first);
    const bool logo = on(QStringLiteral("clinic_logo"));
    // The logo box is 90 by 38 units at 100 percent, so a setting of 150 makes it 135 by 57. The
    // picture is later fitted into this box.
    const double k = clampTo(m_layout.number(QStringLiteral("clinic_logo_size_pct")), 20, 200) / 100.0;
    const QSizeF logoBox(90 * m_s * k, 38 * m_s * k);
    const double offsetY = mm(m_layout.number(QStringLiteral("clinic_logo_offset_y_mm"))) * m_s;
    const double offsetX = mm(m_layout.number(QStringLiteral("clinic_logo_offset_x_mm"))) * m_s;
    const bool logoRight = m_layout.word(QStringLiteral("clinic_logo_align")) == u"right";
    // The room taken from the text includes the logo's offset and a gap of 10 units. It is 0
    // without a logo, which gives the text the full width on either side.
    const double logoWidth = logo ? logoBox.width() + offsetX + 10 * m_s : 0;
    // The taller of logo and text sets the height, followed by 5 units of space. The rule of 1.6
    // units comes on top and counts as part of the section.
    const double height = std::max(logo ? logoBox.height() + offsetY : 0, textsHeight) + 5 * m_s;
    const QRectF block(left(), y, right() - left(), height + 1.6 * m_s);
    add(QStringLiteral("clinic_data"), block);
    double textLeft = left() + (logoRight ? 0 : logoWidth);
    double lineTop = y;
    for (int i = 0; i < lines.size(); ++i) {
        const double h = textHeight(styles.at(i).first);
        text(QRectF(textLeft, lineTop, block.width() - logoWidth, h), lines.at(i), styles.at(i).first,
            styles.at(i).second);
        lineTop += h;
    }
    if (logo && m_painter) {
        const double x = logoRight ? right() - offsetX - logoBox.width() : left() + offsetX;
        const QRectF box(QPointF(x, y + offsetY), logoBox);
        const QImage& picture = m_images.logo.image;
        if (!picture.isNull()) {
            // Keeps the proportions: at scale 1 and 100 percent, a 200 by 100 picture becomes 76
            // by 38. The width left over falls on the side towards the text, because a right-hand
            // logo is moved to the box's right edge.
            QSizeF fitted = QSizeF(picture.size()).scaled(logoBox, Qt::KeepAspectRatio);
            const double fx = logoRight ? box.right() - fitted.width() : box.left();
            m_painter->drawImage(QRectF(QPointF(fx, box.top()), fitted).translated(m_origin), picture);
        } else {
            m_painter->setPen(QColor(200, 200, 200));
            m_painter->setBrush(QColor(240, 240, 240));
            m_painter->drawRoundedRect(box.translated(m_origin), 4 * m_s, 4 * m_s);
            // The brush stays set on the painter, so without this reset the seal and QR frames
            // drawn later would be filled grey.
            m_painter->setBrush(Qt::NoBrush);
            text(box, QStringLiteral("Logo"), 9, 400, Qt::AlignHCenter, grey);
        }
    }
    if (m_painter)
        m_painter->fillRect(
            QRectF(left(), y + height, block.width(), 1.6 * m_s).translated(m_origin), QColor(40, 40, 40));
    return y + block.height();
}

double PreviewSheet::identification(double y)
{
    if (m_layout.word(QStringLiteral("identification_layout")) == u"inline")
        return inlineIdentification(y);
    // Gives an empty optional for a field that is switched off, which keep() then skips; the boxes
    // are thus built from the shown fields alone and close up without holes.
    const auto field = [this](const char* key, const char* label, const QString& value) {
        return on(QString::fromLatin1(key)) ? std::optional(std::pair(QString::fromUtf8(label), value)) : std::nullopt;
    };
    QList<std::pair<QString, QString>> narrow;
    QList<std::pair<QString, QString>> wide;
    const auto keep = [](QList<std::pair<QString, QString>>& into, const auto& maybe) {
        if (maybe)
            into.append(*maybe);
    };
    if (on(QStringLiteral("show_patient_data"))) {
        keep(narrow, field("patient_name", "Paciente", samplePatient));
        keep(narrow, field("patient_gender", "Sexo", QStringLiteral("Feminino")));
        keep(narrow, field("patient_dob", "Nascimento", QStringLiteral("12/05/1990")));
        keep(narrow, field("patient_cpf", "CPF", QStringLiteral("123.456.789-00")));
        keep(narrow, field("patient_rg", "RG", QStringLiteral("12.345.678-9")));
        keep(narrow, field("patient_age", "Idade", QStringLiteral("36")));
        keep(narrow, field("patient_phone", "Telefone", QStringLiteral("(11) 98765-4321")));
        keep(wide, field("patient_address", "Endereço", QStringLiteral("Av. Brasil, 500")));
        y = identBox(y, QStringLiteral("Identificação do Paciente"), narrow, wide);
    }
    // The lists are reused, and without clearing them the patient's fields would appear again in
    // the professional's box.
    narrow.clear();
    wide.clear();
    if (on(QStringLiteral("show_professional_data"))) {
        keep(narrow, field("professional_name", "Nome", sampleProfessional));
        keep(narrow, field("professional_crm", "CRM", QStringLiteral("CRM 123456/SP")));
        keep(narrow, field("professional_rqe", "RQE", QStringLiteral("7890")));
        keep(narrow, field("professional_specialty", "Especialidade", QStringLiteral("Dermatologia")));
        keep(narrow, field("professional_phone", "Telefone", QStringLiteral("(11) 3456-0000")));
        keep(wide, field("professional_email", "E-mail", sampleEmail));
        y = identBox(y, QStringLiteral("Identificação do Emitente"), narrow, wide);
    }
    return y;
}

double PreviewSheet::identBox(double y, const QString& title, const QList<std::pair<QString, QString>>& narrow,
    const QList<std::pair<QString, QString>>& wide)
{
    // With every field off, the title is left out too, no section is recorded and y does not move.
    if (narrow.isEmpty() && wide.isEmpty())
        return y;
    const double top = y;
    const double width = right() - left();
    y += 2 * m_s;
    text(QRectF(left(), y, width, textHeight(9.5)), title, 9.5, 700, Qt::AlignHCenter);
    y += textHeight(9.5) + 2 * m_s;
    const double cellHeight = textHeight(9) + 3 * m_s;
    const auto cell = [this](const QRectF& box, const std::pair<QString, QString>& field) {
        const QRectF inner = box.adjusted(6 * m_s, 0, -6 * m_s, 0);
        text(inner, field.first + QStringLiteral(": "), 9, 700);
        // Measured with the same size and bold weight the label is drawn in, so the value starts
        // right after the colon.
        const double labelWidth = QFontMetricsF(font(9, 700)).horizontalAdvance(field.first + QStringLiteral(": "));
        text(inner.adjusted(labelWidth, 0, 0, 0), field.second, 9);
    };
    // Fills rows of three, with j - i as the column. Seven fields make three rows, the last
    // holding one field in the left third.
    for (qsizetype i = 0; i < narrow.size(); i += 3) {
        for (qsizetype j = i; j < std::min(i + 3, narrow.size()); ++j)
            cell(QRectF(left() + width / 3 * double(j - i), y, width / 3, cellHeight), narrow.at(j));
        y += cellHeight;
    }
    for (const auto& field : wide) {
        cell(QRectF(left(), y, width, cellHeight), field);
        y += cellHeight;
    }
    y += 2 * m_s;
    add(QStringLiteral("identification"), QRectF(left(), top, width, y - top));
    // The gap of 5 units lies outside the recorded section and keeps two boxes apart.
    return y + 5 * m_s;
}

double PreviewSheet::inlineIdentification(double y)
{
    using Fields = QList<std::pair<QString, QString>>;
    const auto line = [this](std::initializer_list<std::tuple<const char*, const char*, QString>> fields) {
        Fields shown;
        for (const auto& [key, label, value] : fields) {
            if (on(QString::fromLatin1(key)))
                shown.append({ QString::fromUtf8(label), value });
        }
        return shown;
    };
    QList<Fields> lines;
    if (on(QStringLiteral("show_patient_data"))) {
        lines.append(line({ { "patient_name", "Paciente", samplePatient }, { "patient_cpf", "CPF", "123.456.789-00" },
            { "patient_rg", "RG", "12.345.678-9" }, { "patient_dob", "Nasc.", "12/05/1990" },
            { "patient_age", "Idade", "36" }, { "patient_gender", "Sexo", "Feminino" },
            { "patient_phone", "Tel.", "(11) 98765-4321" }, { "patient_address", "End.", "Av. Brasil, 500" } }));
    }
    if (on(QStringLiteral("show_professional_data"))) {
        lines.append(line(
            { { "professional_name", "Profissional", sampleProfessional }, { "professional_crm", "CRM", "123456/SP" },
                { "professional_rqe", "RQE", "7890" }, { "professional_specialty", "Especialidade", "Dermatologia" },
                { "professional_phone", "Tel.", "(11) 3456-0000" }, { "professional_email", "E-mail", sampleEmail } }));
    }
    // Groups with no shown field are removed before the layout, so they take neither a line nor
    // the gap between lines.
    lines.removeIf([](const Fields& fields) { return fields.isEmpty(); });
    if (lines.isEmpty())
        return y;
    const double top = y;
    y += 4 * m_s;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        inlineFields(QRectF(left(), y, right() - left(), textHeight(9.5)), lines.at(i));
        // The gap is added between lines only: two lines have one gap, a single line has none.
        y += textHeight(9.5) + (i + 1 < lines.size() ? 5 * m_s : 0);
    }
    y += 4 * m_s;
    if (m_painter)
        m_painter->fillRect(QRectF(left(), y - 1, right() - left(), 1).translated(m_origin), lightGrey);
    add(QStringLiteral("identification"), QRectF(left(), top, right() - left(), y - top));
    return y;
}

// One inline line: each label and its colon in bold, its value plain, the fields apart by " · ".
void PreviewSheet::inlineFields(const QRectF& rect, const QList<std::pair<QString, QString>>& fields)
{
    if (!m_painter)
        return;
    double x = rect.left();
    // Draws one piece and moves x on by its measured width, so the next piece follows directly.
    // Once x is past the right edge the width is held at 0 instead of turning negative. Inside
    // this method the name hides PreviewSheet::run().
    const auto run = [this, &x, &rect](const QString& words, int weight) {
        text(QRectF(x, rect.top(), std::max(0.0, rect.right() - x), rect.height()), words, 9.5, weight);
        x += QFontMetricsF(font(9.5, weight)).horizontalAdvance(words);
    };
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            run(QStringLiteral(" · "), 400);
        run(fields.at(i).first + QStringLiteral(": "), 700);
        run(fields.at(i).second, 400);
    }
}

double PreviewSheet::dateLine(double y)
{
    const QRectF box(left(), y, right() - left(), textHeight(9));
    text(box, QStringLiteral("Data: 19/07/2026"), 9, 400, Qt::AlignRight);
    add(QStringLiteral("date"), box);
    return y + box.height();
}

double PreviewSheet::titleBlock(double y)
{
    const double top = y;
    // Zero or a negative space before the title is ignored, so the title cannot be pulled up into
    // the block above it.
    const int before = m_layout.number(QStringLiteral("title_space_before_mm"));
    if (before > 0)
        y += mm(before) * m_s;
    const double size = m_layout.number(QStringLiteral("title_font_size"), m_layout.fontSize + 4);
    text(QRectF(left(), y, right() - left(), textHeight(size)), QStringLiteral("Título do documento"), size, 600,
        Qt::AlignHCenter);
    y += textHeight(size) + mm(m_layout.number(QStringLiteral("title_space_after_mm"))) * m_s;
    // The section spans the spaces before and after the title as well as the text itself.
    add(QStringLiteral("title"), QRectF(left(), top, right() - left(), y - top));
    return y;
}

void PreviewSheet::bodyLines(double top, double bottom)
{
    if (!m_painter)
        return;
    // Widths of the sample lines as shares of the content width; a 0 draws nothing and leaves a
    // paragraph gap.
    const double fractions[] = { 1.0, 0.92, 0.97, 0.85, 0.95, 0.6, 0, 0.9, 0.96, 0.78, 0.88, 0.5 };
    const double bar = m_layout.fontSize * 0.75 * m_s;
    // Bar and gap add up to one text line: a font size of 12 with a line height of 1.5 gives 9
    // plus 9, which is 18 units. The bars therefore follow both settings as real text would.
    const double gap = (m_layout.lineHeight - 0.75) * m_layout.fontSize * m_s;
    m_painter->save();
    // The bars have a fixed number and may be taller than the body, so they are cut off at the
    // footer. The matching restore() lifts the clip, without which the signature and the guide
    // would be cut as well.
    m_painter->setClipRect(QRectF(left(), top, right() - left(), std::max(0.0, bottom - top)).translated(m_origin));
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(QColor(232, 232, 232));
    double y = top;
    for (const double fraction : fractions) {
        if (fraction == 0) {
            y += 4 * m_s + gap;
            continue;
        }
        m_painter->drawRoundedRect(
            QRectF(left(), y, (right() - left()) * fraction, bar).translated(m_origin), 3 * m_s, 3 * m_s);
        y += bar + gap;
    }
    m_painter->restore();
}

// Returns the height needed in one of the two zones, the footer or the end of the content.
// Comparing the position test with footer picks the elements of that zone: a seal set to "footer"
// counts for true, and any other word counts for false, so no element takes up room in both.
double PreviewSheet::validationHeight(bool footer) const
{
    const bool seal = on(QStringLiteral("show_signature_seal"))
        && ((m_layout.word(QStringLiteral("signature_seal_position")) == u"footer") == footer);
    const bool qr = on(QStringLiteral("show_patient_qr"))
        && ((m_layout.word(QStringLiteral("qr_position")) == u"footer") == footer);
    if (!seal && !qr)
        return 0;
    const double sealHeight = seal ? 8 * m_s + textHeight(7) + 3 * textHeight(6.5) : 0;
    // Seal and QR stand side by side, so the taller one counts, with 5 units above and 3 below. A
    // QR alone at scale 1 needs 5 + 44 + 3 = 52. These figures must stay in step with the boxes in
    // validationRow().
    return 5 * m_s + std::max(sealHeight, qr ? 44 * m_s : 0) + 3 * m_s;
}

void PreviewSheet::validationRow(double y, bool footer)
{
    if (validationHeight(footer) == 0)
        return;
    const bool seal = on(QStringLiteral("show_signature_seal"))
        && ((m_layout.word(QStringLiteral("signature_seal_position")) == u"footer") == footer);
    const bool qr = on(QStringLiteral("show_patient_qr"))
        && ((m_layout.word(QStringLiteral("qr_position")) == u"footer") == footer);
    y += 5 * m_s;
    const double width = right() - left();
    // Two elements share the width with a gap of 8: 508 pixels at scale 1 give 250 each. A single
    // element takes the whole width.
    const double half = seal && qr ? (width - 8 * m_s) / 2 : width;
    double x = left();
    if (seal) {
        const QRectF box(x, y, half, 8 * m_s + textHeight(7) + 3 * textHeight(6.5));
        add(QStringLiteral("seal"), box);
        if (m_painter) {
            m_painter->setPen(QColor(190, 190, 190));
            m_painter->drawRect(box.translated(m_origin));
            const QRectF shield(box.left() + 5 * m_s, box.top() + 4 * m_s, 14 * m_s, 14 * m_s);
            m_painter->drawPixmap(shield.translated(m_origin),
                iconPixmap(u"shield", grey, qCeil(shield.width()), m_painter->device()->devicePixelRatioF()), QRectF());
        }
        // The 24 units on the left hold the shield: 5 before it, 14 for the icon and 5 after it.
        const QRectF inner = box.adjusted(24 * m_s, 4 * m_s, -5 * m_s, -4 * m_s);
        text(QRectF(inner.left(), inner.top(), inner.width(), textHeight(7)),
            QStringLiteral("Assinatura digital ICP-Brasil"), 7, 700);
        text(inner.adjusted(0, textHeight(7), 0, 0),
            QStringLiteral("Espaço reservado para o selo. Nome do signatário, data e código de verificação são "
                           "impressos aqui quando o documento é assinado digitalmente."),
            6.5);
        x += half + 8 * m_s;
    }
    if (qr) {
        // The section covers the whole share of the row, including the explanation, although the
        // frame is just a square of 44 units.
        const QRectF box(x, y, half, 44 * m_s);
        add(QStringLiteral("qr"), box);
        if (m_painter) {
            m_painter->setPen(QColor(120, 120, 120));
            m_painter->drawRect(QRectF(x, y, 44 * m_s, 44 * m_s).translated(m_origin));
            const QRectF symbol(x + 2 * m_s, y + 2 * m_s, 40 * m_s, 40 * m_s);
            m_painter->drawPixmap(symbol.translated(m_origin),
                iconPixmap(
                    u"qr_code", QColor(60, 60, 60), qCeil(symbol.width()), m_painter->device()->devicePixelRatioF()),
                QRectF());
        }
        // The text starts at 52, which is the frame of 44 plus a gap of 8. Turning it off does not
        // change the height or width reserved for the QR.
        if (on(QStringLiteral("qr_verification_text"))) {
            text(QRectF(x + 52 * m_s, y, half - 52 * m_s, 44 * m_s),
                QStringLiteral("Documento sujeito a verificação de autenticidade.\nConfira em %1 ou pelo QR Code ao "
                               "lado.\nCódigo de verificação: aguardando assinatura digital.")
                    .arg(validationSite),
                6.5);
        }
    }
}

double PreviewSheet::endSignatureHeight() const
{
    const bool shown
        = on(QStringLiteral("show_signature")) && m_layout.word(QStringLiteral("signature_scope")) != u"all";
    // Returns 0 when the signature is off or belongs to the footer, so run() reserves nothing for
    // it at the end of the content. Otherwise it is the sum of the rule, a gap, the name and two
    // registration lines.
    return shown ? 1 + 3 * m_s + textHeight(10) + 2 * textHeight(9) : 0;
}

// Takes the lower edge and works upwards by endSignatureHeight(), so the lines drawn below have to
// add up to exactly that height.
void PreviewSheet::contentEndSignature(double bottom)
{
    const double height = endSignatureHeight();
    const double top = bottom - height;
    // The same side places the block of 180 units on the page and aligns the text within it.
    const Qt::Alignment side = alignmentOf(m_layout.word(QStringLiteral("signature_align")));
    const double width = 180 * m_s;
    double x = left();
    if (side == Qt::AlignHCenter)
        x = (left() + right() - width) / 2;
    else if (side == Qt::AlignRight)
        x = right() - width;
    const QRectF block(x, top, width, height);
    add(QStringLiteral("signature"), block);
    if (m_painter)
        m_painter->fillRect(QRectF(x, top, width, 1).translated(m_origin), QColor(60, 60, 60));
    double y = top + 1 + 3 * m_s;
    text(QRectF(x, y, width, textHeight(10)), sampleProfessional, 10, 400, side);
    y += textHeight(10);
    text(QRectF(x, y, width, textHeight(9)), QStringLiteral("CRM 123456/SP"), 9, 400, side);
    text(QRectF(x, y + textHeight(9), width, textHeight(9)), QStringLiteral("RQE 7890"), 9, 400, side);
}

// Works upwards from bottom: image, clinic line, page number, validation row, signature. Each part
// first takes its height off y and then draws from there, so the order of the code is the order on
// the page from the lowest part up. Returns the upper edge that limits the body.
double PreviewSheet::footerZone(double bottom)
{
    double y = bottom;
    const double width = right() - left();
    if (on(QStringLiteral("show_footer_image")) && m_images.footer.given)
        y = bandImage(y, false, true);
    QStringList parts;
    for (const auto& [key, part] : { std::pair("footer_clinic_name", "Clínica Exemplo"),
             std::pair("footer_clinic_address", "Rua das Flores, 123 – Centro, São Paulo/SP"),
             std::pair("footer_clinic_phone", "(11) 3456-7890") }) {
        // Only an explicit false drops a part; a missing option keeps it.
        if (m_layout.options.value(QString::fromLatin1(key)) != QJsonValue(false))
            parts.append(QString::fromUtf8(part));
    }
    if (on(QStringLiteral("footer_clinic_data")) && !parts.isEmpty()) {
        y -= 3 * m_s + textHeight(8.5);
        const QRectF block(left(), y, width, 3 * m_s + textHeight(8.5));
        add(QStringLiteral("footer_clinic_data"), block);
        if (m_painter)
            m_painter->fillRect(QRectF(left(), y, width, 1).translated(m_origin), lightGrey);
        text(block.adjusted(0, 3 * m_s, 0, 0), parts.join(QStringLiteral(" · ")), 8.5, 400, Qt::AlignHCenter, grey);
    }
    if (on(QStringLiteral("show_page_number"))) {
        y -= textHeight(8);
        const QRectF block(left(), y, width, textHeight(8));
        add(QStringLiteral("page_number"), block);
        text(block, QStringLiteral("Página 1 de 1"), 8, 400,
            textAlignmentOf(m_layout.word(QStringLiteral("page_number_align"))), grey);
    }
    // validationRow() draws downwards from y, so its height has to come off first. When the row is
    // empty both calls change nothing.
    y -= validationHeight(true);
    validationRow(y, true);
    if (on(QStringLiteral("show_signature")) && m_layout.word(QStringLiteral("signature_scope")) == u"all") {
        const double height = 1 + 2 * m_s + textHeight(8) + 3 * m_s;
        y -= height;
        add(QStringLiteral("signature"), QRectF(left(), y, width, height));
        const QString side = m_layout.word(QStringLiteral("signature_align"));
        // The rule takes 55 percent of the width: of 500 pixels it covers 275, and centred it
        // starts 112.5 in. The text below is aligned over the full width instead.
        const double ruleWidth = width * 0.55;
        double x = left();
        if (side == u"center")
            x = left() + (width - ruleWidth) / 2;
        else if (side == u"right")
            x = right() - ruleWidth;
        if (m_painter)
            m_painter->fillRect(QRectF(x, y, ruleWidth, 1).translated(m_origin), QColor(60, 60, 60));
        text(QRectF(left(), y + 1 + 2 * m_s, width, textHeight(8)),
            sampleProfessional + QStringLiteral(" · CRM 123456/SP"), 8, 400, textAlignmentOf(side));
    }
    // A flush footer gets the bottom margin as its space to the content, any other footer a gap of
    // 4 units.
    return y - (footerFlush() ? mm(m_layout.marginBottom) * m_s : 4 * m_s);
}

// Records no section, so the watermark does not show up in the list run() returns.
void PreviewSheet::watermark()
{
    const QImage& picture = m_images.watermark.image;
    if (!m_painter || !on(QStringLiteral("show_watermark")) || picture.isNull())
        return;
    const QRectF area(left(), mm(m_layout.marginTop) * m_s, right() - left(),
        sheetPixels().height() - mm(m_layout.marginTop) * m_s - mm(m_layout.marginBottom) * m_s);
    const double width = area.width() * clampTo(m_layout.number(QStringLiteral("watermark_size_pct")), 10, 100) / 100.0;
    // Fits the picture within both limits: 400 by 200 with a width of 250 becomes 250 by 125,
    // while a tall picture is limited by the height of the area and ends up narrower than the
    // setting asks for.
    const QSizeF size = QSizeF(picture.size()).scaled(width, area.height(), Qt::KeepAspectRatio);
    const double x = area.left()
        + (area.width() - size.width()) * clampTo(m_layout.number(QStringLiteral("watermark_offset_x")), 0, 100)
            / 100.0;
    // As with the horizontal offset, 0 and 100 are the two ends of the free space, so the picture
    // stays within the margins at every setting.
    const double y = area.top()
        + (area.height() - size.height()) * clampTo(m_layout.number(QStringLiteral("watermark_offset_y")), 0, 100)
            / 100.0;
    m_painter->save();
    // At least 2 percent is kept, so the picture does not vanish altogether. The opacity is undone
    // by restore(); otherwise everything drawn afterwards would be faded too.
    m_painter->setOpacity(clampTo(m_layout.number(QStringLiteral("watermark_opacity")), 2, 100) / 100.0);
    m_painter->drawImage(QRectF(QPointF(x, y), size).translated(m_origin), picture);
    m_painter->restore();
}

void PreviewSheet::marginGuide()
{
    if (!m_painter)
        return;
    // With a flush band the guide starts below band and margin together, just where run() places
    // the first content: a margin of 40 pixels and a band of 60 give 100. The band height is in
    // page units and has to be scaled here.
    const double top = mm(m_layout.marginTop) * m_s + (headerFlush() ? headerBandHeight() * m_s : 0);
    const double bottom = mm(m_layout.marginBottom) * m_s + (footerFlush() ? footerBandHeight() * m_s : 0);
    const QRectF guide(left(), top, right() - left(), sheetPixels().height() - top - bottom);
    m_painter->setPen(QPen(QColor(220, 38, 38, 90), 1));
    // An unfilled guide leaves the page visible underneath, whatever brush was set before.
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(guide.translated(m_origin));
}

} // namespace oravela
