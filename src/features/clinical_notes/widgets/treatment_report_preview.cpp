/*
 * Draws a sample treatment report, with fixed example data, showing the parts that the current
 * options switch on. Everything goes through layOut(), which runs a ReportPageWriter over the
 * header band, the body and the footer band. With a painter it draws; without one it measures the
 * height or collects the texts. Because both uses share the same code, the height that
 * heightForWidth() reports is the height paintEvent() fills. New options and resizes feed that
 * height back as the widget's minimum, so a surrounding scroll area scrolls instead of squeezing
 * the page.
 */
#include "features/clinical_notes/widgets/treatment_report_preview.h"

#include "core/config/build_config.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QUrl>

#include <algorithm>

namespace oravela {

namespace {

const QColor reportGreen(0x2D4438);
const QColor reportGold(0xC79A5E);
const QColor reportPale(0xD4DDD8);
const QColor reportBorder(0xE5E7EB);
const QColor reportGrey(0x6B7280);
const QColor reportInk(0x1F2937);
constexpr int reportMargin = 16;
constexpr int reportBand = 34;
// The width of the labels before the plan's values.
constexpr int labelColumn = 132;

// Sizes are in pixels, like the margins and gaps of the writer, so the proportions of the page do
// not depend on the screen's DPI.
QFont reportFont(int pixels, bool bold = false)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Writes the page from top to bottom; without a painter it only measures (and notes what it would show).
class ReportPageWriter
{
public:
    // Painter and list are borrowed and either may be null; those given must outlive the writer.
    ReportPageWriter(QPainter* painter, int width, QStringList* texts)
        : m_painter(painter)
        , m_width(width)
        , m_texts(texts)
    {
    }

    int y() const { return m_y; }
    void skip(int pixels) { m_y += pixels; }

    // Both texts share one line at opposite ends of the same rectangle, without wrapping or
    // eliding. `bold` applies to the left one only.
    void band(const QString& left, const QString& right, bool bold)
    {
        note(left);
        note(right);
        if (m_painter) {
            m_painter->fillRect(QRect(0, m_y, m_width, reportBand), reportGreen);
            m_painter->setPen(Qt::white);
            m_painter->setFont(reportFont(12, bold));
            const QRect inner(reportMargin, m_y, m_width - 2 * reportMargin, reportBand);
            m_painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, left);
            m_painter->setFont(reportFont(11));
            m_painter->drawText(inner, Qt::AlignRight | Qt::AlignVCenter, right);
        }
        m_y += reportBand;
    }

    void title(const QString& text)
    {
        m_y += 12;
        write(text, reportFont(15, true), Qt::AlignHCenter, reportInk);
        m_y += 6;
    }

    void section(const QString& text)
    {
        m_y += 8;
        write(text, reportFont(14, true), Qt::AlignLeft, reportGreen);
        m_y += 2;
    }

    // The label wraps in its column rather than being cut; the row is as tall as its taller side.
    void labelled(const QString& label, const QString& value)
    {
        note(label);
        note(value);
        const QFont font = reportFont(12);
        const QFontMetrics metrics(font);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        // The height of 10000 is just room to wrap in; the width is what limits the text. On a
        // page 480 wide the label gets 128 pixels from x 16, and the value 316 from x 148, ending
        // at 464, the right margin.
        const QRect labelArea(reportMargin, m_y + 1, labelColumn - 4, 10000);
        const QRect valueArea(reportMargin + labelColumn, m_y + 1, contentWidth() - labelColumn, 10000);
        // The 2 covers the pixel by which both areas start below the row's top and one more under
        // the text.
        const int height = std::max(metrics.boundingRect(labelArea, flags, label).height(),
                               metrics.boundingRect(valueArea, flags, value).height())
            + 2;
        if (m_painter) {
            m_painter->setFont(font);
            m_painter->setPen(reportGrey);
            m_painter->drawText(QRect(labelArea.topLeft(), QSize(labelArea.width(), height)), flags, label);
            m_painter->setPen(reportInk);
            m_painter->drawText(QRect(valueArea.topLeft(), QSize(valueArea.width(), height)), flags, value);
        }
        m_y += height;
    }

    void line(const QString& text, int left = 0) { write(text, reportFont(12), Qt::AlignLeft, reportInk, left); }

