// A 200-page clinical document (about 20,000 operations) through the rich-text converters, each against
// QTextDocument doing the same conversion of the same content in the same run:
//   delta → HTML  against QTextDocument::toHtml,
//   HTML → delta  against QTextDocument::setHtml.

#include "core/rich_text/delta.h"
#include "core/rich_text/document_delta_text.h"
#include "core/rich_text/rich_text_content.h"

#include "hostile_html.h"

#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

using oravela::Delta;

// A page makes 122 inserts (2 for the heading, 6 paragraphs of 16, 8 list items of 3), so 200
// pages make 24,400 insert calls.
constexpr int kPages = 200;

// A key given twice keeps its last value, since insert replaces the earlier one.
QJsonObject attributes(std::initializer_list<std::pair<QString, QJsonValue>> values)
{
    QJsonObject object;
    for (const auto& [key, value] : values)
        object.insert(key, value);
    return object;
}

// One page: a heading, paragraphs mixing the toolbar's inline formats, a bullet and a numbered list.
void addPage(Delta& document, int page)
{
    document.insert(QStringLiteral("Evolução clínica — página %1").arg(page));
    // Block formats such as header, align and list sit on the newline that ends the line, not on
    // its text, so the newline has to be an insert of its own.
    document.insert(QStringLiteral("\n"), attributes({ { "header", 2 } }));
    for (int paragraph = 0; paragraph < 6; ++paragraph) {
        document.insert(QStringLiteral("Paciente relata "));
        document.insert(QStringLiteral("dor lombar"), attributes({ { "bold", true } }));
        document.insert(QStringLiteral(" há três semanas, "));
        document.insert(QStringLiteral("sem irradiação"), attributes({ { "italic", true } }));
        document.insert(QStringLiteral(". Pressão "));
        document.insert(QStringLiteral("12x8 mmHg"), attributes({ { "color", "#C62828" } }));
        document.insert(QStringLiteral(", sem "));
        document.insert(QStringLiteral("febre"), attributes({ { "underline", true } }));
        document.insert(QStringLiteral(" nem "));
        document.insert(QStringLiteral("edema"), attributes({ { "background", "#ffff00" } }));
        document.insert(QStringLiteral(". Ver "));
        document.insert(QStringLiteral("protocolo"), attributes({ { "link", "https://clinica.example/protocolo" } }));
        document.insert(QStringLiteral(" e "));
        document.insert(QStringLiteral("conduta"), attributes({ { "font", "serif" }, { "size", "large" } }));
        document.insert(QStringLiteral(" anterior."));
        // Paragraphs 2 and 5 of the six are justified; the others end in a newline without
        // attributes.
        document.insert(
            QStringLiteral("\n"), paragraph % 3 == 2 ? attributes({ { "align", "justify" } }) : QJsonObject());
    }
    for (int item = 0; item < 8; ++item) {
        document.insert(QStringLiteral("Item %1 da prescrição, ").arg(item + 1));
        document.insert(
            QStringLiteral("uso contínuo"), item % 2 == 0 ? attributes({ { "strike", true } }) : QJsonObject());
        // Items 0 to 3 are bullets and 4 to 7 are numbered. The last of each group, items 3 and 7,
        // is indented one level, so both kinds of list also exercise nesting.
        QJsonObject line = attributes({ { "list", item < 4 ? "bullet" : "ordered" } });
        if (item % 4 == 3)
            line.insert(QStringLiteral("indent"), 1);
        document.insert(QStringLiteral("\n"), line);
    }
}

const Delta& longDocument()
{
    // Built on the first call and kept until the program ends, so the benchmarks share one
    // document and the returned reference stays valid.
    static const Delta document = [] {
        Delta delta;
        for (int page = 1; page <= kPages; ++page)
            addPage(delta, page);
        return delta;
    }();
    return document;
}

const QString& longDocumentHtml()
{
    // The HTML comes from the delta converter itself, so both HTML readers below parse exactly the
    // same text.
    static const QString html = oravela::documentDeltaHtml(longDocument());
    return html;
}

void BM_DeltaToHtml(benchmark::State& state)
{
    // Asking for the size here also builds the shared document before the timed loop starts.
    state.counters["operations"] = double(longDocument().ops().size());
    for (auto _ : state)
        benchmark::DoNotOptimize(oravela::documentDeltaHtml(longDocument()));
}

void BM_QTextDocumentToHtml(benchmark::State& state)
{
    QTextDocument document;
    // The import happens once, outside the loop, so only toHtml is timed.
    document.setHtml(longDocumentHtml());
    for (auto _ : state)
        benchmark::DoNotOptimize(document.toHtml());
}

void BM_HtmlToDelta(benchmark::State& state)
{
    // The converter is made once and reused, which keeps its construction out of the figure.
    const oravela::HtmlToDelta converter = oravela::RichTextContent::htmlToDelta();
    for (auto _ : state)
        benchmark::DoNotOptimize(converter.convert(longDocumentHtml()));
}

void BM_QTextDocumentSetHtml(benchmark::State& state)
{
    for (auto _ : state) {
        // A new document per iteration means each setHtml fills an empty one; making and
        // destroying it is part of the measured time.
        QTextDocument document;
        document.setHtml(longDocumentHtml());
        benchmark::DoNotOptimize(document.characterCount());
    }
}

// Stored HTML of a hostile shape read as the editor reads a stored text, at 512 KB and 1 MB: the reader is
// linear when the second takes about twice the first (the target: 1 MB of any shape under a second).
void BM_HostileStoredHtml(benchmark::State& state)
{
    // The first argument picks the shape by index and the second is the size in kilobytes: 512
    // asks for 524,288. The text is generated before the loop, so only reading it is timed.
    const auto& shape = oravela::tests::hostileHtmlShapes()[size_t(state.range(0))];
    state.SetLabel(shape.name);
    const QString html = oravela::tests::hostileHtml(shape, state.range(1) * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(oravela::RichTextContent::opsFromStoredText(html));
}

void hostileShapes(benchmark::internal::Benchmark* bench)
{
    // Each shape is registered at both sizes in a row, so the two times to compare come out next
    // to each other, under the shape's name as label.
    for (int shape = 0; shape < int(oravela::tests::hostileHtmlShapes().size()); ++shape) {
        for (const int kilobytes : { 512, 1024 })
            bench->Args({ shape, kilobytes });
    }
}

} // namespace

// Apply calls hostileShapes while the benchmarks are being registered, before main runs, so the
// list of shapes must already be usable during static initialisation.
BENCHMARK(BM_HostileStoredHtml)->Apply(hostileShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeltaToHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextDocumentToHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlToDelta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextDocumentSetHtml)->Unit(benchmark::kMillisecond);