    // `fraction` is expected between 0 and 1, as nothing clamps it. On a page 480 wide with no
    // indent the track is 448 pixels, so 0.25 fills 112. The bar takes 14 pixels of height in all:
    // 3 above, 7 for the track and 4 below.
    void bar(double fraction, int left = 0)
    {
        m_y += 3;
        if (m_painter) {
            const QRectF track(reportMargin + left, m_y, contentWidth() - left, 7);
            m_painter->setPen(Qt::NoPen);
            m_painter->setBrush(reportBorder);
            m_painter->drawRoundedRect(track, 3.5, 3.5);
            m_painter->setBrush(reportGreen);
            m_painter->drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * fraction, 7)), 3.5, 3.5);
        }
        m_y += 7 + 4;
    }

    void table(const QStringList& headers, const QList<QStringList>& rows)
    {
        m_y += 4;
        const int columns = int(headers.size());
        // The first column is about twice as wide as each of the others. With a content width of
        // 448, three columns get 224, 112 and 112; five get 149 and four times 74, where rounding
        // down leaves 3 pixels unused. A single column takes the full width.
        const int first = contentWidth() * 2 / (columns + 1);
        const int other = columns > 1 ? (contentWidth() - first) / (columns - 1) : 0;
        tableRow(headers, first, other, true);
        // A row should have as many cells as there are headers, since the widths are worked out
        // from the headers and extra cells would run past the margin.
        for (const QStringList& row : rows)
            tableRow(row, first, other, false);
        m_y += 4;
    }

    // Unlike the other drawing methods this one does not move y or note a text: the caller places
    // the square and must leave room for it.
    void pie(const QRect& square, const QList<double>& fractions) const
    {
        if (!m_painter)
            return;
        const QColor colours[] = { reportGreen, reportGold, reportPale };
        // From the top, clockwise: Qt counts angles anticlockwise in sixteenths of a degree.
        double start = 90.0;
        m_painter->setPen(Qt::NoPen);
        for (qsizetype each = 0; each < fractions.size(); ++each) {
            // Fractions should add up to 1. For 0.25, 0.25 and 0.5 the slices start at 90, 0 and
            // -90 degrees and span -90, -90 and -180.
            const double span = -360.0 * fractions.at(each);
            m_painter->setBrush(colours[each % 3]);
            m_painter->drawPie(square, int(start * 16), int(span * 16));
            start += span;
        }
    }

    int contentWidth() const { return m_width - 2 * reportMargin; }

private:
    void note(const QString& text)
    {
        // Empty texts are left out of the list, and without a list nothing is collected.
        if (m_texts && !text.isEmpty())
            m_texts->append(text);
    }

    // Writes one wrapped paragraph and moves y past it. The same font, width and flags serve for
    // measuring and drawing, so the lines break at the same places in both.
    void write(const QString& text, const QFont& font, Qt::Alignment alignment, const QColor& colour, int left = 0)
    {
        note(text);
        const QFontMetrics metrics(font);
        const QRect area(reportMargin + left, m_y, contentWidth() - left, 10000);
        const QRect bound = metrics.boundingRect(area, int(alignment) | Qt::TextWordWrap, text);
        if (m_painter) {
            m_painter->setFont(font);
            m_painter->setPen(colour);
            m_painter->drawText(
                QRect(area.left(), m_y, area.width(), bound.height()), int(alignment) | Qt::TextWordWrap, text);
        }
        m_y += bound.height() + 2;
    }

    void tableRow(const QStringList& cells, int first, int other, bool header)
    {
        const QFont font = reportFont(11, header);
        // Cells are elided and never wrapped, so one line of text plus 3 pixels above and below
        // fits the whole row.
        const int height = QFontMetrics(font).height() + 6;
        int x = reportMargin;
        for (qsizetype column = 0; column < cells.size(); ++column) {
            const int width = column == 0 ? first : other;
            // The full text is noted, even where the drawn cell shows it shortened.
            note(cells.at(column));
            if (m_painter) {
                const QRect cell(x, m_y, width, height);
                if (header)
                    m_painter->fillRect(cell, reportGreen);
                m_painter->setPen(QPen(reportBorder, 0.5));
                // bar() and pie() leave their brush set on the painter; without this reset the
                // outline would be filled with it, over the header's green.
                m_painter->setBrush(Qt::NoBrush);
                m_painter->drawRect(cell);
                m_painter->setFont(font);
                m_painter->setPen(header ? Qt::white : reportInk);
                m_painter->drawText(cell.adjusted(3, 3, -3, -3), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(font).elidedText(cells.at(column), Qt::ElideRight, width - 6));
            }
            x += width;
        }
        m_y += height;
    }

    QPainter* m_painter;
    int m_width;
    QStringList* m_texts;
    int m_y = 0;
};

// Only a JSON true counts: a missing key, null, 1 or the string "true" are all off.
bool isOn(const QJsonObject& options, QStringView key) { return options.value(key) == QJsonValue(true); }

// The columns (and the values under them) that the options switch on, in their order.
void addColumns(const QJsonObject& options, const QList<std::tuple<QStringView, QString, QString>>& columns,
    QStringList& headers, QStringList& row)
{
    for (const auto& [key, header, value] : columns) {
        if (isOn(options, key)) {
            // Header and value are added as a pair, which keeps both lists the same length, as
            // table() needs.
            headers.append(header);
            row.append(value);
        }
    }
}

// The heading is written even when none of the options below it is on.
void writeFinancial(ReportPageWriter& page, const QJsonObject& options)
{
    page.section(QStringLiteral("Financeiro"));
    if (isOn(options, u"show_financial_method"))
        page.table({ QStringLiteral("Método"), QStringLiteral("Parcelas"), QStringLiteral("Valor") },
            { { QStringLiteral("Pix"), QStringLiteral("2x"), QStringLiteral("R$ 3.680,00") } });
    if (isOn(options, u"show_financial_bar")) {
        // The sample figures agree with one another: one of two instalments of 1.840 is paid,
        // which is half of 3.680 and gives the bar its 0.5. Change them together.
        page.line(QStringLiteral("R$ 1.840,00 de R$ 3.680,00 pagos (50%)"));
        page.bar(0.5);
    }
    if (isOn(options, u"show_financial_totals"))
        page.line(QStringLiteral("Total R$ 3.680,00 · Pago R$ 1.840,00 · Atrasado R$ 0,00 · Em aberto R$ 1.840,00"));
    if (isOn(options, u"show_financial_installments"))
        page.table({ QStringLiteral("Parcela"), QStringLiteral("Vencimento"), QStringLiteral("Situação") },
            { { QStringLiteral("1/2"), QStringLiteral("26/08/2026"), QStringLiteral("Paga") },
                { QStringLiteral("2/2"), QStringLiteral("25/09/2026"), QStringLiteral("Em aberto") } });
}

// Writes up to two tables. The quantity, lot and price options add their columns to both, the
// table of sold items has a switch of its own, and the composition table always appears.
void writeComposition(ReportPageWriter& page, const QJsonObject& options)
{
    const QList<std::tuple<QStringView, QString, QString>> sold { { u"show_composition_quantity",
                                                                      QStringLiteral("Qtd."), QStringLiteral("1 un") },
        { u"show_composition_lot", QStringLiteral("Lote"), QStringLiteral("LOTE-A1") },
        { u"show_composition_unit_price", QStringLiteral("Valor"), QStringLiteral("R$ 920,00") } };
    if (isOn(options, u"show_composition_sold")) {
        QStringList headers { QStringLiteral("Item vendido"), QStringLiteral("Categoria") };
        QStringList row { QStringLiteral("Tirzepatida 15U"), QStringLiteral("Medicação") };
        addColumns(options, sold, headers, row);
        page.table(headers, { row });
    }
    const QList<std::tuple<QStringView, QString, QString>> used { { u"show_composition_quantity",
                                                                      QStringLiteral("Qtd."), QStringLiteral("2 un") },
        { u"show_composition_lot", QStringLiteral("Lote"), QStringLiteral("—") },
        { u"show_composition_unit_price", QStringLiteral("Valor"), QStringLiteral("—") } };
    QStringList headers { QStringLiteral("Composição"), QStringLiteral("Categoria") };
    QStringList row { QStringLiteral("Luva de procedimento"), QStringLiteral("Descartável") };
    addColumns(options, used, headers, row);
    // With all three optional columns off, two remain: at a content width of 448 they get 298 and
    // 150 pixels.
    page.table(headers, { row });
}

void writeItem(ReportPageWriter& page, const QJsonObject& options)
{
    page.section(QStringLiteral("TIRZEPATIDA 15 U"));
    const bool chart = isOn(options, u"show_item_chart");
    // The chart's 52 pixels and a gap of 12 indent the texts by 64; without a chart they start at
    // the margin.
    const int left = chart ? 52 + 12 : 0;
    const int top = page.y();
    if (chart)
        page.pie(QRect(reportMargin, top + 2, 52, 52), { 0.25, 0.25, 0.5 });
    QStringList parts;
    if (isOn(options, u"show_item_quantity"))
        parts.append(QStringLiteral("No plano: 4"));
    if (isOn(options, u"show_item_frequency"))
        parts.append(QStringLiteral("Frequência: Semanal"));
    // These three counts do not depend on an option, so the line is never empty.
    parts << QStringLiteral("Realizadas: 1") << QStringLiteral("Agendadas: 1") << QStringLiteral("A agendar: 2");
    if (isOn(options, u"show_item_unit_price"))
        parts.append(QStringLiteral("Por sessão: R$ 920,00"));
    if (isOn(options, u"show_item_total_price"))
        parts.append(QStringLiteral("Total: R$ 3.680,00"));
    page.line(parts.join(QStringLiteral(" · ")), left);
    if (isOn(options, u"show_item_bar"))
        page.bar(0.25, left);
    if (isOn(options, u"show_item_dates"))
        page.line(QStringLiteral("Realizadas: 29/08/2026 | Agendadas: 12/09/2026"), left);
    // The chart ends at top + 54 and did not move y. If the texts beside it are shorter, y is
    // brought down to top + 58 so the tables cannot overlap it; after texts ending at top + 20
    // that skips 38 pixels.
    if (chart && page.y() < top + 58)
        page.skip(top + 58 - page.y());
    if (isOn(options, u"show_composition"))
        writeComposition(page, options);
    if (isOn(options, u"show_visits")) {
        QStringList headers { QStringLiteral("Vinda de 29/08") };
        QStringList row { QStringLiteral("Tirzepatida 15U") };
        addColumns(options,
            { { u"show_visit_quantity", QStringLiteral("Qtd."), QStringLiteral("1") },
                { u"show_visit_lot", QStringLiteral("Lote"), QStringLiteral("LOTE-A1") },
                { u"show_visit_expiry", QStringLiteral("Validade"), QStringLiteral("05/05/2027") },
                { u"show_visit_brand", QStringLiteral("Marca"), QStringLiteral("Farmavale") } },
            headers, row);
        page.table(headers, { row });
    }
}

// Writes the page's parts in reading order. Title, patient, generation date and progress are
// always there; the rest depends on the options.
void writeBody(ReportPageWriter& page, const QJsonObject& options)
{
    page.title(QStringLiteral("Informe — Emagrecimento"));
    page.labelled(QStringLiteral("Paciente"), QStringLiteral("Teresa Campos Lemos Vidal"));
    const std::tuple<QStringView, QString, QString> lines[] = {
        { u"show_responsible", QStringLiteral("Responsável pelo paciente"),
            QStringLiteral("Dra. Helena Nunes Barreto — CRM 1234") },
        { u"show_status", QStringLiteral("Situação"), QStringLiteral("Aprovado") },
        { u"show_sold_by", QStringLiteral("Responsável pela venda"), QStringLiteral("Otávio Mendes") },
        { u"show_duration", QStringLiteral("Duração"), QStringLiteral("3 meses") },
        { u"show_period", QStringLiteral("Período"), QStringLiteral("26/08/2026 a 24/11/2026") },
        { u"show_sessions", QStringLiteral("Sessões"), QStringLiteral("15") },
    };
    for (const auto& [key, label, value] : lines) {
        if (isOn(options, key))
            page.labelled(label, value);
    }
    if (isOn(options, u"show_dates")) {
        page.labelled(QStringLiteral("Orçado em"), QStringLiteral("26/08/2026"));
        page.labelled(QStringLiteral("Aprovado em"), QStringLiteral("28/08/2026"));
    }
    page.labelled(QStringLiteral("Gerado em"), QStringLiteral("05/09/2026 07:44"));
    // A part that is off hides its inner options even if they are true, in line with the tab,
    // which keeps their values but disables their boxes.
    if (isOn(options, u"show_financial"))
        writeFinancial(page, options);
    page.section(QStringLiteral("Progressão"));
    page.line(QStringLiteral("1 de 4 sessões realizadas (25%) · 1 agendada · 2 a agendar"));
    page.bar(0.25);
    if (isOn(options, u"show_items"))
        writeItem(page, options);
    if (isOn(options, u"show_schedule")) {
        page.section(QStringLiteral("Cronograma do tratamento"));
        page.table({ QStringLiteral("Semana"), QStringLiteral("O que se faz"), QStringLiteral("Situação") },
            { { QStringLiteral("Mês 1 · Semana 1"), QStringLiteral("BOOSTER"), QStringLiteral("Realizada 02/09") },
                { QStringLiteral("Mês 1 · Semana 2"), QStringLiteral("LEDTERAPIA"), QStringLiteral("Agendada 09/09") },
                { QStringLiteral("Mês 1 · Semana 3"), QStringLiteral("PRP"), QStringLiteral("Prevista") } });
    }
    // Leaves space between the last part and the footer band.
    page.skip(16);
}

} // namespace

TreatmentReportPreview::TreatmentReportPreview(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("treatmentReportPreview"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells a layout to ask heightForWidth(), since a narrower page wraps more and grows taller.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TreatmentReportPreview::setOptions(QJsonObject options)
{
    m_options = std::move(options);
    // The new options can change the height at the same width, when no resize event would follow
    // to measure it again.
    fitHeight();
    // Needed as well: options can change what is drawn without changing the height.
    update();
}

// A scroll area gives its widget the view's height; the page asks for what its content needs instead.
void TreatmentReportPreview::fitHeight()
{
    const int needed = heightForWidth(width());
    // Setting the minimum can resize the widget and lead back here through resizeEvent(). The
    // height depends only on the width and the options, so at an unchanged width the second pass
    // finds it equal and the chain ends.
    if (minimumHeight() != needed)
        setMinimumHeight(needed);
}

void TreatmentReportPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitHeight();
}

QStringList TreatmentReportPreview::shownTexts() const
{
    QStringList texts;
    // Which texts are noted depends on the options and not on the width. The floor of 400 keeps
    // the measured areas from going negative: at 100 pixels the value column would be -64 wide.
    layOut(nullptr, std::max(width(), 400), &texts);
    return texts;
}

int TreatmentReportPreview::heightForWidth(int width) const { return layOut(nullptr, width, nullptr); }

QSize TreatmentReportPreview::sizeHint() const { return { 480, heightForWidth(480) }; }

// Runs the whole page once and returns its height. Painter and list are both optional, and with
// neither the call only measures. The content must not depend on whether a painter is given, or
// the measured height would no longer fit the drawing.
int TreatmentReportPreview::layOut(QPainter* painter, int width, QStringList* texts) const
{
    ReportPageWriter page(painter, width, texts);
    page.band(QStringLiteral("ORAVELA"), QStringLiteral("Clínica exemplo"), true);
    writeBody(page, m_options);
    // Shows just the host of the web origin, without scheme or port. If it is empty the band is
    // still drawn and counted.
    page.band(QUrl(BuildConfig::webOrigin()).host(), QStringLiteral("Página 1 de 1"), false);
    return page.y();
}

void TreatmentReportPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    // The inset of half a pixel centres the outline, 1 pixel wide, on the outermost pixels.
    page.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // The bands are plain rectangles across the full width; the clip rounds them at the page's
    // corners.
    painter.setClipPath(page);
    // Also covers what lies below the footer band when the widget is taller than its content.
    painter.fillRect(rect(), Qt::white);
    layOut(&painter, width(), nullptr);
    // The outline runs along the clip's own edge, so with clipping still on its outer half would
    // be cut away.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0xD1D5DB), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(page);
}

} // namespace oravela

#include "moc_treatment_report_preview.cpp"
